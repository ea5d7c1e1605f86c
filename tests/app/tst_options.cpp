/*
 * Tests how options are stored in an XML file, where that file is placed, and how language codes
 * and sort orders are turned into text and back. OptionsData goes in through write() and comes
 * back from read() as OptionValues, whose optional members keep an absent value apart from a
 * stored one. The failure tests all follow one pattern: write a good file, keep its bytes, make
 * the next write fail, then compare. Most cases come from _data tables, and wherever a test
 * changes the process's limits or environment it restores them before its first check of the
 * result.
 */
#include "languagecode.h"
#include "detailsort.h"
#include "optionsfile.h"
#include "settingslocation.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using OptionalText = std::optional<QString>;
// QtTest keeps column values as QVariant, so the type has to be declared before addColumn and
// QFETCH use it.
Q_DECLARE_METATYPE(OptionalText)

class tst_Options : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void fileLayout();
    void read_data();
    void read();
    void readLanguage_data();
    void readLanguage();
    void failedWriteKeepsOldFile();
    void fullDiskKeepsOldFile();
    void writeToImpossiblePath_data();
    void writeToImpossiblePath();
    void writeCreatesFolder();
    void location_data();
    void location();
    void userFolderFollowsXdg();
    void languageCodes_data();
    void languageCodes();
    void specialFilesGiveNoSettings_data();
    void specialFilesGiveNoSettings();
    void anyFolderNameSurvives_data();
    void anyFolderNameSurvives();
    void detailSortTexts_data();
    void detailSortTexts();

private:
    QString writeText(const QByteArray& content);
    // Shared by the tests that use fixed file names. None of them creates "absent.xml", which
    // read() relies on for its missing file.
    QTemporaryDir m_dir;
};

