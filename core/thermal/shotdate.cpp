/*
 * Picks the earlier of birth and last modification, falling back to modification when there is no
 * birth time.
 */
#include "shotdate.h"

#include <algorithm>

namespace kelvo {
QDateTime shotDate(const QFileInfo& file)
{
    const QDateTime modified = file.lastModified();
    const QDateTime born = file.birthTime();
    return born.isValid() && born < modified ? born : modified;
}

qint64 shotNanoseconds(bool hasBirth, qint64 birth, qint64 modified)
{
    return hasBirth ? std::min(birth, modified) : modified;
}
}
