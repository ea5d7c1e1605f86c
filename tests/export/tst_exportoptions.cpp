/*
 * Checks, inside the test process, how command lines become options or errors, how shot paths
 * become output names, and how the worker count and the runtime folder are chosen. Most tests are
 * tables: a slot ending in _data fills rows, and Qt Test runs the slot of the same name once per
 * row. The picture module has to load first, because the command-line tests resolve colour names
 * through it. Some tests change state of the whole process, such as the default locale or the
 * allowed processors, so where they put it back matters to the tests that follow.
 */
#include "exportoptions.h"
#include "exportpictures.h"
#include "outputnaming.h"
#include "picturemodule.h"
#include "runtimefolder.h"
#include "shotexporter.h"

#include <QtTest>

#include <sched.h>
#include <sys/stat.h>

// The command line and the output names: what the user asks for, and where files may go.
class tst_ExportOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void moduleServesItsOwnBuildOnly_data();
    void moduleServesItsOwnBuildOnly();
    void acceptedCommandLines_data();
    void acceptedCommandLines();
    void pictureOptions_data();
    void pictureOptions();
    void usageErrors_data();
    void usageErrors();
    void helpExplainsEverything();
    void namesBelowTheFolder_data();
    void namesBelowTheFolder();
    void unsafeNamesAreRefused_data();
    void unsafeNamesAreRefused();
    void threadsFollowTheAllowedProcessors();
    void runtimeFolderIsPrivate_data();
    void runtimeFolderIsPrivate();

private:
    // The command line read as kelvo-export reads it: colour names by the real picture module.
    ExportCommandLine::Result parse(const QStringList& arguments);

    // QTEST_GUILESS_MAIN creates the QCoreApplication before the test object, so
    // applicationDirPath() is already usable in this initialiser.
    PictureModule m_module { QCoreApplication::applicationDirPath() };
    // Borrowed from m_module and not deleted here. Null until initTestCase() has run.
    const ExportPictures* m_pictures = nullptr;
};

// Qt Test runs this before the other tests and skips them when it fails, which is why parse() can
// use m_pictures without a null check.
void tst_ExportOptions::initTestCase()
{
    QString error;
    m_pictures = m_module.pictures(&error);
    QVERIFY2(m_pictures, qPrintable(error));
}

// A module must match the caller's build string exactly. The "later revision" row appends "0" to
// the module's own string, so a comparison that looked only at the beginning would accept it and
// fail here. The "none" row reaches the entry point as an empty C string, not as a null pointer,
// because constData() of a null QByteArray points to a terminating zero.
void tst_ExportOptions::moduleServesItsOwnBuildOnly_data()
{
    QTest::addColumn<QByteArray>("build");
    QTest::addColumn<bool>("served");
    const QByteArray own = ExportPictures::build();
    QTest::newRow("its own") << own << true;
    QTest::newRow("an earlier version") << QByteArray("1.02/1") << false;
    QTest::newRow("a later revision") << QByteArray(own + "0") << false;
    QTest::newRow("none") << QByteArray() << false;
}

// Calls the library's entry point directly, so that build strings other than the test's own can be
// passed. The QLibrary going out of scope does not unload the module, so m_pictures stays valid
// for the later tests.
void tst_ExportOptions::moduleServesItsOwnBuildOnly()
{
    QFETCH(QByteArray, build);
    QFETCH(bool, served);
    QLibrary library(m_module.path());
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    const auto entry
        = reinterpret_cast<ExportPictures::Entry>(library.resolve(ExportPictures::entryName));
    // resolve() returns null for a missing symbol, so this has to come before the call.
    QVERIFY(entry);
    QCOMPARE(entry(build.constData()) != nullptr, served);
}

// Reads a command line in two steps: ExportCommandLine::parse() first, then the colour name
// through the picture module. A colour that cannot be read turns Run into UsageError with its text
// in result.error, so the tests see one result whichever step refused.
ExportCommandLine::Result tst_ExportOptions::parse(const QStringList& arguments)
{
    ExportCommandLine::Result result = ExportCommandLine::parse(arguments);
    // The colour is read only after a successful first step. A request for help or an earlier
    // usage error passes through unchanged, with its own message.
    if (result.action == ExportCommandLine::Action::Run
        && !ExportCommandLine::readColour(
            &result.options, &result.error, [this](const QString& text, QRgb* colour) {
                return m_pictures->readColour(text, colour);
            }))
        result.action = ExportCommandLine::Action::UsageError;
    return result;
}

