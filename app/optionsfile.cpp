#include "optionsfile.h"

#include "settingslocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

OptionValues OptionsFile::read() const
{
    OptionValues values;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return values;

    QXmlStreamReader reader(&file);
    QString current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() != rootName)
                current = reader.name().toString();
        } else if (reader.isCharacters() && !current.isEmpty() && !reader.isWhitespace()) {
            const QString text = reader.text().toString();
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
            current.clear();
        }
    }
    return values;
}

QString OptionsFile::readLanguage() const
{
    return read().language.value_or(QString());
}

bool OptionsFile::write(const OptionsData& data) const
{
    // The per-user folder does not exist before the first close.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(rootName);
    const auto writeElement = [&writer](const QString& name, const QString& value) {
        writer.writeStartElement(name);
        writer.writeCharacters(value);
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
    writer.writeEndElement();
    writer.writeEndDocument();

    if (writer.hasError()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
