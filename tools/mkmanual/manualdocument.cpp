/*
 * Turns Markdown into a print-ready document by running passes over one shared QTextDocument: Qt
 * parses the text, then blocks, tables, pictures and the contents list are restyled in place. The
 * order matters, because later passes override formats set by earlier ones, and the contents
 * entries are block handles taken once no more blocks are added or removed. Formats are written in
 * 96 dpi pixels while the layout measures for the paint device. The printer later reads the
 * keep-with-next marks and the contents entries to set page breaks and page numbers.
 */
#include "manualdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintDevice>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace {
// The mark the document puts on blocks that the printer keeps with the block after them.
constexpr int keepWithNextProperty = QTextFormat::UserProperty + 1;

const QColor headingColour(0x1f, 0x3a, 0x5f);
const QColor captionColour(0x4a, 0x55, 0x63);
const QColor codeBackground(0xf2, 0xf4, 0xf7);
const QColor ruleColour(0xb8, 0xc2, 0xcc);
const QColor tableHeadBackground(0xe6, 0xec, 0xf2);

const QString bodyFamily = QStringLiteral("DejaVu Sans");
const QString codeFamily = QStringLiteral("DejaVu Sans Mono");
constexpr double bodyPointSize = 10.0;
constexpr double codePointSize = 8.8;
constexpr double tablePointSize = 9.3;
// Text sizes and the room above headings, by level 1 to 6.
constexpr double headingPointSizes[] = { 22, 15, 12, 10.5, 10, 10 };
constexpr double headingSpaceAbove[] = { 0, 18, 12, 9, 9, 9 };

// Lengths in text formats (margins, paddings, tab positions, picture sizes) are in the pixels
// of a 96 dpi screen; the layout scales them to its paint device (the program runs with
// Qt::AA_Use96Dpi). Positions the layout reports are in the device's pixels.
constexpr double screenDpi = 96.0;

bool isTableCell(const QTextBlock& block)
{
    return QTextCursor(block).currentTable() != nullptr;
}

// Replaces the whole block format, so callers pass an edited copy of the block's own format to
// keep what the Markdown reader stored there, such as the heading level.
void setBlockFormat(
    QTextDocument* document, const QTextBlock& block, const QTextBlockFormat& format)
{
    QTextCursor cursor(document);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
}

void mergeBlockCharFormat(
    QTextDocument* document, const QTextBlock& block, const QTextCharFormat& format)
{
    QTextCursor cursor(document);
    cursor.setPosition(block.position());
    // A block's length counts its separator; minus one ends the selection behind the last
    // character and leaves the separator out.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
}

// Removes the text together with one separator, so no empty paragraph stays behind. Normally that
// is the separator in front: an empty block at position 20 with length 1 selects 19 to 20. The
// first block has none in front and gives up its own instead.
void removeBlock(QTextDocument* document, const QTextBlock& block)
{
    QTextCursor cursor(document);
    if (block.previous().isValid()) {
        cursor.setPosition(block.position() - 1);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length(), QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

// Depth first, so tables nested in other frames or in table cells are found too.
QList<QTextTable*> tablesIn(QTextFrame* frame)
{
    QList<QTextTable*> tables;
    const QList<QTextFrame*> children = frame->childFrames();
    for (QTextFrame* child : children) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.append(table);
        tables += tablesIn(child);
    }
    return tables;
}

// A picture's place and format, copied before the document is edited.
struct Picture
{
    int position;
    QTextImageFormat format;
};
}

// Converts the page size from device pixels to format units: at 300 dpi a width of 2400 becomes
// 2400 * 96 / 300 = 768.
ManualDocument::ManualDocument(QPaintDevice* device, const QSizeF& contentSize)
    : m_contentSize(contentSize * (screenDpi / device->logicalDpiY()))
{
    m_document.documentLayout()->setPaintDevice(device);
    // The printer shifts its painter by the page margins itself, so the document adds none.
    m_document.setDocumentMargin(0);
    QFont font(bodyFamily);
    font.setPointSizeF(bodyPointSize);
    m_document.setDefaultFont(font);
}

// There are 72 points to an inch, so 12 pt gives 16 pixels at 96 dpi.
double ManualDocument::points(double pt)
{
    return pt * screenDpi / 72.0;
}

