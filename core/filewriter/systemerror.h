#pragma once

#include <QString>

namespace kelvo {
// The system's reason for an errno code, as the user reads it ("No space left on device").
QString systemErrorText(int code);
}
