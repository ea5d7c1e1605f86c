/*
 * Turns a shot's relative path into its output name by text alone, without looking at the disk.
 */
#include "outputnaming.h"

#include <QDir>
#include <QStringList>

namespace OutputNaming {
QString withoutSuffix(const QString& below)
{
    // Drop the suffix of the last component only ("a.b/IR.bmp" -> "a.b/IR").
    const int slash = below.lastIndexOf('/');
    const int dot = below.lastIndexOf('.');
    // A dot that begins the last component is no suffix: in "100/.bmp" the slash is at 3 and the
    // dot at 4, so the name stays whole.
    return dot > slash + 1 ? below.left(dot) : below;
}

QString nameOf(const QString& below)
{
    const QString name = withoutSuffix(below);
    return isSafe(name) ? name : QString();
}

bool isSafe(const QString& name)
{
    if (name.isEmpty() || name.startsWith('/') || name.contains(QChar(0)))
        return false;
    // Empty parts are kept by this split, so "a//b" and "a/" are refused below.
    const QStringList parts = name.split('/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == "." || part == "..")
            return false;
    }
    return true;
}
}