// Results of an earlier call are dropped first. Blocks are styled before pictures are placed,
// because figures override the paragraph format and the caption blocks inserted with them must not
// be restyled as plain text.
void ManualDocument::setMarkdown(const QString& markdown, const QUrl& baseUrl)
{
    m_skippedPictures.clear();
    m_contents.clear();
    m_document.setBaseUrl(baseUrl);
    // Qt's Markdown reader drops a picture whose alternative text is empty: give it one.
    QString text = markdown;
    text.replace(QStringLiteral("![]("), QStringLiteral("![picture]("));
    m_document.setMarkdown(text);
    styleBlocks();
    styleTables();
    placePictures(baseUrl);
    findContents();
}

// Empty when the document has no level-1 heading.
QString ManualDocument::title() const
{
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 1)
            return block.text().trimmed();
    }
    return QString();
}

// False for a block without the mark, since a missing property reads as false.
bool ManualDocument::keepsWithNext(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(keepWithNextProperty);
}

// Gives the key by which contents links find their headings: "1.2 Getting Started!" becomes
// "12-getting-started". Blanks at the ends are trimmed first and so leave no '-'.
QString ManualDocument::anchorOf(const QString& headingText)
{
    QString anchor;
    for (const QChar c : headingText.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == '-' || c == '_')
            anchor += c;
        else if (c == ' ')
            anchor += '-';
    }
    return anchor;
}

void ManualDocument::styleBlocks()
{
    // A fenced code block ends in an empty line of its own; it would print as a grey stripe.
    QVector<QTextBlock> emptyCodeEnds;
    // Only collects the blocks, because removing one here would disturb the walk. An empty line
    // inside an example is kept, as another code block follows it.
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const bool code = block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
        const bool nextIsCode = block.next().isValid()
            && block.next().blockFormat().hasProperty(QTextFormat::BlockCodeFence);
        if (code && block.text().isEmpty() && !nextIsCode)
            emptyCodeEnds.append(block);
    }
    std::for_each(emptyCodeEnds.rbegin(), emptyCodeEnds.rend(),
        [this](const QTextBlock& block) { removeBlock(&m_document, block); });

    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        // Starts from the existing format, so the list membership and heading level set by the
        // reader survive.
        QTextBlockFormat format = block.blockFormat();
        QTextCharFormat text;
        const int level = format.headingLevel();
        if (level > 0) {
            // Level 1 to 6 maps to index 0 to 5: a level 2 heading gets 15 pt text with 18 pt
            // above it.
            const int index = std::min(level, 6) - 1;
            text.setFontPointSize(headingPointSizes[index]);
            text.setFontWeight(QFont::Bold);
            text.setForeground(headingColour);
            format.setTopMargin(points(headingSpaceAbove[index]));
            format.setBottomMargin(points(level == 1 ? 4 : 5));
            format.setLineHeight(100, QTextBlockFormat::SingleHeight);
            format.setProperty(keepWithNextProperty, true);
            if (level == 2) {
                // Asks the layout for a rule as wide as the text; the printer sets its colour
                // through the palette's Dark role.
                format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                    QTextLength(QTextLength::PercentageLength, 100));
            }
        } else if (format.hasProperty(QTextFormat::BlockCodeFence)) {
            text.setFontFamily(codeFamily);
            text.setFontPointSize(codePointSize);
            format.setBackground(codeBackground);
            format.setLeftMargin(points(4));
            // Each line of an example is a block of its own, so margins between them must be zero
            // or white gaps would cut the grey background. Only the first and last line get room
            // below; a missing neighbour at either end of the document counts as not code.
            format.setTopMargin(0);
            format.setBottomMargin(0);
            format.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
            // Room above and below the whole block.
            if (!block.previous().blockFormat().hasProperty(QTextFormat::BlockCodeFence))
                format.setTopMargin(points(2));
            if (!block.next().blockFormat().hasProperty(QTextFormat::BlockCodeFence))
                format.setBottomMargin(points(8));
        } else if (isTableCell(block)) {
            text.setFontPointSize(tablePointSize);
            format.setTopMargin(0);
            format.setBottomMargin(0);
            format.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
        } else if (block.textList()) {
            format.setTopMargin(0);
            format.setBottomMargin(points(3));
            format.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
        } else {
            format.setTopMargin(0);
            format.setBottomMargin(points(7));
            format.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
            // A paragraph that introduces a list, a table or an example stays with it.
            if (block.text().trimmed().endsWith(QLatin1Char(':')))
                format.setProperty(keepWithNextProperty, true);
        }
        setBlockFormat(&m_document, block, format);
        // Plain paragraphs and list items set no text properties and keep the default font.
        if (text.propertyCount() > 0)
            mergeBlockCharFormat(&m_document, block, text);

        // Inline code and links, fragment by fragment.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat charFormat = fragment.charFormat();
            QTextCharFormat extra;
            // Headings keep their own font and size, and fenced code is already styled as a whole,
            // so only code within running text, lists and tables is changed.
            if (charFormat.fontFixedPitch() && level == 0
                && !format.hasProperty(QTextFormat::BlockCodeFence)) {
                extra.setBackground(codeBackground);
                extra.setFontFamily(codeFamily);
                extra.setFontPointSize(codePointSize + 0.4);
            }
            if (charFormat.isAnchor())
                extra.setForeground(headingColour);
            if (extra.propertyCount() == 0)
                continue;
            QTextCursor cursor(&m_document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(extra);
        }
    }
}

