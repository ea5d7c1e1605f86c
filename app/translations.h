#pragma once

#include <QString>
#include <QTranslator>

// The language of the window, read before any window exists: the one in options.xml, else the
// system's (LanguageCode::chosen).
QString readLanguage();

// The program's German texts and Qt's own. Installed only for the language code "GER" (exact
// case, no blanks); any other code keeps the English texts. Outlives the main window.
class Translations
{
public:
    static QString programFile() { return QStringLiteral("GER.qm"); }
    static QString qtFile() { return QStringLiteral("./translations/qt_de.qm"); }

    // Makes German the default locale and installs the translators whose file is found
    // (FileLocator: the current folder, then the application folder). A missing file leaves
    // its texts untranslated without a message. Returns true when the language is German.
    // English texts get English numbers and dates, also on a system of another language.
    bool install(const QString& language);

    bool programLoaded() const { return m_programLoaded; }
    bool qtLoaded() const { return m_qtLoaded; }

private:
    QTranslator m_program;
    QTranslator m_qt;
    bool m_programLoaded = false;
    bool m_qtLoaded = false;
};