void tst_ExportOptions::acceptedCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // inputs|out|csv png json|unit|decimals|scale|jobs|force

    // Read as: input card, output folder out, CSV only (100), the shot's own unit, one decimal,
    // scale 1, no -j and no --force. A jobs value of 0 can stand for "not given" because the
    // command line refuses -j 0.
    QTest::newRow("defaults") << QStringList { "--csv", "card", "-o", "out" }
                              << "card|out|100|shot|1|1|0|0";
    // Options and paths may be mixed, the paths keep their order, and a lower-case unit is
    // accepted: "f" gives F.
    QTest::newRow("everything") << QStringList { "--csv", "--png", "--json", "--unit", "f",
        "--decimals", "3", "--scale", "4", "--force", "-j", "2", "a.bmp", "b", "--output", "x" }
                                << "a.bmp,b|x|111|F|3|4|2|1";
    QTest::newRow("celsius, equals signs") << QStringList { "--png", "--unit=C", "--decimals=0",
        "--output=o", "c" } << "c|o|010|C|0|1|0|0";
    // The largest accepted values. One more of either, 13 decimals or scale 17, is refused in
    // usageErrors_data().
    QTest::newRow("limits") << QStringList { "--json", "--decimals", "12", "--scale", "16", "c",
        "-o", "o" } << "c|o|001|shot|12|16|0|0";
}

// Packs the options into one string in the column order of the table, so a single comparison
// covers them and a failure shows them side by side.
void tst_ExportOptions::acceptedCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    arguments.prepend("kelvo-export");
    const ExportCommandLine::Result result = parse(arguments);
    QCOMPARE(int(result.action), int(ExportCommandLine::Action::Run));
    const ExportOptions& o = result.options;
    const char* unit = o.unit == ExportOptions::Unit::ShotUnit
        ? "shot"
        : (o.unit == ExportOptions::Unit::Celsius ? "C" : "F");
    // The three output kinds run together as digits, so CSV and JSON without PNG would read 101.
    // QString::arg() takes %10 as marker ten, not as marker one followed by a zero.
    const QString actual = QString("%1|%2|%3%4%5|%6|%7|%8|%9|%10")
                               .arg(o.inputs.join(','), o.outputDir)
                               .arg(int(o.csv))
                               .arg(int(o.png))
                               .arg(int(o.json))
                               .arg(unit)
                               .arg(o.decimals)
                               .arg(o.scale)
                               .arg(o.jobs)
                               .arg(int(o.force));
    QCOMPARE(actual, expected);
}

void tst_ExportOptions::pictureOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // palette|isotherm mode|low|high|colour

    // What remains when nothing is asked for: an empty palette name, which stands for the camera's
    // own palette, isotherm mode 0, and opaque magenta as the isotherm colour.
    QTest::newRow("no picture options") << QStringList {} << "|0|0|0|ffff00ff";
    QTest::newRow("palette name in any case")
        << QStringList { "--palette", "WhiteHot" } << "whitehot|0|0|0|ffff00ff";
    QTest::newRow("the camera's palette is the default")
        << QStringList { "--palette=CAMERA" } << "|0|0|0|ffff00ff";
    // A range with one limit stores it as both low and high. The modes are numbered 1 for above, 2
    // for below and 3 for between.
    QTest::newRow("above") << QStringList { "--isotherm", "above:36.6" } << "|1|36.6|36.6|ffff00ff";
    QTest::newRow("below zero, mode in capitals")
        << QStringList { "--isotherm=Below:-5" } << "|2|-5|-5|ffff00ff";
    // The limits stay in the order typed, here low 30 and high 20.5. The parser does not sort
    // them, so code that uses the range has to accept either order.
    QTest::newRow("between in either order, named colour") << QStringList { "--palette", "rainbow",
        "--isotherm", "between:30:20.5", "--isotherm-colour", "lime" }
                                                           << "rainbow|3|30|20.5|ff00ff00";
    QTest::newRow("American spelling, with an equals sign")
        << QStringList { "--isotherm", "above:1", "--isotherm-color=lime" } << "|1|1|1|ff00ff00";
    // The digits may be in either case, and the stored colour gains an alpha of ff in front:
    // #1a2B3c becomes ff1a2b3c.
    QTest::newRow("colour as #RRGGBB")
        << QStringList { "--isotherm", "between:-1:1", "--isotherm-colour", "#1a2B3c" }
        << "|3|-1|1|ff1a2b3c";
}