// Overwrites the same file for each row; Truncate keeps the tail of a longer earlier content from
// surviving. The file is closed on return, so the reader sees all of it. An empty path reports
// that it could not be opened.
QString tst_Options::writeText(const QByteArray& content)
{
    const QString path = m_dir.filePath(QStringLiteral("options.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(content);
    return path;
}

static OptionsData sampleData()
{
    OptionsData data;
    data.geometry = QByteArray::fromHex("01d9d0cb00030000");
    // The explicit length is needed because the data starts with a zero byte, where a constructor
    // without a length would stop. It counts nine characters plus the literal's terminating zero,
    // which is why fileLayout expects the hexadecimal text to end in 00.
    data.state = QByteArray("\x00\xff\x10 state", 10);
    data.language = QStringLiteral("GER");
    data.shapeColor = QColor(0x12, 0xab, 0x34);
    // Holds the characters XML has to escape, both kinds of quotes and a letter outside ASCII.
    data.preDir = QStringLiteral("/media/card & <co> \"quoted\" 'x' \u00e4");
    // Left empty on purpose, to show how an empty value is written and read.
    data.preExportDir = QString();
    return data;
}

void tst_Options::roundTrip()
{
    const QString path = m_dir.filePath(QStringLiteral("roundtrip.xml"));
    const OptionsData data = sampleData();
    QVERIFY(OptionsFile(path).write(data));

    // Read through a new OptionsFile, so the values come from the disk and not from the object
    // that wrote them.
    const OptionValues read = OptionsFile(path).read();
    // value_or turns a missing value into an empty one, so the comparison fails cleanly where
    // dereferencing an empty optional would be undefined.
    QCOMPARE(read.state.value_or(QByteArray()), data.state);
    QCOMPARE(read.language.value_or(QString()), data.language);
    QVERIFY(read.shapeColor.has_value());
    QCOMPARE(read.shapeColor->name(), QStringLiteral("#12ab34"));
    QCOMPARE(read.preDir.value_or(QString()), data.preDir);
    // An empty value is written as an element with no text and so reads as absent.
    QVERIFY(!read.preExportDir.has_value());

    // The detail table's sort only once the user chose one.
    QVERIFY(!read.detailSort.has_value());
    // Written to the same path, so this also replaces an existing file.
    OptionsData sorted = data;
    sorted.detailSort = QStringLiteral("date descending");
    QVERIFY(OptionsFile(path).write(sorted));
    QCOMPARE(OptionsFile(path).read().detailSort.value_or(QString()), sorted.detailSort);

    // An invalid colour is written as black.
    OptionsData invalid = data;
    invalid.shapeColor = QColor();
    QVERIFY(OptionsFile(path).write(invalid));
    QCOMPARE(OptionsFile(path).read().shapeColor->name(), QStringLiteral("#000000"));
}

void tst_Options::fileLayout()
{
    const QString path = m_dir.filePath(QStringLiteral("layout.xml"));
    QVERIFY(OptionsFile(path).write(sampleData()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());

    QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")));
    QVERIFY(
        text.contains(QStringLiteral("\n<options>\n    <Geometry>01d9d0cb00030000</Geometry>")));
    // Lower-case hexadecimal and the six elements in their order.
    QVERIFY(text.contains(QStringLiteral("<State>00ff1020737461746500</State>")));
    // Each element has to start after the one before it. A missing one gives -1, which is not
    // greater than any earlier position nor than the -1 used at the start, so the same check
    // catches absence and wrong order.
    int last = -1;
    // "<PreExportDir" has no closing bracket because the sample leaves it empty, and an empty
    // element may be written in the short form with a slash.
    for (const char* name :
        { "<Geometry>", "<State>", "<Language>", "<ShapeColor>", "<PreDir>", "<PreExportDir" }) {
        const int at = text.indexOf(QLatin1String(name));
        QVERIFY2(at > last, name);
        last = at;
    }
    QVERIFY(text.contains(QStringLiteral("<ShapeColor>#12ab34</ShapeColor>")));
    QVERIFY(text.contains(QStringLiteral("&amp; &lt;co&gt;")));
    // Trimmed, since a line end may follow the closing tag.
    QVERIFY(text.trimmed().endsWith(QStringLiteral("</options>")));
}

void tst_Options::read_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<OptionalText>("language");
    QTest::addColumn<OptionalText>("shapeColor"); // QColor::name(), "invalid" if invalid
    QTest::addColumn<OptionalText>("preDir");
    QTest::addColumn<QByteArray>("state"); // hex, empty when absent

    // none means that the reader found no value; text() makes a present one. The two stay
    // different even for an empty string.
    const OptionalText none;
    const auto text = [](const char* t) { return OptionalText(QString::fromUtf8(t)); };

    QTest::newRow("missing file") << false << QByteArray() << none << none << none << QByteArray();
    QTest::newRow("empty file") << true << QByteArray() << none << none << none << QByteArray();
    // A hexadecimal value that decodes to nothing is no value, as white space is none.
    QTest::newRow("hex of nothing")
        << true
        << QByteArray("<options><PreDir encoding=\"hex\">zz</PreDir>"
                      "<Language encoding=\"hex\">474552</Language></options>")
        << text("GER") << none << none << QByteArray();
    QTest::newRow("complete file")
        << true
        << QByteArray("<?xml version=\"1.0\"?><options><Geometry>0102</Geometry>"
                      "<State>00ff10</State><Language>GER</Language>"
                      "<ShapeColor>#0000ff</ShapeColor><PreDir>/a</PreDir>"
                      "<PreExportDir>/b</PreExportDir></options>")
        << text("GER") << text("#0000ff") << text("/a") << QByteArray("00ff10");
    QTest::newRow("upper-case hexadecimal")
        << true << QByteArray("<options><State>ABCD</State></options>") << none << none << none
        << QByteArray("abcd");
    // The closing options tag does not match the open "broken" element, and parsing ends there.
    // Language and PreDir were complete by then and are kept; the colour behind the error is not
    // reached.
    QTest::newRow("malformed keeps what came before the error")
        << true
        << QByteArray("<options><Language>GER</Language><PreDir>/a</PreDir><broken>"
                      "</options><ShapeColor>#00ff00</ShapeColor>")
        << text("GER") << none << text("/a") << QByteArray();
    QTest::newRow("not XML") << true << QByteArray("GER #00ff00") << none << none << none
                             << QByteArray();
    // The name of the root element is not checked.
    QTest::newRow("foreign root") << true
                                  << QByteArray("<settings><Language>GER</Language></settings>")
                                  << text("GER") << none << none << QByteArray();
    // Known elements are found at any of these depths, inside options as well as beside it.
    QTest::newRow("options nested in another root")
        << true
        << QByteArray("<kelvo><options><ShapeColor>#0000ff</ShapeColor></options>"
                      "<deeper><PreDir>/x</PreDir></deeper></kelvo>")
        << none << text("#0000ff") << text("/x") << QByteArray();
    // The text of the inner options element must not be credited to Language, which came just
    // before it; the value would then be GER and not EN.
    QTest::newRow("an options element never becomes the current one")
        << true << QByteArray("<options><Language>EN</Language><options>GER</options></options>")
        << text("EN") << none << none << QByteArray();
    // An unknown colour is reported as present but invalid, which differs from an absent one.
    // Whoever uses the value has to ask isValid().
    QTest::newRow("unknown colour")
        << true << QByteArray("<options><ShapeColor>not-a-colour</ShapeColor></options>") << none
        << text("invalid") << none << QByteArray();
    QTest::newRow("only ShapeColor")
        << true << QByteArray("<options><ShapeColor>#00ff00</ShapeColor></options>") << none
        << text("#00ff00") << none << QByteArray();
    QTest::newRow("named colour") << true
                                  << QByteArray(
                                         "<options><ShapeColor>yellow</ShapeColor></options>")
                                  << none << text("#ffff00") << none << QByteArray();
    QTest::newRow("empty and blank elements keep the defaults")
        << true
        << QByteArray("<options><Language/><ShapeColor>  \n </ShapeColor>"
                      "<PreDir></PreDir></options>")
        << none << none << none << QByteArray();
    QTest::newRow("unknown elements are ignored")
        << true
        << QByteArray("<options><Foo>bar</Foo><Geometry>0102</Geometry>"
                      "<Language>GER</Language></options>")
        << text("GER") << none << none << QByteArray();
    // A repeated element is not an error; a later value replaces the earlier one.
    QTest::newRow("the last value wins")
        << true
        << QByteArray("<options><Language>EN</Language><Language>GER</Language>"
                      "</options>")
        << text("GER") << none << none << QByteArray();
    // The byte e9 followed by "<" is no valid UTF-8 sequence. The element that contains it is
    // lost, and so is the colour after it, while the earlier ones stay.
    QTest::newRow("a byte that is not UTF-8 keeps what came before it")
        << true
        << QByteArray("<options><Language>GER</Language><State>00ff10</State>"
                      "<PreDir>/caf\xe9</PreDir><ShapeColor>#00ff00</ShapeColor></options>")
        << text("GER") << none << none << QByteArray("00ff10");
    // c3 opens a two-byte sequence, but "(" cannot continue one. Even the "G" before it is
    // dropped, since the element was not complete.
    QTest::newRow("a broken UTF-8 sequence in a later element")
        << true
        << QByteArray("<options><PreDir>/a</PreDir>\n<Language>G\xc3(R</Language></options>")
        << none << none << text("/a") << QByteArray();
    // The same e9 byte is a valid letter in ISO-8859-1. It is expected as c3 a9, its UTF-8 form.
    QTest::newRow("another declared encoding is honoured")
        << true
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                      "<options><PreDir>/caf\xe9</PreDir></options>")
        << none << none << text("/caf\xc3\xa9") << QByteArray();
    QTest::newRow("escaped text") << true
                                  << QByteArray("<options><PreDir>/a &amp; b</PreDir></options>")
                                  << none << none << text("/a & b") << QByteArray();
}

void tst_Options::read()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(OptionalText, language);
    QFETCH(OptionalText, shapeColor);
    QFETCH(OptionalText, preDir);
    QFETCH(QByteArray, state);

    // Stays in place for the row whose file does not exist; the other rows replace it with a file
    // that was really written.
    QString path = m_dir.filePath(QStringLiteral("absent.xml"));
    if (exists)
        path = writeText(content);
    QVERIFY(!path.isEmpty());

    const OptionValues values = OptionsFile(path).read();
    // The optionals are compared directly, so an empty text where none was expected is a failure.
    QCOMPARE(values.language, language);
    // Brings the colour into the form of its column: no colour stays empty, an invalid one becomes
    // "invalid", and yellow becomes "#ffff00".
    OptionalText color;
    if (values.shapeColor)
        color
            = values.shapeColor->isValid() ? values.shapeColor->name() : QStringLiteral("invalid");
    QCOMPARE(color, shapeColor);
    QCOMPARE(values.preDir, preDir);
    // toHex() writes lower-case digits, so ABCD in the file is compared as abcd. An absent state
    // and an empty one both give an empty text here.
    QCOMPARE(values.state.value_or(QByteArray()).toHex(), state);
}

