#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QVector>

class QPaintDevice;

// The user manual as a styled text document: Markdown read by Qt, then given the look of a
// printed manual (fonts, headings, tables, code, pictures with captions). Pictures are looked up
// relative to the base folder; a picture that is missing or unreadable is left out, so the
// manual builds before its screenshots exist.
class ManualDocument
{
public:
    // device: where the document will be drawn (its resolution turns points into pixels);
    // contentSize: the printable area of one page, in the device's pixels.
    ManualDocument(QPaintDevice* device, const QSizeF& contentSize);

    void setMarkdown(const QString& markdown, const QUrl& baseUrl);

    QTextDocument* document() { return &m_document; }
    const QTextDocument* document() const { return &m_document; }

    // The text of the first level-1 heading.
    QString title() const;
    // Pictures named in the text that could not be loaded, as written there.
    QStringList skippedPictures() const { return m_skippedPictures; }

    // A block that should stay on one page with the block after it (headings, pictures).
    static bool keepsWithNext(const QTextBlock& block);

    // An entry of the contents list and the heading it points to.
    struct ContentsEntry
    {
        QTextBlock entry;
        QTextBlock heading;
    };
    QVector<ContentsEntry> contentsEntries() const { return m_contents; }

    // The anchor name GitHub gives a heading: lower case, punctuation dropped, blanks as '-'.
    static QString anchorOf(const QString& headingText);

private:
    // A length in points as a length of the document's formats.
    static double points(double pt);
    void styleBlocks();
    void styleTables();
    void placePictures(const QUrl& baseUrl);
    void findContents();

    QTextDocument m_document;
    QSizeF m_contentSize; // in the units of the document's formats

    QStringList m_skippedPictures;
    QVector<ContentsEntry> m_contents;
};
