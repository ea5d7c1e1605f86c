#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// What one read of the options file found. A value stays empty when its element is missing,
// has no text, or comes after the first XML error.
struct OptionValues
{
    std::optional<QByteArray> state; // decoded from hexadecimal
    std::optional<QString> language;
    std::optional<QColor> shapeColor; // invalid when the text names no colour
    std::optional<QString> preDir;
    std::optional<QString> preExportDir;
    std::optional<QString> palette;
    std::optional<QStringList> recentFolders; // one RecentDir element each, newest first
    std::optional<bool> reopenLastFolder; // "true" or "false"
    std::optional<QString> detailSort; // DetailSort's text
};

// Everything the window writes.
struct OptionsData
{
    QByteArray geometry;
    QByteArray state;
    QString language;
    QColor shapeColor = Qt::red;
    QString preDir;
    QString preExportDir;
    QString palette; // written only when not empty (the camera's palette is the default)
    QStringList recentFolders;
    bool reopenLastFolder = true;
    QString detailSort; // written only when not empty (the collection's order is the default)
};

// Reads and writes options.xml: the root element "options" holding Geometry, State, Language,
// ShapeColor, PreDir, PreExportDir and Palette, binary values as lower-case hexadecimal, then one
// RecentDir per recent folder, ReopenLastDir and, once the user sorted the detail table,
// DetailSort.
class OptionsFile
{
public:
    explicit OptionsFile(const QString& path);

    // Where this program keeps options.xml (SettingsLocation).
    static QString defaultPath();

    QString path() const { return m_path; }

    // Walks the file's tokens. Every element but one named "options" becomes the current element
    // when it starts, whatever its depth; its first text that is not only whitespace is its
    // value. The walk stops at the first XML error and keeps what it found before it. A file
    // that cannot be opened gives no values.
    OptionValues read() const;

    // What read() finds in the bytes of a file.
    static OptionValues parse(const QByteArray& content);
    // The file write() writes; empty when it cannot be encoded.
    static QByteArray document(const OptionsData& data);

    // The Language value alone, empty when there is none.
    QString readLanguage() const;

    // Writes the whole file, creating its folder when missing, and replaces the old one only once
    // the new content is on the disk: a write that fails leaves the old file as it was. False
    // when it failed, with the system's reason in error.
    bool write(const OptionsData& data, QString* error = nullptr) const;

    // Settings are a few KiB; a larger file is not read.
    static constexpr qint64 sizeLimit = 1024 * 1024;

private:
    QByteArray content() const;

    QString m_path;
};
