#include "optionsfile.h"

#include "atomicfilewriter.h"
#include "regularfile.h"
#include "settingslocation.h"
#include "temporaries.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
const QString rootName = QStringLiteral("options");
const QString geometryName = QStringLiteral("Geometry");
const QString stateName = QStringLiteral("State");
const QString languageName = QStringLiteral("Language");
const QString shapeColorName = QStringLiteral("ShapeColor");
const QString preDirName = QStringLiteral("PreDir");
const QString preExportDirName = QStringLiteral("PreExportDir");
const QString paletteName = QStringLiteral("Palette");
const QString detailSortName = QStringLiteral("DetailSort");
const QString recentDirName = QStringLiteral("RecentDir");
const QString reopenLastDirName = QStringLiteral("ReopenLastDir");

// The length of the longest start of bytes that is well-formed UTF-8.
int validUtf8Length(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int size = bytes.size();
    int i = 0;
    while (i < size) {
        const uchar lead = data[i];
        int length = 1;
        uchar low = 0x80;
        uchar high = 0xbf;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80; // no overlong forms
            high = lead == 0xed ? 0x9f : 0xbf; // no surrogates
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf; // nothing past U+10FFFF
        } else {
            return i;
        }
        if (i + length > size || data[i + 1] < low || data[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k) {
            if (data[i + k] < 0x80 || data[i + k] > 0xbf)
                return i;
        }
        i += length;
    }
    return size;
}

// What the reader is given: the whole file, or, for a UTF-8 file with a byte that is no UTF-8,
// only what comes before the element that holds it. The reader itself would refuse the whole
// chunk it had read, values before the byte included, so the byte is treated as an XML error
// at its place: what came before it stays read.
QByteArray readablePart(const QByteArray& content)
{
    // Another encoding, declared or marked, is the reader's business.
    if (content.startsWith("\xff\xfe") || content.startsWith("\xfe\xff"))
        return content;
    QXmlStreamReader probe(content);
    if (probe.readNext() == QXmlStreamReader::StartDocument) {
        const QString encoding = probe.documentEncoding().toString();
        if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive)
            && encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive))
            return content;
    }
    const int valid = validUtf8Length(content);
    if (valid == content.size())
        return content;
    return content.left(qMax(0, content.lastIndexOf('<', valid)));
}

// A text XML cannot carry as it is: a control character, a carriage return (which a reader
// turns into a line feed), a character XML forbids, or only white space (which reads as none).
// Such a value is written as the hexadecimal of its UTF-8 bytes and marked so.
const QString encodingName = QStringLiteral("encoding");
const QString hexEncoding = QStringLiteral("hex");

bool needsHex(const QString& value)
{
    if (!value.isEmpty() && value.trimmed().isEmpty())
        return true;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            || c.unicode() == 0xfffe || c.unicode() == 0xffff)
            return true;
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

QColor colorFromName(const QString& text)
{
    QColor color;
    color.setNamedColor(text);
    return color;
}
}

OptionsFile::OptionsFile(const QString& path)
    : m_path(path)
{
}

QString OptionsFile::defaultPath()
{
    return SettingsLocation::optionsPath();
}

QByteArray OptionsFile::content() const
{
    // Read once per start: the window and the language at start ask for the same file, which is
    // read again only when it changed meanwhile.
    static QMutex mutex;
    static QString cachedPath;
    static kelvo::FileStamp cachedStamp;
    static QByteArray cachedContent;
    const QMutexLocker lock(&mutex);
    const kelvo::FileStamp stamp = kelvo::FileStamp::ofPath(m_path);
    if (stamp.isValid() && cachedPath == m_path && stamp == cachedStamp)
        return cachedContent;
    // A file changed within the last second may change again without its time changing (the
    // clock of file times is coarse): such a read is not kept.
    const bool settled = stamp.isValid()
        && stamp.modifiedNs < (QDateTime::currentMSecsSinceEpoch() - 1000) * 1000000;
    // Opened without blocking and refused beyond a size no settings reach: a pipe, a device or
    // a huge file in its place gives no settings instead of a hang.
    QByteArray bytes;
    QString reason;
    if (!kelvo::readSmallFile(m_path, sizeLimit, &bytes, &reason))
        bytes.clear();
    cachedPath = settled ? m_path : QString();
    cachedStamp = stamp;
    cachedContent = bytes;
    return bytes;
}

