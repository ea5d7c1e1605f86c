/*
 * Converts between language codes and dialog positions, falling back to English both ways: "FR"
 * gives 0, and index -1 gives "EN".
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

int dialogIndex(const QString& code)
{
    return isGerman(code) ? 1 : 0;
}

QString ofDialogIndex(int index)
{
    return index == 1 ? german() : english();
}
}
