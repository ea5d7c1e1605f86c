/*
 * Picks the window's language from the stored options and the system locale, then sets the default
 * locale and, for German alone, hooks two translators into the application.
 */
#include "translations.h"

#include "filelocator.h"
#include "languagecode.h"
#include "optionsfile.h"

#include <QCoreApplication>
#include <QLocale>

QString readLanguage()
{
    return LanguageCode::chosen(
        OptionsFile(OptionsFile::defaultPath()).read().language, QLocale::system());
}

bool Translations::install(const QString& language)
{
    if (!LanguageCode::isGerman(language)) {
        // "1,5" and German dates in an English window would mix two languages.
        const QLocale::Language shown = QLocale().language();
        // An en_US default stays as it is, while fr_FR becomes en_GB.
        if (shown != QLocale::English && shown != QLocale::C)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        return false;
    }

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto load = [](QTranslator& translator, const QString& name) {
        const QString path = FileLocator::locate(name);
        if (path.isEmpty() || !translator.load(path))
            return false;
        // Qt keeps just this pointer, so the translators are members, not locals.
        QCoreApplication::installTranslator(&translator);
        return true;
    };
    // Each file loads on its own; one missing does not stop the other.
    m_programLoaded = load(m_program, programFile());
    m_qtLoaded = load(m_qt, qtFile());
    return true;
}
