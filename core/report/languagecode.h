#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The language codes of options.xml and their places in the settings dialog's language list
// (English, then German). Only the exact code "GER" means German; any other is English.
namespace LanguageCode {
QString english();
QString german();
bool isGerman(const QString& code);

// The language of the window: the one kept in options.xml once there is one, else the
// system's (German for a German locale, English for every other).
QString chosen(const std::optional<QString>& kept, const QLocale& system);

int dialogIndex(const QString& code);
QString ofDialogIndex(int index);

// The locale numbers and dates are written in for a language code: German (Germany) or
// English (United States).
QLocale locale(const QString& code);
// The code of a command line's language, "en" or "de"; empty for any other text.
QString ofCommandLine(const QString& name);
}