// The code is returned exactly as it stands in the file, with its case and blanks. Deciding what
// counts as German is left to LanguageCode, tested in languageCodes.
void tst_Options::readLanguage_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("language");

    QTest::newRow("GER") << QByteArray("<Language>GER</Language>") << QStringLiteral("GER");
    QTest::newRow("lower case kept")
        << QByteArray("<Language>ger</Language>") << QStringLiteral("ger");
    QTest::newRow("leading blank kept")
        << QByteArray("<Language> GER</Language>") << QStringLiteral(" GER");
    QTest::newRow("trailing blank kept")
        << QByteArray("<Language>GER </Language>") << QStringLiteral("GER ");
    QTest::newRow("other code kept")
        << QByteArray("<Language>CH</Language>") << QStringLiteral("CH");
    QTest::newRow("no Language") << QByteArray("<ShapeColor>#00ff00</ShapeColor>") << QString();
}

void tst_Options::readLanguage()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, language);
    const QString path = writeText("<?xml version=\"1.0\"?>\n<options>" + element + "</options>");
    QCOMPARE(OptionsFile(path).readLanguage(), language);
}

void tst_Options::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("options.xml"));
    OptionsData good = sampleData();
    QVERIFY(OptionsFile(path).write(good));
    QFile oldFile(path);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    // The bytes of the good file, compared again after the failed write. Closing the file lets the
    // same object open it afresh later.
    const QByteArray oldContent = oldFile.readAll();
    oldFile.close();

    // A file size limit makes the write fail half-way, as a full disk would.
    OptionsData large = good;
    // Binary values are stored as two digits per byte, so 65536 bytes need 131072 characters, far
    // beyond the limit of 4096 set below.
    large.geometry = QByteArray(64 * 1024, 'g');
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call returns an error that the code under test can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit keeps its value, so even an unprivileged
    // process may raise the soft one again.
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = OptionsFile(path).write(large);
    // Undone before the first check, because a failing QVERIFY returns at once and would leave the
    // limit on the rest of the test run.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll(), oldContent);
    // The good file is the only entry, hidden ones included, so no partly written file stays
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("options.xml") });
}