void tst_ExportOptions::pictureOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // The user's locale does not change how a command line reads: a dot before decimals.
    const QLocale before;
    // German writes a decimal comma and uses the dot to group digits, so a parser that followed
    // the default locale would not read "36.6" as intended.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const ExportCommandLine::Result result
        = parse(QStringList { "kelvo-export", "--png", "c", "-o", "o" } + arguments);
    // Put back before the first comparison: a failing QCOMPARE returns from the function at once
    // and would leave the German locale to the tests that follow.
    QLocale::setDefault(before);
    QCOMPARE(int(result.action), int(ExportCommandLine::Action::Run));
    const ExportOptions& o = result.options;
    // arg() formats numbers in the C locale unless the marker is written %L, so 36.6 prints with a
    // dot. The colour is printed in base 16 as alpha, red, green, blue.
    QCOMPARE(QString("%1|%2|%3|%4|%5")
                 .arg(o.palette)
                 .arg(int(o.isothermMode))
                 .arg(o.isothermLow)
                 .arg(o.isothermHigh)
                 .arg(o.isothermColour, 0, 16),
        expected);
}

// The second column is a fragment that the message must contain, not the whole message. It ties a
// row to its reason, so a command line refused for something else does not pass unnoticed.
void tst_ExportOptions::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("nothing") << QStringList {} << "no shot file or folder";
    QTest::newRow("no output folder") << QStringList { "--csv", "card" } << "no output folder";
    QTest::newRow("no output kind") << QStringList { "card", "-o", "out" } << "nothing to write";
    QTest::newRow("unknown option")
        << QStringList { "--csv", "--colour", "card", "-o", "o" } << "colour";
    QTest::newRow("bad unit") << QStringList { "--csv", "--unit", "K", "c", "-o", "o" } << "--unit";
    QTest::newRow("decimals too many")
        << QStringList { "--csv", "--decimals", "13", "c", "-o", "o" } << "--decimals";
    QTest::newRow("decimals negative")
        << QStringList { "--csv", "--decimals", "-1", "c", "-o", "o" } << "--decimals";
    QTest::newRow("decimals not a number")
        << QStringList { "--csv", "--decimals", "two", "c", "-o", "o" } << "--decimals";
    QTest::newRow("scale zero") << QStringList { "--png", "--scale", "0", "c", "-o", "o" }
                                << "--scale";
    QTest::newRow("scale too large")
        << QStringList { "--png", "--scale", "17", "c", "-o", "o" } << "--scale";
    QTest::newRow("jobs zero") << QStringList { "--png", "-j", "0", "c", "-o", "o" } << "--jobs";
    QTest::newRow("option without value") << QStringList { "--csv", "c", "-o" } << "-o";
    // The short and long spellings count as one option, and a repeat is an error instead of the
    // last value winning.
    QTest::newRow("two output folders") << QStringList { "--csv", "c", "-o", "a", "--output", "b" }
                                        << "-o/--output is given more than once";
    QTest::newRow("two units") << QStringList { "--csv", "--unit", "C", "--unit=F", "c", "-o", "o" }
                               << "--unit is given more than once";

    // A command line that is valid by itself, as the first row of pictureOptions_data() shows, so
    // whatever is added to it causes the error.
    const auto png = [](const QStringList& more) {
        return QStringList { "--png", "c", "-o", "o" } + more;
    };
    QTest::newRow("unknown palette, the names listed")
        << png({ "--palette", "ironbow" })
        << "--palette must be one of camera, whitehot, blackhot, rainbow, highcontrast, "
           "not \"ironbow\"";
    QTest::newRow("palette without a picture")
        << QStringList { "--csv", "--palette", "rainbow", "c", "-o", "o" } << "needs --png";
    QTest::newRow("isotherm without a picture")
        << QStringList { "--json", "--isotherm", "above:3", "c", "-o", "o" } << "needs --png";
    QTest::newRow("two palettes") << png({ "--palette", "rainbow", "--palette", "blackhot" })
                                  << "--palette is given more than once";
    // Missing, extra and malformed limits share one message. "nan" and "inf" need their own rows
    // because Qt's number parsing accepts both, so a successful conversion alone does not prove a
    // usable temperature. "above:36,6" shows that a decimal comma is refused.
    for (const char* range : { "above", "above:", "above:warm", "above:nan", "above:inf",
             "above:36,6", "above:1:2", "between:1", "between:1:x", "sideways:3", "" }) {
        QTest::newRow(qPrintable(QString("isotherm \"%1\"").arg(range)))
            << png({ "--isotherm", range }) << "--isotherm must be above:T, below:T or between:";
    }
    // "red" is a valid colour, so the refusal can only come from the missing --isotherm.
    QTest::newRow("colour without an isotherm")
        << png({ "--isotherm-colour", "red" }) << "--isotherm-colour needs --isotherm";
    QTest::newRow("unknown colour")
        << png({ "--isotherm", "above:3", "--isotherm-colour", "reddish" })
        << "--isotherm-colour must be #RRGGBB";
    // After "--" an argument is a path even if it looks like an option. Were "--x-color" still
    // read as one, the complaint would be about an unknown option and not about the missing
    // isotherm.
    QTest::newRow("a path after -- keeps its spelling")
        << png({ "--isotherm-color", "red", "--", "--x-color" }) << "needs --isotherm";

    // "-" is standard output for --summary alone.
    QTest::newRow("standard input as a path")
        << QStringList { "--csv", "-", "-o", "o" } << "not read from standard input";
    QTest::newRow("output folder -")
        << QStringList { "--csv", "c", "-o", "-" } << "-o cannot be \"-\": only --summary";
    QTest::newRow("report to standard output")
        << QStringList { "--report=-", "c" } << "--report cannot be \"-\"";
}

