#pragma once

#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class IImageViewer;
class QFrame;
class Widget;

// Takes the pictures of the README and the manual: builds the real window with the real
// plug-ins of Lib next to the program, opens a card, and saves the window in its main states
// (photos.png, table.png, viewer.png) and the first page of the exported report (report.png).
class ScreenshotTour
{
public:
    ScreenshotTour(const QString& card, const QString& outputFolder, QSize windowSize);
    ~ScreenshotTour();

    // Every step in order; false at the first that fails, with error() saying why.
    bool run();
    QString error() const { return m_error; }

private:
    bool makeWindow();
    bool openCard();
    bool showTable();
    bool openShot();
    bool measure();
    bool typeRemark();
    bool exportReport();
    bool showAnalysis();

    bool save(const QString& name);
    bool fail(const QString& message);
    // The view position of the centre of a pixel of the shown shot.
    QPoint viewPoint(QPoint pixel) const;

    const QString m_card;
    const QString m_outputFolder;
    const QSize m_windowSize;
    QTemporaryDir m_work;
    std::unique_ptr<Widget> m_window;
    IImageViewer* m_viewer = nullptr;
    QFrame* m_viewerFrame = nullptr;
    QString m_error;
};
