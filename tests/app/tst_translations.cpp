/*
 * Checks German and English text at three levels: translators installed in this process, a whole
 * window built on a fake library, and the real program run as a child process. The last two tests
 * read .ts catalogues as XML and compare them as sets of texts. The current folder and the default
 * locale belong to the whole process and are changed along the way, so they are put back after
 * each test. Translators last as long as the Translations object of the test that installed them,
 * which is why a later test can expect English again.
 */
#include "apptestsupport.h"
#include "programtexts.h"
#include "filelocator.h"
#include "imageinfo.h"
#include "translations.h"
#include "widget.h"

#include <QAction>
#include <QProcess>
#include <QSet>
#include <QTabWidget>
#include <QLabel>
#include <QTableWidget>
#include <QXmlStreamReader>
#include <QtTest>

using namespace AppTest;

class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this after each test function and after each data row, also when a check has
    // failed.
    void cleanup();
    void locateLooksInTheCurrentFolderFirst();
    void germanFromAnotherFolder();
    void otherCodesStayEnglish_data();
    void otherCodesStayEnglish();
    void germanWindow();
    void englishOnAGermanSystem();
    void firstStartFollowsTheLocale_data();
    void firstStartFollowsTheLocale();
    void everyTextIsTranslated();
    void everyTextOfTheProgramIsInTheCatalogue();

private:
    // The (context, source) pairs of a .ts file and those left untranslated.
    struct Catalogue
    {
        // Entries have the form "context: source", for example "DetailTable: Size"; a pair met
        // twice counts once.
        QSet<QString> texts;
        QStringList untranslated;
        // Empty when the file was opened and read to its end. Look here first, because the other
        // fields may be partly filled after an error.
        QString error;
    };
    static Catalogue readCatalogue(const QString& path);
    QString m_startDir;
};

