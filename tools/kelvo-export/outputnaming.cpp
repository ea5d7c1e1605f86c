/*
 * Cuts a relative path down to an output name and builds output paths from such names; a name that
 * isSafe rejects yields an empty string.
 */
#include "outputnaming.h"

#include <QDir>
#include <QStringList>

namespace OutputNaming {
QString nameOf(const QString& below)
{
    QString name = below;
    // Drop the suffix of the last component only ("a.b/IR.bmp" -> "a.b/IR").
    const int slash = name.lastIndexOf('/');
    const int dot = name.lastIndexOf('.');
    // A leading dot starts no suffix: in "100/.bmp" slash is 3 and dot is 4, so the name stays
    // whole.
    if (dot > slash + 1)
        name.truncate(dot);
    // Checked after the cut, which can itself leave a bad name: "..bmp" becomes ".".
    return isSafe(name) ? name : QString();
}

bool isSafe(const QString& name)
{
    if (name.isEmpty() || name.startsWith('/') || name.contains(QChar(0)))
        return false;
    const QStringList parts = name.split('/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == "." || part == "..")
            return false;
    }
    return true;
}

QString outputPath(const QString& outputDir, const QString& name, const QString& suffix)
{
    if (!isSafe(name))
        return QString();
    return QDir::cleanPath(outputDir) + '/' + name + '.' + suffix;
}
}
