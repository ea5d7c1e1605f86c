/*
 * Chooses a shot's time from those its file offers.
 */
#include "shotdate.h"

namespace kelvo {
QDateTime shotDate(const QFileInfo& file)
{
    const QDateTime born = file.birthTime();
    return born.isValid() ? born : file.lastModified();
}
}