void tst_Options::fullDiskKeepsOldFile()
{
    SmallDisk disk(256);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString path = disk.path() + QStringLiteral("/options.xml");
    QVERIFY(OptionsFile(path).write(sampleData()));
    QFile oldFile(path);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    const QByteArray oldContent = oldFile.readAll();
    oldFile.close();

    // Room for a part of the new file only: the disk fills while it is written.
    QVERIFY(disk.leaveFree(16 * 1024));
    OptionsData large = sampleData();
    // Becomes 65536 hexadecimal digits, four times the 16384 bytes left free on the disk.
    large.state = QByteArray(32 * 1024, 's');
    QString error;
    QVERIFY(!OptionsFile(path).write(large, &error));
    // The error text is the system's message for a full disk, so the user learns the real reason.
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll(), oldContent);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList({ QStringLiteral(".filler"), QStringLiteral("options.xml") }));
}

void tst_Options::writeToImpossiblePath_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("makeDirectory");
    // "plain" is created as an ordinary file by the test, so the folder "plain/sub" cannot be
    // made.
    QTest::newRow("folder below a file") << QStringLiteral("plain/sub/options.xml") << false;
    QTest::newRow("path is a folder") << QStringLiteral("options.xml") << true;
}

void tst_Options::writeToImpossiblePath()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, makeDirectory);
    QTemporaryDir dir;
    const QString path = dir.filePath(relativePath);
    // Puts a folder where the options file should go, so the write cannot replace it with a file.
    if (makeDirectory)
        QVERIFY(QDir().mkpath(path));
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();

    QVERIFY(!OptionsFile(path).write(sampleData()));
    // The failed write leaves things as they were: the folder is still a folder, and no file has
    // appeared.
    QCOMPARE(QFileInfo(path).isDir(), makeDirectory);
    QCOMPARE(QFileInfo(path).isFile(), false);
}

void tst_Options::writeCreatesFolder()
{
    // The per-user folder does not exist before the first close.
    QTemporaryDir dir;
    // Neither "config" nor "kelvo" exists yet, so write() has to create both levels.
    const QString path = dir.filePath(QStringLiteral("config/kelvo/options.xml"));
    QVERIFY(OptionsFile(path).write(sampleData()));
    QCOMPARE(OptionsFile(path).readLanguage(), QStringLiteral("GER"));
}

