/*
 * Turns the result of a plug-in binding into text for the user. describe compares what is still
 * missing with the records of the files tried and builds the lines; report prints them and then
 * shows the same lines in a box, whose text comes from boxText. The class table is read by
 * position, so it has to keep the order and length of PluginBinder::interfaceIds.
 */
#include "missingplugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

namespace {
// The class the window lays out for each interface, in binding order; empty for the interfaces
// that bring no widget.
const char* const widgetClasses[] = { "", "", "", "", "", "QFrame", "", "QListWidget", "",
    "QTreeView", "QFrame", "", "QTableWidget" };
}

QStringList MissingPlugins::describe(const BoundPlugins& bound,
    const QVector<PluginBinder::FileRecord>& records, const QString& folder)
{
    const QStringList missing = bound.missing();
    if (missing.isEmpty())
        return {};

    const QStringList ids = PluginBinder::interfaceIds();
    QStringList lines;
    for (const QString& id : missing) {
        // The last file that offered it is the one the binder kept.
        QString offeredBy;
        for (const PluginBinder::FileRecord& record : records) {
            if (record.interfaces.contains(id))
                offeredBy = record.fileName;
        }
        const int index = ids.indexOf(id);
        const QString widgetClass = index >= 0 ? QLatin1String(widgetClasses[index]) : QString();
        // A class name is given only where a file offered the interface and the window needs a
        // widget from it. For example, IImageLister at index 7 gives QListWidget, while IUDisk at
        // 8 has an empty entry and is reported as not found.
        if (offeredBy.isEmpty() || widgetClass.isEmpty()) {
            lines.append(QCoreApplication::translate("Widget", "%1: not found in Lib").arg(id));
        } else {
            // One arg call with three texts fills the places in a single pass, so a %3 inside a
            // file name stays as it is.
            lines.append(QCoreApplication::translate(
                "Widget", "%1: offered by %2, but its widget is not a %3")
                             .arg(id, offeredBy, widgetClass));
        }
    }
    for (const PluginBinder::FileRecord& record : records) {
        if (record.outcome == PluginBinder::Outcome::NotAPlugin)
            lines.append(QCoreApplication::translate("Widget", "%1 could not be loaded: %2")
                             .arg(record.fileName, record.reason));
    }
    lines.append(QCoreApplication::translate("Widget", "Lib is the folder %1")
                     .arg(QDir::toNativeSeparators(folder)));
    return lines;
}

QString MissingPlugins::boxText(const QStringList& lines)
{
    return QCoreApplication::translate(
               "Widget", "Kelvo cannot start: parts of its installation are missing.")
        + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

void MissingPlugins::report(const QStringList& lines, std::FILE* stream, QWidget* parent)
{
    for (const QString& line : lines)
        std::fprintf(stream, "Kelvo: %s\n", line.toLocal8Bit().constData());
    // Flushed first, since the modal box blocks until the user closes it.
    std::fflush(stream);
    QMessageBox::critical(parent, QString(), boxText(lines), QMessageBox::Ok);
}
