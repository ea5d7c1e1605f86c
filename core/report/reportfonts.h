#pragma once

#include <QString>

class QFont;

// The font families the report asks for, and the stand-ins used where they are not installed.
class ReportFonts
{
public:
    static QString arial() { return QStringLiteral("Arial"); }
    static QString simsun() { return QStringLiteral("Simsun"); }
    // The base family: "Simsun" for the language code "CH", otherwise "Arial".
    static QString baseFamily(const QString& language);

    // Maps "Arial" to a metric-compatible family and "Simsun" to one that covers the unit signs
    // and Chinese, each only when the requested family itself is not installed. Without it
    // fontconfig answers "Simsun" with a Latin serif face. Needs a QGuiApplication.
    static void ensureSubstitutes();

    // The characters of text that neither font nor any installed family shows, each once in the
    // order first met; white space and control characters are never missing.
    static QString missingCharacters(const QString& text, const QFont& font);
};