// Every table gets the full text width and a shaded, bold first row.
void ManualDocument::styleTables()
{
    const QList<QTextTable*> tables = tablesIn(m_document.rootFrame());
    for (QTextTable* table : tables) {
        QTextTableFormat format = table->format();
        format.setBorder(1);
        format.setBorderBrush(ruleColour);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(points(3.5));
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        // Marks the first row as a header, which the layout repeats on each page when a table is
        // split.
        format.setHeaderRowCount(1);
        format.setTopMargin(points(2));
        format.setBottomMargin(points(9));
        table->setFormat(format);
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(0, column);
            // Edits a copy of the cell's format so that its other properties are kept.
            QTextCharFormat cellFormat = cell.format();
            cellFormat.setBackground(tableHeadBackground);
            cellFormat.setFontWeight(QFont::Bold);
            cell.setFormat(cellFormat);
        }
    }
}

// First lists all pictures, then loads, sizes and formats each one. Those that cannot be loaded
// are removed from the text and noted by name.
void ManualDocument::placePictures(const QUrl& baseUrl)
{
    QVector<Picture> pictures;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.append({ fragment.position(), fragment.charFormat().toImageFormat() });
        }
    }

    const double maxWidth = m_contentSize.width();
    // Two figures of the greatest height take 84 percent of a page, which leaves some room for
    // captions and text.
    const double maxHeight = m_contentSize.height() * 0.42;
    // Pictures within text become icons 12 pt high, 16 pixels; in table cells they are 18 pt, 24
    // pixels.
    const double iconHeight = points(bodyPointSize * 1.2);
    const double tableIconHeight = points(bodyPointSize * 1.8);

    // Back to front, so the positions of the pictures still to do stay valid.
    std::for_each(pictures.rbegin(), pictures.rend(), [&](const Picture& picture) {
        QTextCursor cursor(&m_document);
        cursor.setPosition(picture.position);
        // A picture takes up exactly one character in the document.
        cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
        const QTextBlock block = cursor.block();
        const QString name = picture.format.name();
        const QUrl url = baseUrl.resolved(QUrl(name));
        QImage image;
        // An address that is not a local file counts as missing too; nothing is fetched.
        if (!url.isLocalFile() || !image.load(url.toLocalFile())) {
            // The pictures are visited from last to first, so prepending puts the names back into
            // reading order.
            m_skippedPictures.prepend(name);
            cursor.removeSelectedText();
            if (block.text().trimmed().isEmpty())
                removeBlock(&m_document, block);
            return;
        }
        // Under the name the document looks it up by: resolved against its base.
        m_document.addResource(QTextDocument::ImageResource, url, image);

        QTextImageFormat format = picture.format;
        // The document stores a picture as an object replacement character. A block holding just
        // that one character is a figure; with other text beside it, or in a table cell, the
        // picture is an icon.
        const bool figure
            = !isTableCell(block) && block.text() == QString(QChar::ObjectReplacementCharacter);
        QSizeF size = image.size();
        // With room for 680 x 440, a figure of 1200 x 600 is bounded to 680 x 440 and then fitted
        // as 680 x 340; one of 300 x 200 stays as it is.
        if (figure) {
            // Never larger than it was taken on a screen, never wider than the page.
            size.scale(size.boundedTo(QSizeF(maxWidth, maxHeight)), Qt::KeepAspectRatio);
        } else {
            const double height = isTableCell(block) ? tableIconHeight : iconHeight;
            // The width is practically unlimited, so the height alone decides: 64 x 32 at a height
            // of 16 becomes 32 x 16.
            size.scale(QSizeF(1e6, height), Qt::KeepAspectRatio);
            format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        }
        format.setWidth(size.width());
        format.setHeight(size.height());
        // The cursor still selects the picture's character, so the new size applies to it alone.
        cursor.setCharFormat(format);
        if (!figure)
            return;

        QTextBlockFormat blockFormat = block.blockFormat();
        blockFormat.setAlignment(Qt::AlignHCenter);
        blockFormat.setTopMargin(points(4));
        // The proportional line height set for paragraphs would grow with the picture: 130 percent
        // of a tall figure leaves a wide blank strip.
        blockFormat.setLineHeight(100, QTextBlockFormat::SingleHeight);
        // The caption is the picture's title: ![what it shows](file.png "Caption").
        const QString caption = picture.format.property(QTextFormat::ImageTitle).toString();
        // Without a caption the figure keeps the bottom margin that styleBlocks() gave its block.
        if (caption.isEmpty()) {
            setBlockFormat(&m_document, block, blockFormat);
            return;
        }
        blockFormat.setBottomMargin(points(3));
        // Keeps the picture on the same page as the caption that follows.
        blockFormat.setProperty(keepWithNextProperty, true);
        setBlockFormat(&m_document, block, blockFormat);

        // A fresh format, so the caption does not inherit the picture's keep-with-next mark and
        // can end a page.
        QTextBlockFormat captionBlock;
        captionBlock.setAlignment(Qt::AlignHCenter);
        captionBlock.setBottomMargin(points(10));
        QTextCharFormat captionText;
        captionText.setFontItalic(true);
        captionText.setFontPointSize(bodyPointSize - 1);
        captionText.setForeground(captionColour);
        // Just before the block's separator, so the new block lands directly after the picture.
        // Only later positions shift, and those pictures are done.
        cursor.setPosition(block.position() + block.length() - 1);
        cursor.insertBlock(captionBlock, captionText);
        cursor.insertText(caption);
    });
}