void tst_Translations::initTestCase()
{
    // Taken before a test moves to another folder, so cleanup() has a place to return to.
    m_startDir = QDir::currentPath();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A failure here stops the whole run, so missing .qm files show up as such and not as a row of
    // wrong texts.
    QVERIFY(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/GER.qm"));
    QVERIFY(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/translations/qt_de.qm"));
}

void tst_Translations::cleanup()
{
    // Done here and not at the end of a test, because a failed QVERIFY or QCOMPARE returns at once
    // and would skip it.
    QDir::setCurrent(m_startDir);
    // Installing a language also changes the default locale, which outlives the Translations
    // object.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_Translations::locateLooksInTheCurrentFolderFirst()
{
    QTemporaryDir current;
    QTemporaryDir app;
    // Opening a file for writing does not create its folder, hence the mkpath. The file stays
    // empty: the lookup is checked on existence, not content.
    const auto touch = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    // The leading "./" must be gone from the result, since the paths expected below are built
    // without it.
    const QString name = QStringLiteral("./translations/qt_de.qm");

    QCOMPARE(FileLocator::locate(name, current.path(), app.path()), QString());
    QVERIFY(touch(app.filePath("translations/qt_de.qm")));
    QCOMPARE(FileLocator::locate(name, current.path(), app.path()),
        app.filePath("translations/qt_de.qm"));
    // Both folders now hold the file, and the current one has to win.
    QVERIFY(touch(current.filePath("translations/qt_de.qm")));
    QCOMPARE(FileLocator::locate(name, current.path(), app.path()),
        current.filePath("translations/qt_de.qm"));

    // A folder of that name is no file.
    QVERIFY(QDir().mkpath(current.filePath("GER.qm")));
    // The program's folder has no GER.qm either, so there is nothing to fall back on and the
    // result is empty.
    QCOMPARE(FileLocator::locate("GER.qm", current.path(), app.path()), QString());
}

void tst_Translations::germanFromAnotherFolder()
{
    // Started from a folder without the translation files, Kelvo finds them next to itself.
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    Translations translations;
    QVERIFY(translations.install(QStringLiteral("GER")));
    QVERIFY(translations.programLoaded());
    QVERIFY(translations.qtLoaded());

    QCOMPARE(QCoreApplication::translate("Widget", "Emissivity"), QStringLiteral("Emissionsgrad"));
    QCOMPARE(QCoreApplication::translate("Widget", "Average temperature"),
        QStringLiteral("Durchschnittliche Temperatur"));
    QCOMPARE(QCoreApplication::translate("SelModel", "Rectangle"), QStringLiteral("Rechteck"));
    // The plug-ins' texts come from the same catalogue.
    QCOMPARE(QCoreApplication::translate("DetailTable", "Size"), QStringLiteral("Größe"));
    QCOMPARE(QCoreApplication::translate("WindowTexts", "%1 shots"), QStringLiteral("%1 Aufnahmen"));
    QCOMPARE(QCoreApplication::translate("DlgSettings", "Please restart the application."),
        QStringLiteral("Bitte starten Sie die Anwendung neu."));
    // Qt's own texts (qt_de.qm takes the catalogues beside it).
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // Installing German switches the default locale too: 1.5 gets a decimal comma.
    QCOMPARE(QLocale().toString(1.5, 'f', 1), QStringLiteral("1,5"));
}

void tst_Translations::otherCodesStayEnglish_data()
{
    // The code has to match exactly: a change of case or a single blank is enough to be refused.
    QTest::addColumn<QString>("code");
    QTest::newRow("ger") << "ger";
    QTest::newRow("leading blank") << " GER";
    QTest::newRow("trailing blank") << "GER ";
    QTest::newRow("EN") << "EN";
    QTest::newRow("empty") << "";
}

void tst_Translations::otherCodesStayEnglish()
{
    QFETCH(QString, code);
    // The German files are within reach here, so a refusal comes from the code and not from files
    // that were not found.
    QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));
    Translations translations;
    QVERIFY(!translations.install(code));
    QVERIFY(!translations.programLoaded());
    QVERIFY(!translations.qtLoaded());
    // With no translator installed, translate() returns its source text.
    QCOMPARE(QCoreApplication::translate("Widget", "Emissivity"), QStringLiteral("Emissivity"));
    QCOMPARE(QLocale().toString(1.5, 'f', 1), QStringLiteral("1.5"));
}

void tst_Translations::germanWindow()
{
    // Installed before the window is built, so texts fetched during construction are German
    // already; as the first local it is also destroyed last.
    Translations translations;
    QVERIFY(translations.install(QStringLiteral("GER")));
    FakeLib lib;
    Widget window(lib.libFolder(), lib.optionsPath());
    QVERIFY(window.isBound());

    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    QCOMPARE(tabs->tabText(0), QStringLiteral("Fotos"));
    // The Viewer tab's widgets, made after the first paint, speak German too.
    window.viewerPage();
    QCOMPARE(window.findChild<QLabel*>("label")->text(), QStringLiteral("Einstellungen"));
    QCOMPARE(window.findChild<QLabel*>("label_5")->text(), QStringLiteral("Messwerte"));
    // The information panel shows the labels of the one row list, translated.
    const QStringList labels
        = { "Dateiname", "Modell", "Version", "ID", QString::fromUtf8("Dateigröße"),
              "Datum/Uhrzeit", "Emissionsgrad", QString::fromUtf8("Bildgröße"),
              QString::fromUtf8("IR-Auflösung"), "Einheit", "Temperatur Bildmitte",
              "Maximaltemperatur", "Minimaltemperatur", "Durchschnittliche Temperatur" };
    auto* info = window.findChild<QTableWidget*>("tblImageInfo");
    QCOMPARE(info->rowCount(), int(ImageInfo::RowCount));
    // Labels are matched by position: a row added to ImageInfo needs its German label at the same
    // place in the list above, or at() runs past the end.
    for (int row = 0; row < ImageInfo::RowCount; ++row) {
        QCOMPARE(ImageInfo::label(row), labels.at(row));
        QCOMPARE(info->item(row, 0)->text(), labels.at(row) + QStringLiteral(": "));
    }
    QCOMPARE(window.findChild<QAction*>("actionManual")->text(), QStringLiteral("&Handbuch"));
    QCOMPARE(window.findChild<QAction*>("actDirectory")->text(), QStringLiteral("Ordner"));
    // The title is no translated text.
    QCOMPARE(window.windowTitle(), QStringLiteral("Kelvo v%1").arg(ProgramTexts::version));
}

void tst_Translations::englishOnAGermanSystem()
{
    // English texts bring English numbers and dates, whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Translations translations;
    QVERIFY(!translations.install(QStringLiteral("EN")));
    // install() returns false for EN and still replaces the German default locale set above.
    QCOMPARE(QLocale().language(), QLocale::English);
    QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1,234.5"));
    // The day stands before the month, so this is not the United States format that the other
    // tests start from.
    QCOMPARE(QLocale().toString(QDate(2026, 12, 18), QLocale::LongFormat),
        QStringLiteral("Friday, 18 December 2026"));
}

void tst_Translations::firstStartFollowsTheLocale_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("options"); // options.xml beside the program; empty for none
    QTest::addColumn<bool>("german");
    QTest::newRow("German system, first start") << QByteArray("de_DE.UTF-8") << QByteArray() << true;
    // The language part of the locale decides, not the country.
    QTest::newRow("Austrian system") << QByteArray("de_AT.UTF-8") << QByteArray() << true;
    QTest::newRow("French system") << QByteArray("fr_FR.UTF-8") << QByteArray() << false;
    QTest::newRow("settings without a language")
        << QByteArray("de_DE.UTF-8") << QByteArray("<options><PreDir>/x</PreDir></options>")
        << true;
    QTest::newRow("English chosen on a German system")
        << QByteArray("de_DE.UTF-8") << QByteArray("<options><Language>EN</Language></options>")
        << false;
    QTest::newRow("German chosen on an English system")
        << QByteArray("en_US.UTF-8") << QByteArray("<options><Language>GER</Language></options>")
        << true;
}

