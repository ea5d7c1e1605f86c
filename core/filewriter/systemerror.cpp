/*
 * Turns an errno code into text, decoded from the locale's encoding.
 */
#include "systemerror.h"

#include <cstring>

namespace kelvo {
QString systemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
}
