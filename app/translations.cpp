#include "translations.h"

#include "filelocator.h"
#include "languagecode.h"
#include "optionsfile.h"

#include <QCoreApplication>
#include <QLocale>

QString readLanguage()
{
    return OptionsFile(OptionsFile::defaultPath()).readLanguage();
}

bool Translations::install(const QString& language)
{
    if (!LanguageCode::isGerman(language))
        return false;

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto load = [](QTranslator& translator, const QString& name) {
        const QString path = FileLocator::locate(name);
        if (path.isEmpty() || !translator.load(path))
            return false;
        QCoreApplication::installTranslator(&translator);
        return true;
    };
    m_programLoaded = load(m_program, programFile());
    m_qtLoaded = load(m_qt, qtFile());
    return true;
}