void tst_Translations::firstStartFollowsTheLocale()
{
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, options);
    QFETCH(bool, german);
    // The real program in a folder of its own, so options.xml is the test's; its German
    // texts come from the current folder.
    QTemporaryDir folder;
    const QString program = folder.filePath("Kelvo");
    // QFile::copy takes the permissions along, so the copy can be executed.
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/Kelvo", program));
    // Beside the program, or in the user's folder where a build keeps settings per user.
    for (const QString& path : { folder.filePath("options.xml"),
             folder.filePath(".config/kelvo/options.xml") }) {
        if (options.isEmpty())
            break;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // The file is closed at the end of each pass, so its content is on disk before the program
        // starts.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n" + options);
    }
    QProcess kelvo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These would take precedence over LANG if the test machine had them set.
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANGUAGE", "LC_NUMERIC", "LC_TIME" })
        environment.remove(variable);
    environment.insert("LANG", lang);
    // HOME and XDG_CONFIG_HOME lead into the temporary folder, so the settings of whoever runs the
    // test play no part.
    environment.insert("HOME", folder.path());
    environment.insert("XDG_CONFIG_HOME", folder.filePath(".config"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    kelvo.setProcessEnvironment(environment);
    kelvo.setWorkingDirectory(QCoreApplication::applicationDirPath());
    kelvo.start(program, { "--help" });
    // Also false when the program could not be started at all.
    QVERIFY(kelvo.waitForFinished(60000));
    const QString help = QString::fromUtf8(kelvo.readAllStandardOutput());
    QCOMPARE(kelvo.exitCode(), 0);
    QVERIFY2(help.startsWith(german ? "Aufruf: Kelvo" : "Usage: Kelvo"), qPrintable(help));
}

// Reads the file in one pass, remembering the latest name and source. This relies on the order in
// a .ts file: a context's name comes before its messages, and a message's source before its
// translation.
tst_Translations::Catalogue tst_Translations::readCatalogue(const QString& path)
{
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = file.errorString();
        return catalogue;
    }
    QXmlStreamReader reader(&file);
    QString context;
    QString source;
    while (!reader.atEnd()) {
        // Malformed XML yields no start element and makes atEnd() true, so the loop ends and the
        // error is picked up below.
        if (!reader.readNext() || !reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("name")) {
            context = reader.readElementText();
        } else if (reader.name() == QLatin1String("source")) {
            source = reader.readElementText();
            catalogue.texts.insert(context + QStringLiteral(": ") + source);
        } else if (reader.name() == QLatin1String("translation")) {
            const bool unfinished
                = reader.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // An unfinished entry counts as untranslated even if it holds words. The text of a
            // finished one is read to find empty ones; child elements inside it, as plural forms
            // have, are a reader error.
            if (unfinished || reader.readElementText().isEmpty())
                catalogue.untranslated.append(context + QStringLiteral(": ") + source);
        }
    }
    if (reader.hasError())
        catalogue.error = reader.errorString();
    return catalogue;
}