void tst_Options::location_data()
{
    QTest::addColumn<QString>("appDir"); // relative to a temporary folder; "-" for none
    QTest::addColumn<bool>("perUserOnly");
    QTest::addColumn<bool>("nextToProgram");
    // The program's own folder is chosen only if it exists, is a folder and can be written to, and
    // if the build is not per-user. The other rows each break one of these and get the user's
    // folder.
    QTest::newRow("writable program folder") << "app" << false << true;
    QTest::newRow("per-user build") << "app" << true << false;
    QTest::newRow("program folder gone") << "gone" << false << false;
    QTest::newRow("program folder is a file") << "file" << false << false;
    QTest::newRow("no program folder") << "-" << false << false;
    // A folder the user cannot write to is tried as an unprivileged user in the install test,
    // since root may write anywhere.
}

void tst_Options::location()
{
    QFETCH(QString, appDir);
    QFETCH(bool, perUserOnly);
    QFETCH(bool, nextToProgram);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("app")));
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // "-" becomes an empty path, the case where the program's folder is not known.
    const QString app = appDir == QLatin1String("-") ? QString() : dir.filePath(appDir);
    const QString user = dir.filePath(QStringLiteral("config/kelvo"));

    // The user's folder has not been created, so the path is returned without requiring that it
    // exists.
    const QString path = SettingsLocation::optionsPath(app, user, perUserOnly);
    QCOMPARE(path, (nextToProgram ? app : user) + QStringLiteral("/options.xml"));
}

void tst_Options::userFolderFollowsXdg()
{
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    // qgetenv() returns an empty array both for an unset variable and for an empty one, so this is
    // remembered separately to restore the right state.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    QTemporaryDir dir;
    // With HOME inside the temporary folder, the expected default does not depend on who runs the
    // test.
    qputenv("HOME", QFile::encodeName(dir.path()));
    qunsetenv("XDG_CONFIG_HOME");
    const QString byDefault = SettingsLocation::userFolder();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg"))));
    const QString byXdg = SettingsLocation::userFolder();
    // A relative one is ignored: settings never land where the program was started.
    qputenv("XDG_CONFIG_HOME", "xdg");
    const QString byRelative = SettingsLocation::userFolder();
    // The environment is restored before the comparisons, since a failing one returns at once and
    // would pass the changed variables on to later tests.
    qputenv("HOME", savedHome);
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", savedXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");

    QCOMPARE(byDefault, dir.filePath(QStringLiteral(".config/kelvo")));
    QCOMPARE(byXdg, dir.filePath(QStringLiteral("xdg/kelvo")));
    QCOMPARE(byRelative, byDefault);
}

void tst_Options::specialFilesGiveNoSettings_data()
{
    QTest::addColumn<QString>("kind");
    // Opening a pipe for reading normally blocks until something opens it for writing, so a plain
    // open would hang here.
    QTest::newRow("a pipe, which would wait for a writer") << "fifo";
    QTest::newRow("a link to an endless device") << "zero";
    QTest::newRow("200 MB") << "huge";
}

void tst_Options::specialFilesGiveNoSettings()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("options.xml"));
    const QByteArray encoded = QFile::encodeName(path);
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(encoded.constData(), 0600), 0);
    } else if (kind == "zero") {
        // Creates a symbolic link at the options path. Reading /dev/zero has no end, so reading to
        // the end would not finish.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file begins with a readable language. Since the test expects none, reading just the
        // start and stopping there would fail as well; such a file has to be refused as a whole.
        file.write("<options><Language>GER</Language>");
        QVERIFY(file.resize(200 * 1024 * 1024)); // sparse: nothing to write
    }
    // Each returns at once with nothing read, and writing still replaces what is there.
    const OptionValues read = OptionsFile(path).read();
    QVERIFY(!read.language && !read.state && !read.recentFolders);
    QVERIFY(OptionsFile(path).write(sampleData()));
    QCOMPARE(OptionsFile(path).readLanguage(), QStringLiteral("GER"));
}

void tst_Options::anyFolderNameSurvives_data()
{
    QTest::addColumn<QString>("folder");
    // XML 1.0 does not allow this character in a document, not even escaped, so the name needs an
    // encoding of its own.
    QTest::newRow("a control character") << QStringLiteral("/media/card\x01one");
    QTest::newRow("a carriage return") << QStringLiteral("/media/card\rtwo");
    // An XML parser turns a bare carriage return, and one followed by a line feed, into a single
    // line feed; written as they are, these names would come back changed.
    QTest::newRow("a Windows line end") << QStringLiteral("/media/a\r\nb");
    QTest::newRow("escape and bell") << QStringLiteral("/tmp/\x1b[31m\x07");
    // As plain text this would count as blank, and blank elements read as absent.
    QTest::newRow("only spaces") << QStringLiteral("   ");
    QTest::newRow("tab and line feed as they are") << QStringLiteral("/media/a\tb\nc");
}