void tst_ExportOptions::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    arguments.prepend("kelvo-export");
    const ExportCommandLine::Result result = parse(arguments);
    QCOMPARE(int(result.action), int(ExportCommandLine::Action::UsageError));
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
}

// Calls ExportCommandLine::parse() directly, since a request for help never reaches the colour
// step. The text must fit a terminal of 80 columns and mention the listed options and sections; a
// failure prints the offending line or the part that is absent.
void tst_ExportOptions::helpExplainsEverything()
{
    QCOMPARE(int(ExportCommandLine::parse({ "kelvo-export", "--help" }).action),
        int(ExportCommandLine::Action::ShowHelp));
    // Help wins over a command line that is otherwise wrong.
    QCOMPARE(int(ExportCommandLine::parse({ "kelvo-export", "--scale", "0", "-h" }).action),
        int(ExportCommandLine::Action::ShowHelp));
    const QString help = ExportCommandLine::helpText();
    const QStringList lines = help.split('\n');
    for (const QString& line : lines)
        QVERIFY2(
            line.size() <= 80, qPrintable(QString("%1 columns: %2").arg(line.size()).arg(line)));
    QVERIFY2(lines.first() == "Usage: kelvo-export [options] PATH...", qPrintable(lines.first()));
    for (const char* part : { "--csv", "--png", "--json", "--unit", "--decimals", "--scale",
             "--force", "--jobs", "--palette <NAME>", "highcontrast", "--isotherm <RANGE>",
             "between:T1:T2", "--isotherm-colour <COLOUR>", "--isotherm-color", "--output",
             "Naming:", "Exit codes:", "Examples:", "  2  the command line is wrong" })
        QVERIFY2(help.contains(part), part);
}

// An empty expected name means that the path is refused, which is how nameOf() reports one that
// could lead outside the output folder.
void tst_ExportOptions::namesBelowTheFolder_data()
{
    QTest::addColumn<QString>("below");
    QTest::addColumn<QString>("name");

    QTest::newRow("top level") << "IR_0001.bmp"
                               << "IR_0001";
    QTest::newRow("sub-folders") << "DCIM/100/IR_0001.BMP"
                                 << "DCIM/100/IR_0001";
    // Only the last suffix is dropped, so the other dots in the folder and the name survive.
    QTest::newRow("dots in folder and name") << "v1.2/a.b.bmp"
                                             << "v1.2/a.b";
    QTest::newRow("no suffix") << "x/y"
                               << "x/y";
    QTest::newRow("climbs out") << "../etc/a.bmp"
                                << "";
    QTest::newRow("absolute") << "/etc/a.bmp"
                              << "";
    QTest::newRow("nothing") << ""
                             << "";
    // Without its suffix ".bmp" this leaves "..", the parent folder, so the check has to look at
    // the name after the suffix is gone.
    QTest::newRow("name of dots") << "...bmp"
                                  << "";
}

void tst_ExportOptions::namesBelowTheFolder()
{
    QFETCH(QString, below);
    QFETCH(QString, name);
    QCOMPARE(OutputNaming::nameOf(below), name);
}

void tst_ExportOptions::unsafeNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");

    QTest::newRow("plain") << "DCIM/100/IR_0001" << true;
    // Two dots are refused only as a whole path component. A plain search for ".." would wrongly
    // reject this name.
    QTest::newRow("dots inside a name") << "a..b/c" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("parent component") << "DCIM/../../x" << false;
    QTest::newRow("only parent") << ".." << false;
    QTest::newRow("current component") << "./x" << false;
    QTest::newRow("empty component") << "a//b" << false;
    QTest::newRow("trailing slash") << "a/" << false;
}

