#pragma once

#include <QSizeF>
#include <QString>

class ManualDocument;
class QPagedPaintDevice;

// Prints a ManualDocument page by page onto a paged device whose margins are zero: the page
// margins are drawn here, with a footer line that carries the title and the page number.
// Headings and pictures are kept on one page with what follows them, and the contents list is
// given the page numbers of its headings.
class ManualPrinter
{
public:
    struct Margins
    {
        double left, top, right, bottom; // millimetres
    };
    static constexpr Margins margins { 22, 20, 22, 24 };

    // The printable area of a page of device, in its pixels.
    static QSizeF contentSize(const QPagedPaintDevice& device);

    // False when the device could not be painted on.
    static bool print(ManualDocument& manual, QPagedPaintDevice* device, const QString& footer);

private:
    static void paginate(ManualDocument& manual, double pageHeight, int dpiY);
    static void numberContents(ManualDocument& manual, double pageHeight);
};