void tst_Options::anyFolderNameSurvives()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("options.xml"));
    OptionsData data = sampleData();
    data.preDir = folder;
    // The folder stands between two ordinary ones, so a name that breaks the reading would also
    // cost the entry after it.
    data.recentFolders = QStringList { QStringLiteral("/first"), folder, QStringLiteral("/last") };
    data.reopenLastFolder = false;
    data.detailSort = QStringLiteral("date descending");
    QVERIFY(OptionsFile(path).write(data));
    // The name comes back exactly, and nothing after it is lost.
    const OptionValues read = OptionsFile(path).read();
    QCOMPARE(read.preDir.value_or(QString()), folder);
    QCOMPARE(read.recentFolders.value_or(QStringList()), data.recentFolders);
    // Compared as an optional: a stored false must not be confused with a missing value.
    QCOMPARE(read.reopenLastFolder, std::optional<bool>(false));
    QCOMPARE(read.detailSort.value_or(QString()), data.detailSort);
    QCOMPARE(read.language.value_or(QString()), data.language);
}

void tst_Options::languageCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("chosen"); // the code written back after choosing that index
    // The indexes are those of the language box in the settings dialog, with English at 0 and
    // Deutsch at 1.
    QTest::newRow("German") << "GER" << 1 << "GER";
    QTest::newRow("English") << "EN" << 0 << "EN";
    // Only the exact code is German; anything else shows English and is saved as "EN".
    QTest::newRow("lower case") << "ger" << 0 << "EN";
    QTest::newRow("Chinese report fonts") << "CH" << 0 << "EN";
    QTest::newRow("missing") << "" << 0 << "EN";
}

// Going to an index and back need not return the same code: "CH" gives 0, and 0 gives "EN".
void tst_Options::languageCodes()
{
    QFETCH(QString, code);
    QFETCH(int, index);
    QFETCH(QString, chosen);
    QCOMPARE(LanguageCode::dialogIndex(code), index);
    QCOMPARE(LanguageCode::ofDialogIndex(index), chosen);
    QCOMPARE(LanguageCode::isGerman(code), index == 1);
}

// Needs no GUI application, since nothing here shows a window. The functions defined below still
// belong to the run, as the class above declares them as slots.
QTEST_GUILESS_MAIN(tst_Options)
void tst_Options::detailSortTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column"); // 0: no sort
    QTest::addColumn<bool>("descending");

    QTest::newRow("name, from A") << "name ascending" << 1 << false;
    QTest::newRow("date, newest first") << "date descending" << 2 << true;
    QTest::newRow("size, smallest first") << "size ascending" << 3 << false;
    QTest::newRow("spaces around are forgiven") << "  size   descending " << 3 << true;
    // Picture is column 0, the same number the table uses for no sort, so its name is not
    // accepted.
    QTest::newRow("the picture column sorts nothing") << "picture ascending" << 0 << false;
    QTest::newRow("no direction") << "name" << 0 << false;
    QTest::newRow("another direction") << "name upwards" << 0 << false;
    QTest::newRow("upper case is another word") << "Name ascending" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
}

void tst_Options::detailSortTexts()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(bool, descending);
    const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    const auto parsed = DetailSort::parse(text);
    // Every row with a column above 0 has to parse, and the rows with 0 must give no value.
    QCOMPARE(parsed.has_value(), column > 0);
    // The picture column, or none: nothing to keep.
    QVERIFY(DetailSort::text(0, order).isEmpty());
    // Only columns 1 to 3 have a text; 0 and 4 lie just outside that range on either side.
    QVERIFY(DetailSort::text(4, order).isEmpty());
    // For a text that is not accepted there is nothing to compare, and the row ends here as
    // passed.
    if (!parsed)
        return;
    QCOMPARE(parsed->column, column);
    QCOMPARE(parsed->order, order);
    // Written back as the same words.
    QCOMPARE(DetailSort::text(column, order), text.simplified());
}

#include "tst_options.moc"
