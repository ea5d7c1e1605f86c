/*
 * Lists the selectable palette names in one fixed order and tests a name against it, case
 * included.
 */
#include "palettes.h"

namespace Palettes {
QStringList names()
{
    return { QLatin1String(camera), QLatin1String(whiteHot), QLatin1String(blackHot),
        QLatin1String(rainbow), QLatin1String(highContrast) };
}

QString defaultName()
{
    return QLatin1String(camera);
}

bool isKnown(const QString& name)
{
    return names().contains(name);
}
}
