/*
 * Maps between language codes, dialog positions, command line names and locales. Every decision
 * about a code goes through isGerman(), so an unfamiliar code behaves as English throughout.
 */
#include "languagecode.h"

namespace LanguageCode {
QString english()
{
    return QStringLiteral("EN");
}

QString german()
{
    return QStringLiteral("GER");
}

bool isGerman(const QString& code)
{
    return code == german();
}

QString chosen(const std::optional<QString>& kept, const QLocale& system)
{
    // A kept code is returned unchanged, even one that is neither of the two; the system language
    // counts only when nothing was kept.
    if (kept)
        return *kept;
    return system.language() == QLocale::German ? german() : english();
}

int dialogIndex(const QString& code)
{
    return isGerman(code) ? 1 : 0;
}

QString ofDialogIndex(int index)
{
    return index == 1 ? german() : english();
}
}

namespace LanguageCode {
QLocale locale(const QString& code)
{
    return isGerman(code) ? QLocale(QLocale::German, QLocale::Germany)
                          : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString ofCommandLine(const QString& name)
{
    if (name == QLatin1String("en"))
        return english();
    if (name == QLatin1String("de"))
        return german();
    return QString();
}
}