void ManualDocument::findContents()
{
    // The contents list: a list whose every entry is one link to a heading of this document.
    QHash<QString, QTextBlock> headings;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        // When two headings share an anchor, the later one replaces the earlier, and links lead to
        // it.
        if (block.blockFormat().headingLevel() > 0)
            headings.insert(anchorOf(block.text()), block);
    }

    QSet<QTextList*> seen;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        QTextList* list = block.textList();
        // The walk meets a list once per item; it is examined at its first block only.
        if (!list || seen.contains(list))
            continue;
        seen.insert(list);
        QVector<ContentsEntry> entries;
        // Stops at the first item that does not qualify, which leaves entries shorter than the
        // list, and the list then stays an ordinary one.
        for (int i = 0; i < list->count(); ++i) {
            const QTextBlock item = list->item(i);
            QString target;
            bool onlyLink = !item.text().trimmed().isEmpty();
            // Formatting can split one link into several fragments, so each must be a link to the
            // same '#' target; plain text or a second target rules the item out.
            for (auto it = item.begin(); !it.atEnd() && onlyLink; ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const QString href = format.anchorHref();
                if (!format.isAnchor() || !href.startsWith('#')
                    || (!target.isEmpty() && href != target))
                    onlyLink = false;
                target = href;
            }
            // mid(1) drops the '#', so "#setup" is looked up as "setup".
            if (!onlyLink || !headings.contains(target.mid(1)))
                break;
            entries.append({ item, headings.value(target.mid(1)) });
        }
        if (entries.isEmpty() || entries.size() != list->count())
            continue;

        // Printed as plain lines with the page number at the right edge.
        for (const ContentsEntry& entry : qAsConst(entries)) {
            list->remove(entry.entry);
            // Read after the removal, since a copy taken earlier would still tie the block to its
            // list.
            QTextBlockFormat format = entry.entry.blockFormat();
            format.setIndent(0);
            format.setLeftMargin(points(6));
            format.setBottomMargin(points(4));
            // The printer appends a tab and the page number to each entry; the right tab makes the
            // numbers end in line near the right edge.
            format.setTabPositions(
                { QTextOption::Tab(m_contentSize.width() - points(6), QTextOption::RightTab) });
            setBlockFormat(&m_document, entry.entry, format);
            QTextCharFormat text;
            // Merging overwrites properties but cannot take them away, so the link and its colour
            // are switched off with explicit values.
            text.setAnchor(false);
            text.setAnchorHref(QString());
            text.setFontUnderline(false);
            text.setForeground(QColor(Qt::black));
            mergeBlockCharFormat(&m_document, entry.entry, text);
        }
        // Several lists may qualify; their entries are joined in document order.
        m_contents += entries;
    }
}