OptionValues OptionsFile::read() const
{
    return parse(content());
}

OptionValues OptionsFile::parse(const QByteArray& bytes)
{
    OptionValues values;
    if (bytes.isEmpty())
        return values;

    QXmlStreamReader reader(readablePart(bytes));
    QString current;
    bool hex = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() != rootName)
                current = reader.name().toString();
            hex = reader.attributes().value(encodingName) == hexEncoding;
        } else if (reader.isCharacters() && !current.isEmpty() && !reader.isWhitespace()) {
            const QString text = hex
                ? QString::fromUtf8(QByteArray::fromHex(reader.text().toLatin1()))
                : reader.text().toString();
            // Nothing decoded counts as no text, as white space does: it could not be kept.
            if (text.isEmpty())
                continue;
            if (current == stateName)
                values.state = QByteArray::fromHex(text.toLatin1());
            else if (current == languageName)
                values.language = text;
            else if (current == shapeColorName)
                values.shapeColor = colorFromName(text);
            else if (current == preDirName)
                values.preDir = text;
            else if (current == preExportDirName)
                values.preExportDir = text;
            else if (current == paletteName)
                values.palette = text;
            else if (current == recentDirName)
                values.recentFolders = values.recentFolders.value_or(QStringList()) << text;
            else if (current == reopenLastDirName)
                values.reopenLastFolder = text.trimmed() != QLatin1String("false");
            else if (current == detailSortName)
                values.detailSort = text;
            current.clear();
        }
    }
    return values;
}

QString OptionsFile::readLanguage() const
{
    return read().language.value_or(QString());
}

bool OptionsFile::write(const OptionsData& data, QString* error) const
{
    // The per-user folder does not exist before the first close.
    const QString folder = QFileInfo(m_path).absolutePath();
    QString reason;
    if (!kelvo::makeFolders(folder, &reason)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1: %2").arg(folder, reason);
        return false;
    }
    kelvo::Temporaries::removeStale(folder); // what a killed Kelvo left

    // The document is made in memory and handed to the writer whole, which replaces the old
    // file only once every byte of the new one is on the disk.
    const QByteArray content = document(data);
    if (content.isEmpty()) {
        if (error)
            *error = QStringLiteral("The settings could not be encoded");
        return false;
    }
    return kelvo::writeFileAtomically(m_path, content, error);
}

QByteArray OptionsFile::document(const OptionsData& data)
{
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(rootName);
    const auto writeElement = [&writer](const QString& name, const QString& value) {
        writer.writeStartElement(name);
        if (needsHex(value)) {
            writer.writeAttribute(encodingName, hexEncoding);
            writer.writeCharacters(QString::fromLatin1(value.toUtf8().toHex()));
        } else {
            writer.writeCharacters(value);
        }
        writer.writeEndElement();
    };
    writeElement(geometryName, QString::fromLatin1(data.geometry.toHex()));
    writeElement(stateName, QString::fromLatin1(data.state.toHex()));
    writeElement(languageName, data.language);
    writeElement(shapeColorName, data.shapeColor.name());
    writeElement(preDirName, data.preDir);
    writeElement(preExportDirName, data.preExportDir);
    if (!data.palette.isEmpty())
        writeElement(paletteName, data.palette);
    for (const QString& folder : data.recentFolders)
        writeElement(recentDirName, folder);
    writeElement(reopenLastDirName,
        data.reopenLastFolder ? QStringLiteral("true") : QStringLiteral("false"));
    if (!data.detailSort.isEmpty())
        writeElement(detailSortName, data.detailSort);
    writer.writeEndElement();
    writer.writeEndDocument();
    buffer.close();

    if (writer.hasError())
        return QByteArray();
    return content;
}