void tst_Translations::everyTextIsTranslated()
{
    const Catalogue catalogue
        = readCatalogue(QStringLiteral(KELVO_SOURCE_DIR "/app/translations/GER.ts"));
    QVERIFY2(catalogue.error.isEmpty(), qPrintable(catalogue.error));
    // Without a lower bound, a catalogue with no messages would pass the next check.
    QVERIFY(catalogue.texts.size() > 80);
    QVERIFY2(catalogue.untranslated.isEmpty(), qPrintable(catalogue.untranslated.join("; ")));
    // A class that gets its first translated text has to be added here.
    const QStringList contexts = { "Widget", "SelModel", "DlgSettings", "DlgAbout", "AnalysisPanel",
        "ImagePlate", "StartArguments", "OpenTarget", "WindowTexts", "DetailTable", "RangeEditor",
        "TypedRange", "TemperatureEntry", "ViewerPage", "RemarkField", "KeptFileNotice",
        "Report" };
    // Cuts at the first ": ", so "Widget: Average temperature" gives "Widget", and a colon within
    // the source text does no harm.
    for (const QString& text : catalogue.texts)
        QVERIFY2(contexts.contains(text.section(QStringLiteral(": "), 0, 0)), qPrintable(text));
}

void tst_Translations::everyTextOfTheProgramIsInTheCatalogue()
{
    // A text added to the program (or to the viewer's and plate's panels, or to core/'s
    // measurement table and report, which the program's catalogue translates too) without
    // running lupdate would stay English.
    QTemporaryDir dir;
    // Written to a new file, so the shipped catalogue stays untouched and the result holds just
    // what the sources contain now.
    const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(KELVO_LUPDATE),
        { "-silent", "-no-obsolete", "-locations", "none", QStringLiteral(KELVO_SOURCE_DIR "/app"),
            QStringLiteral(KELVO_SOURCE_DIR "/core"), QStringLiteral(KELVO_SOURCE_DIR "/plugins"),
            "-ts", fresh });
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
    QCOMPARE(lupdate.exitCode(), 0);

    const Catalogue program = readCatalogue(fresh);
    const Catalogue shipped
        = readCatalogue(QStringLiteral(KELVO_SOURCE_DIR "/app/translations/GER.ts"));
    // The shipped catalogue needs no such check: if it could not be read, its texts would turn up
    // as missing below.
    QVERIFY2(program.error.isEmpty(), qPrintable(program.error));
    // The difference goes one way: a text that is still in GER.ts but gone from the program does
    // not fail the test.
    QStringList missing = (program.texts - shipped.texts).values();
    // A QSet has no fixed order; sorting keeps the message the same from run to run.
    missing.sort();
    QVERIFY2(missing.isEmpty(),
        qPrintable(QStringLiteral("run lupdate over app/, core/ and the plug-ins and translate: ")
            + missing.join(QStringLiteral("; "))));
}

// Creates the QApplication that the window test needs. The .moc include belongs to it because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_Translations)
#include "tst_translations.moc"
