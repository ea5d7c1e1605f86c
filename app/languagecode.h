#pragma once

#include <QString>

// The language codes of options.xml and their places in the settings dialog's language list
// (English, then German). Only the exact code "GER" means German; any other is English.
namespace LanguageCode {
QString english();
QString german();
bool isGerman(const QString& code);

int dialogIndex(const QString& code);
QString ofDialogIndex(int index);
}