void tst_ExportOptions::unsafeNamesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(OutputNaming::isSafe(name), safe);
}

void tst_ExportOptions::threadsFollowTheAllowedProcessors()
{
    // Narrowed to one processor, as taskset or a container does: one worker, however many
    // cores the machine has. Restored afterwards for the rest of the test.
    cpu_set_t before;
    QCOMPARE(sched_getaffinity(0, sizeof before, &before), 0);
    QCOMPARE(defaultThreadCount(), CPU_COUNT(&before));
    // Processor 0 may itself be outside the allowed set, so the first allowed one is looked up.
    // The loop ends because a running thread always has at least one.
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
    // The counts are taken while the process is narrowed but compared only after the old mask is
    // back, since a failing QCOMPARE would return early and leave the later tests on one
    // processor.
    const int narrowed = defaultThreadCount();
    ExportOptions options;
    const int workers = ShotExporter(options).threadCount(1000);
    options.jobs = 3;
    // Three workers are expected although one processor is allowed; with two shots the same
    // request gives min(3, 2) = 2.
    const int asked = ShotExporter(options).threadCount(1000);
    const int fewShots = ShotExporter(options).threadCount(2);
    sched_setaffinity(0, sizeof before, &before);
    QCOMPARE(narrowed, 1);
    QCOMPARE(workers, 1);
    QCOMPARE(asked, 3); // -j wins
    QCOMPARE(fewShots, 2); // never more workers than shots
}

// The words in the first column select the setup branch in runtimeFolderIsPrivate(). A folder with
// wider permissions is taken over and tightened, while a link is refused even though it leads to a
// real folder.
void tst_ExportOptions::runtimeFolderIsPrivate_data()
{
    QTest::addColumn<QString>("before"); // what is at CACHE/kelvo-runtime before
    QTest::addColumn<bool>("used");
    QTest::newRow("nothing yet") << "" << true;
    QTest::newRow("a folder open to all") << "folder 0755" << true;
    QTest::newRow("a link to a folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
}

void tst_ExportOptions::runtimeFolderIsPrivate()
{
    QFETCH(QString, before);
    QFETCH(bool, used);
    QTemporaryDir cache;
    const QString folder = cache.filePath("kelvo-runtime");
    if (before == "folder 0755") {
        QVERIFY(QDir().mkdir(folder));
        // Set explicitly because the mode mkdir() gives depends on the umask, and the row needs a
        // folder that starts out readable by others.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    } else if (before == "link") {
        QVERIFY(QDir().mkdir(cache.filePath("elsewhere")));
        QVERIFY(QFile::link(cache.filePath("elsewhere"), folder));
    } else if (before == "file") {
        QFile file(folder);
        // Opening for writing creates the empty file that stands in the folder's place; it is
        // closed when the block ends.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QByteArray kept = qgetenv("XDG_RUNTIME_DIR");
    // With the variable unset, ensure() has to fall back to the folder below the cache.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString result = RuntimeFolder::ensure(cache.path());
    // Read before the variable is changed again below, to see what ensure() itself exported.
    const QByteArray set = qgetenv("XDG_RUNTIME_DIR");
    // One that is set already is kept as it is.
    qputenv("XDG_RUNTIME_DIR", "/run/user/elsewhere");
    QCOMPARE(RuntimeFolder::ensure(cache.path()), QString("/run/user/elsewhere"));
    qputenv("XDG_RUNTIME_DIR", kept);

    // A refusal gives an empty result and leaves the variable unset, which qgetenv() reports as an
    // empty array.
    QCOMPARE(result, used ? folder : QString());
    QCOMPARE(set, used ? QFile::encodeName(folder) : QByteArray());
    if (used) {
        struct stat status;
        // lstat() does not follow links, so the mode checked belongs to the entry itself and not
        // to something it points to.
        QVERIFY(::lstat(QFile::encodeName(folder).constData(), &status) == 0);
        // The mask keeps the set-user-ID, set-group-ID and sticky bits as well, so the mode must
        // be exactly 0700. The cast gives both sides the same type, which QCOMPARE needs.
        QCOMPARE(status.st_mode & 07777, mode_t(0700));
    }
}

QTEST_GUILESS_MAIN(tst_ExportOptions)
#include "tst_exportoptions.moc"
