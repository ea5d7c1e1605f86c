/*
 * Tests only the last path component for the suffix: "a.bmp/b" fails because its dot precedes the
 * slash.
 */
#include "shotfilename.h"

namespace kelvo {
bool isShotFileName(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash && path.size() - dot == shotSuffix.size() + 1
        && path.midRef(dot + 1).compare(shotSuffix, Qt::CaseInsensitive) == 0;
}
}
