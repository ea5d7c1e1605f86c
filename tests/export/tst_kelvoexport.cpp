/*
 * Runs the built kelvo-export as a child process on shot files made with ShotWriter, then compares
 * its exit code, printed text and output files with expectations worked out here. Expected
 * temperatures come from the shotstore plug-in through decode(), and expected texts and corrected
 * readings from small reference functions, so the program is not measured against itself.
 * initTestCase() has to succeed first: it finds the program, loads the plug-in and writes the card
 * of three shots that many tests share. A test typically takes an unused path from freshOutput(),
 * calls run() and reads the results back. Tests that need root, extra tools or favourable timing
 * skip themselves where these are lacking.
 */
#include "annotationstore.h"
#include "ishotstore.h"
#include "privatedatahome.h"
#include "shotwriter.h"
#include "smalldisk.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <utime.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

// The real kelvo-export program on cards written by the shot writer, checked against what the
// real ShotStore plug-in decodes from the same files.
class tst_KelvoExport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() before the other slots and runs the rest in the order declared
    // here. A slot ending in _data is no test of its own: it fills the table of rows for the slot
    // whose name it extends, which then runs once per row.
    void initTestCase();
    void csvHoldsTheDecodedTemperatures_data();
    void csvHoldsTheDecodedTemperatures();
    void pngIsThePicture_data();
    void pngIsThePicture();
    void pngInAPaletteWithAnIsotherm_data();
    void pngInAPaletteWithAnIsotherm();
    void pngOfAnInvertedShotFollowsTemperature();
    void jsonHoldsTheRecord();
    void datesFollowTheSystemZone();
    void brokenCalibrationGivesNonFiniteValues();
    void correctedCsvFollowsTheFormula_data();
    void correctedCsvFollowsTheFormula();
    void keptSurfaceAppliesAndOptionsOverrideIt();
    void singleFileGoesToTheTopOfOutdir();
    void collidingNamesAreReportedAndNotWritten_data();
    void collidingNamesAreReportedAndNotWritten();
    void existingFilesAreKeptWithoutForce();
    void existingFilesWithNonAsciiNamesAreKept();
    void failuresAreReportedAndCounted();
    void unwritableOutputIsReported();
    void exitCodes_data();
    void exitCodes();
    void manyShotsAcrossBatchesAndThreads();
    void filesGetTheCreationMaskOnEveryThread();
    void secondPassOverALargeCardWritesWhatIsMissing();
    void madeFoldersAreSynced();
    void progressBarOnlyOnATerminal();
    void summaryToStandardOutput();
    void quietPrintsOnlyProblems();
    void reportsWithoutARuntimeFolder();
    void runsWithoutThePlugin();
    void picturesNeedTheirModule_data();
    void picturesNeedTheirModule();
    void onlyPicturesLoadQtGui();
    void aShotGivenTwiceIsExportedOnce();
    void linksAtOutputPaths_data();
    void linksAtOutputPaths();
    void linkedFolderBelowOutdirIsNotWrittenThrough();
    void specialEntriesAreReportedWithoutBlocking();
    void shotsThatChangeBetweenScanAndRead();
    void unreadableFolderIsReported();
    void undecodableNameIsReported();
    void fullDiskKeepsTheEarlierFile();
    void stopSignalsLeaveNoTemporaries_data();
    void stopSignalsLeaveNoTemporaries();
    void staleTemporariesAreRemoved();
    void longestNameIsExported();
    void damagedStoreFileIsNamed();
    void sizeBeyondTwoGibibytesIsTold();

private:
    // exitCode stays -1 when the program could not be started, crashed or had to be killed. No
    // test expects that value, so such a run fails at its first exit code check instead of passing
    // with empty texts.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // With stderrFile set, standard error goes to that file or device and Run::err stays empty. An
    // empty program means m_program; another value runs a copy of it or a wrapper such as strace,
    // which then takes m_program among its arguments. The time limit of 240000 ms is four minutes;
    // tests that offer a pipe lower it.
    Run run(const QStringList& arguments, const QString& stderrFile = QString(),
        const QString& program = QString(), int timeoutMs = 240000);
    ThermalImageData decode(const QString& path);
    // An empty name gives the card's folder itself, with a slash at its end, which is how the
    // tests hand over the whole card.
    QString cardPath(const QString& name) const { return m_dir.filePath("card/" + name); }
    // Gives a path only and makes nothing there, so the program has to create its output folder
    // itself unless the test does so first.
    QString freshOutput();

    // Holds the card, the special cards of single tests and the outputs; the whole tree is deleted
    // with this object.
    QTemporaryDir m_dir;
    QString m_program;
    // Points into the loaded plug-in and is not deleted here. It is set in initTestCase() and used
    // by decode().
    IShotStore* m_store = nullptr;
    // Number of the last path given out; it runs on across tests and data rows, so no two runs
    // share an output folder by accident.
    int m_outputs = 0;
};

namespace {
// printf's exact decimal text, with "nan" and zero written without sign as the CSV does.
QByteArray referenceNumber(double value, int decimals)
{
    // printf would write "-nan" for a NaN whose sign bit is set, as infinity minus infinity gives
    // on x86, so NaN is answered before it gets there.
    if (std::isnan(value))
        return "nan";
    // The largest double has 309 digits before the dot. With a sign, the dot and the four decimals
    // at most asked for in these tests, 512 bytes leave ample room.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    QByteArray text(buffer);
    // The sign goes only when nothing but zeros and the dot follow it: -0.04 at one decimal prints
    // as "-0.0" and becomes "0.0", while -0.2 keeps its minus because of the 2.
    if (text.startsWith('-') && !text.contains("inf")
        && std::all_of(text.begin() + 1, text.end(), [](char c) { return c == '0' || c == '.'; }))
        text.remove(0, 1);
    return text;
}

// Values lie row by row, pixel x,y at index y * width + x. A comma stands between the fields and a
// newline after each row, the last one too, so 320 x 240 values give 319 commas per line and 240
// newlines. The tests compare whole files with this text byte for byte.
QByteArray referenceCsv(const QVector<double>& values, int width, int height, int decimals)
{
    QByteArray csv;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            csv += referenceNumber(values.at(y * width + x), decimals);
            csv += x + 1 < width ? ',' : '\n';
        }
    }
    return csv;
}

// The radiation balance of a camera at emissivity ec assuming trc, re-read at e reflecting tr
// (all Celsius), worked out here in long double apart from the program's own code; NaN where
// the surface has no temperature.
long double correctedReference(
    long double tc, long double ec, long double trc, long double e, long double tr)
{
    // Radiated power goes with the fourth power of the absolute temperature, hence the step to
    // kelvin before the power; the result is turned back to Celsius at the end.
    const auto k4 = [](long double c) { return std::pow(c + 273.15L, 4.0L); };
    // What the camera received, ec * Tc^4 + (1 - ec) * Trc^4, must equal e * T^4 + (1 - e) * Tr^4,
    // solved here for T^4. With e equal to ec and tr equal to trc the reflected parts cancel and
    // tc comes back. At or below zero, the reflected part alone accounts for all that was
    // received, so no temperature fits.
    const long double bracket = (ec * k4(tc) + (1 - ec) * k4(trc) - (1 - e) * k4(tr)) / e;
    return bracket > 0 ? std::pow(bracket, 0.25L) - 273.15L : NAN;
}

// A file that cannot be opened yields a text naming its path. A comparison then fails with the
// path in its message, and two missing files cannot pass as two equal empty ones.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll()
                                          : QByteArray("<missing " + path.toUtf8() + ">");
}

// A missing file or broken JSON gives an empty object, from which toInt() reads 0 and toString()
// an empty text. A check for zero therefore needs a check for some other value of the same file
// beside it.
QJsonObject readJson(const QString& path)
{
    return QJsonDocument::fromJson(readAll(path)).object();
}

// In a row the level grows by 7 per pixel and wraps at 256. As 7 is odd, 256 neighbouring pixels
// take 256 different levels, so each row of 320 holds every level; the isotherm test reads a
// temperature for each level from this shot.
ShotSpec shotA()
{
    ShotSpec spec
        = ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8(x * 7 + y * 3); });
    spec.modelCode = 5;
    // Six different numbers, so swapped coordinates show. The first, 10, comes back in the JSON as
    // x = 309, which is 319 - 10.
    spec.storedMarks = { 10, 20, 30, 40, 50, 60 };
    return spec;
}

// The shot that differs in most respects: shown in Fahrenheit, of the long variant and below
// freezing. The temperatures are tenths of a degree, -10.5 C at level 200 and -25.0 C at level 10,
// so its CSV needs minus signs. In the row y = 0 the level is x modulo 256, so this shot holds
// every level as well.
ShotSpec shotB()
{
    ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8(x ^ y); });
    spec.modelCode = 1;
    spec.unitFlag = 1;
    spec.longVariant = true;
    spec.highTemp = -105;
    spec.lowTemp = -250;
    spec.highLevel = 200;
    spec.lowLevel = 10;
    spec.centerTemp = -187;
    spec.storedMarks = { 100, 160, 5, 7, 120, 300 };
    return spec;
}

// Levels here run from 0 to 250 only, so the shot is unfit for tests that need the temperature of
// each level. Its calibration is 15.0 C at level 3 and 120.0 C at level 250. The emissivity of 87
// hundredths sets it apart in the correction tests, and the centre reading of 253 tenths, 25.3 C,
// is looked for as text in the JSON.
ShotSpec shotC()
{
    ShotSpec spec
        = ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8((x * y) % 251); });
    spec.modelCode = 9;
    spec.highTemp = 1200;
    spec.lowTemp = 150;
    spec.highLevel = 250;
    spec.lowLevel = 3;
    spec.centerTemp = 253;
    spec.emissivity = 87;
    spec.palette = ShotWriter::greyPalette();
    return spec;
}

// The first and third names are equal but for their folder. Exporting the card has to keep the
// folders apart, and giving these two as single files makes their output names collide.
const char* const shotNames[]
    = { "DCIM/100/IR_0001.bmp", "DCIM/100/IR_0002.bmp", "DCIM/101/IR_0001.bmp" };

// The second shot is a copy that kept the camera's modification time: born now, taken then.
const QDateTime copiedShotTaken(QDate(2015, 3, 4), QTime(5, 6, 7));

// The date each shot of the card is to carry: the copied one's time, else the birth of the file
// just written (its modification comes later), or the modification without birth times.
QDateTime takenAt(const QString& path)
{
    if (path.endsWith(shotNames[1]))
        return copiedShotTaken;
    const QFileInfo info(path);
    return info.birthTime().isValid() ? info.birthTime() : info.lastModified();
}
}

void tst_KelvoExport::initTestCase()
{
    // A default locale with a decimal comma for this process, the plug-in included.
    // QString::number() keeps the dot whatever the default locale, which the thresholds typed into
    // the command lines below rely on.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(m_dir.isValid());
    m_program = QCoreApplication::applicationDirPath() + "/kelvo-export";
    QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));

    // The loader is local, but its destructor does not unload the library; without a call to
    // unload() the plug-in stays in memory until the process ends, so m_store remains valid after
    // this function.
    QPluginLoader loader(QCoreApplication::applicationDirPath() + "/Lib/shotstore.so");
    m_store = qobject_cast<IShotStore*>(loader.instance());
    QVERIFY2(m_store, qPrintable(loader.errorString()));

    QVERIFY(ShotWriter::write(cardPath(shotNames[0]), shotA()));
    QVERIFY(ShotWriter::write(cardPath(shotNames[1]), shotB()));
    QVERIFY(ShotWriter::write(cardPath(shotNames[2]), shotC()));
    // Must come after the shot is written, since writing sets the modification time to now.
    // takenAt() expects this time for the second shot.
    QVERIFY(ShotWriter::setFileTime(cardPath(shotNames[1]), copiedShotTaken));
    // A file in the card that is no shot. Runs over the card expect three shots and no failure, so
    // the walk has to pass it over in silence.
    QFile notes(cardPath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a shot\n");
}

tst_KelvoExport::Run tst_KelvoExport::run(
    const QStringList& arguments, const QString& stderrFile, const QString& program, int timeoutMs)
{
    QProcess process;
    // Has to be set before start(). QProcess then captures nothing of standard error, and the text
    // read from it below is empty.
    if (!stderrFile.isEmpty())
        process.setStandardErrorFile(stderrFile);
    process.start(program.isEmpty() ? m_program : program, arguments);
    Run result;
    // Also the watchdog of the tests that offer the program a pipe: it must never wait on one.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        // Reached after a timeout, a failed start or a crash. The second wait collects the killed
        // child, so no process outlives its test, and the default Run with exit code -1 is
        // returned.
        process.kill();
        process.waitForFinished();
        qWarning() << "kelvo-export did not finish:" << process.errorString()
                   << process.readAllStandardError();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// The record the plug-in decodes from path, copied out before a later listing releases it.
ThermalImageData tst_KelvoExport::decode(const QString& path)
{
    // Lists the shot's folder in the plug-in again on each call and looks the file up by its
    // absolute path. If it is not listed or does not load, a warning and a default record are the
    // result, and the caller's comparisons have to catch that.
    const QFileInfo info(path);
    m_store->setFolder(info.absolutePath(), true);
    const QList<IImageFile*> files = m_store->files();
    for (IImageFile* file : files) {
        if (file->fileInfo().absoluteFilePath() == info.absoluteFilePath() && file->load())
            return *file->data();
    }
    qWarning() << "cannot decode" << path;
    return ThermalImageData();
}

QString tst_KelvoExport::freshOutput()
{
    // The counter is raised before use, so the first path ends in "out1".
    return m_dir.filePath(QString("out%1").arg(++m_outputs));
}

void tst_KelvoExport::csvHoldsTheDecodedTemperatures_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("unit"); // -1 the shot's own, 0 Celsius, 1 Fahrenheit
    QTest::addColumn<int>("decimals");

    // Without --unit the second shot is expected in Fahrenheit and the other two in Celsius, so
    // this row fails if one unit is taken for the whole card.
    QTest::newRow("shot's own unit, one decimal") << QStringList {} << -1 << 1;
    QTest::newRow("Celsius, two decimals")
        << QStringList { "--unit", "C", "--decimals", "2" } << 0 << 2;
    QTest::newRow("Fahrenheit, no decimals")
        << QStringList { "--unit", "F", "--decimals", "0" } << 1 << 0;
    // The unit letter is in lower case here, which has to work like the capital one.
    QTest::newRow("Fahrenheit, four decimals")
        << QStringList { "--unit", "f", "--decimals", "4" } << 1 << 4;
}

void tst_KelvoExport::csvHoldsTheDecodedTemperatures()
{
    QFETCH(QStringList, options);
    QFETCH(int, unit);
    QFETCH(int, decimals);
    const QString out = freshOutput();
    // The whole card goes in with one run, so the three CSV files also show whether a shot's
    // values end up under another's name.
    const Run result
        = run(QStringList { "--csv" } + options + QStringList { cardPath(""), "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("3 shots: 3 files written, 0 skipped, 0 failed"),
        qPrintable(result.out));

    for (const char* name : shotNames) {
        const ThermalImageData data = decode(cardPath(name));
        // The option wins over the shot's own flag; with -1 the flag decides.
        const bool fahrenheit = unit == 1 || (unit == -1 && data.unitFlag != 0);
        const QByteArray expected = referenceCsv(
            fahrenheit ? data.tempsF : data.tempsC, data.width, data.height, decimals);
        // For a folder given as input, the output repeats the path below it:
        // card/DCIM/100/IR_0001.bmp becomes out/DCIM/100/IR_0001.csv.
        const QString csvPath = out + '/' + QString(name).replace(".bmp", ".csv");
        const QByteArray csv = readAll(csvPath);
        // Lines and columns are counted before the content is compared, so a wrong shape is told
        // as a number and not only as two unequal texts of 76800 values.
        QCOMPARE(csv.count('\n'), 240);
        QCOMPARE(csv.left(csv.indexOf('\n')).count(',') + 1, 320);
        QVERIFY2(csv == expected, qPrintable(csvPath + ": " + csv.left(120)));
    }
}

void tst_KelvoExport::pngIsThePicture_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("camera size") << 1;
    QTest::newRow("three times") << 3;
}

void tst_KelvoExport::pngIsThePicture()
{
    // Each camera pixel has to become a plain block of scale x scale pixels, without smoothing. At
    // scale 3 the picture is 960 x 720, and integer division maps columns 0 to 2 back to camera
    // column 0 and column 959 to 319.
    QFETCH(int, scale);
    const QString out = freshOutput();
    const Run result = run({ "--png", "--scale", QString::number(scale), cardPath(""), "-o", out });
    QCOMPARE(result.exitCode, 0);
    for (const char* name : shotNames) {
        const ThermalImageData data = decode(cardPath(name));
        const QImage image(out + '/' + QString(name).replace(".bmp", ".png"));
        QCOMPARE(image.size(), QSize(320 * scale, 240 * scale));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb expected = data.pixels.at((y / scale) * 320 + x / scale).rgb();
                if (image.pixel(x, y) != expected)
                    QFAIL(qPrintable(QString("%1: pixel %2,%3 is %4, expected %5")
                                         .arg(name)
                                         .arg(x)
                                         .arg(y)
                                         .arg(image.pixel(x, y), 0, 16)
                                         .arg(expected, 0, 16)));
            }
        }
    }
}

void tst_KelvoExport::pngInAPaletteWithAnIsotherm_data()
{
    // The isotherm's thresholds are given as a level's temperature (from the decoded pixels),
    // between two levels' temperatures, or beyond the shot's levels (a level below 0 or above
    // 255, on the calibration line), where nothing or everything is inside.
    QTest::addColumn<QString>("shot");
    QTest::addColumn<QString>("palette"); // as typed; empty for none
    QTest::addColumn<QString>("unit"); // C, F or empty for the shot's own
    QTest::addColumn<QString>("mode"); // empty for no isotherm
    QTest::addColumn<double>("firstLevel"); // a threshold as a level, 60.3 is 0.3 above 60
    QTest::addColumn<double>("secondLevel");
    QTest::addColumn<QString>("colour"); // as typed; empty for the default
    QTest::addColumn<QRgb>("isothermRgb");
    QTest::addColumn<QString>("painted"); // none, some or all of the pixels

    const QRgb magenta = qRgb(255, 0, 255); // the default colour
    // No mode means no isotherm, so the two levels and the colour are not used. The odd capitals
    // of the palette's name check that case is ignored.
    QTest::newRow("white hot") << shotNames[0] << "WhiteHot"
                               << ""
                               << "" << 0.0 << 0.0 << "" << magenta << "none";
    QTest::newRow("black hot, above a level, Celsius")
        << shotNames[0] << "blackhot"
        << "C"
        << "above" << 150.0 << 0.0 << "" << magenta << "some";
    // The threshold lies 0.3 of a step above level 60, so level 60 must be painted and 61 must
    // not. A program that rounds the threshold to a level and excludes that level would fail.
    QTest::newRow("rainbow, below between two levels, Fahrenheit")
        << shotNames[0] << "rainbow"
        << "F"
        << "below" << 60.3 << 0.0 << "#1a2b3c" << qRgb(0x1a, 0x2b, 0x3c) << "some";
    // The higher threshold comes first and the lower one lies between levels 89 and 90, so levels
    // 90 to 200 are inside. No unit is given, so the thresholds are meant in Fahrenheit, this
    // shot's own unit.
    QTest::newRow("camera palette, between reversed, the shot's own Fahrenheit")
        << shotNames[1] << ""
        << ""
        << "between" << 200.0 << 89.8 << "lime" << qRgb(0, 255, 0) << "some";
    // The default colour is no palette colour: rainbow's green middle is not counted as inside.
    QTest::newRow("rainbow, above a level, the default colour")
        << shotNames[0] << "rainbow"
        << "C"
        << "above" << 200.0 << 0.0 << "" << magenta << "some";
    // A threshold beyond the hottest level once took that level's pixels.
    QTest::newRow("black hot, above beyond the hottest level, Celsius")
        << shotNames[1] << "blackhot"
        << "C"
        << "above" << 400.0 << 0.0 << "" << magenta << "none";
    // The threshold lies 45 steps above level 255, so the whole picture takes the isotherm's
    // colour.
    QTest::newRow("white hot, below beyond the hottest level")
        << shotNames[0] << "whitehot"
        << ""
        << "below" << 300.0 << 0.0 << "" << magenta << "all";
    // Both thresholds lie below level 0. Drawing them in to the nearest level would wrongly paint
    // the pixels of level 0.
    QTest::newRow("camera palette, between below the coldest level")
        << shotNames[0] << ""
        << "C"
        << "between" << -40.0 << -2.0 << "" << magenta << "none";
}

void tst_KelvoExport::pngInAPaletteWithAnIsotherm()
{
    QFETCH(QString, shot);
    QFETCH(QString, palette);
    QFETCH(QString, unit);
    QFETCH(QString, mode);
    QFETCH(double, firstLevel);
    QFETCH(double, secondLevel);
    QFETCH(QString, colour);
    QFETCH(QRgb, isothermRgb);
    QFETCH(QString, painted);

    const ThermalImageData data = decode(cardPath(shot));
    const bool fahrenheit = unit == "F" || (unit.isEmpty() && data.unitFlag != 0);
    // The thresholds and the pixels must be compared in one unit, the one the program takes for
    // the numbers typed.
    const QVector<double>& temps = fahrenheit ? data.tempsF : data.tempsC;
    // Each level's temperature as decoded; shots A and B hold every level.
    QVector<double> levelTemp(256, qQNaN());
    // The cast makes the index 0 to 255 even where the stored bytes are signed, when level 200
    // would read as -56. Pixels of one level share one temperature, so it does not matter which of
    // them writes the entry last.
    for (int i = 0; i < data.levels.size(); ++i)
        levelTemp[quint8(data.levels.at(i))] = temps.at(i);
    // The calibration is a straight line, so levels beyond 0..255 lie on it too.
    const auto typed = [&levelTemp](double level) {
        // Level 400 becomes the temperature of 255 plus 145 steps, and level -40 that of 0 minus
        // 40 steps. One step is the difference between the two top levels.
        if (level < 0 || level > 255) {
            const int end = level < 0 ? 0 : 255;
            const double step = levelTemp.at(255) - levelTemp.at(254);
            return levelTemp.at(end) + (level - end) * step;
        }
        // For a whole level, above equals the level's own temperature and the result is exactly
        // the decoded number, so the comparisons with "or equal" below include that level. It also
        // keeps level 255 from reading an entry 256. For 60.3 the result is the temperature of 60
        // plus 0.3 of the way to 61.
        const int below = int(level);
        const double above = level > below ? levelTemp.at(below + 1) : levelTemp.at(below);
        return levelTemp.at(below) + (level - below) * (above - levelTemp.at(below));
    };
    // A pixel is inside by its own temperature against the threshold as given.
    const double first = typed(firstLevel);
    // Worked out in each mode but used only in "between", where the smaller value becomes the
    // lower limit whichever was typed first.
    const double second = typed(secondLevel);
    const double low = std::min(first, second);
    const double high = std::max(first, second);
    // The limits themselves are inside. With no mode the last line is false for each pixel, so the
    // palette shows everywhere.
    const auto inside = [&](double t) {
        if (mode == "above")
            return t >= first;
        if (mode == "below")
            return t <= first;
        return mode == "between" && t >= low && t <= high;
    };
    // The expected colour outside the isotherm. The named palettes depend on the level alone;
    // without a palette the colour is the one the plug-in decoded for that pixel.
    const auto paletteColour = [&](int level, int pixel) {
        if (palette.compare("whitehot", Qt::CaseInsensitive) == 0)
            return qRgb(level, level, level);
        if (palette == "blackhot")
            return qRgb(255 - level, 255 - level, 255 - level);
        // Level 128 gives 240 - 120.47 = 119.53, rounded to hue 120, pure green.
        if (palette == "rainbow") // hue from blue (240 degrees) at level 0 to red at 255
            return QColor::fromHsv(int(std::lround(240.0 - 240.0 * level / 255.0)), 255, 255).rgb();
        return data.pixels.at(pixel).rgb();
    };

    // The output folder must stay the fourth entry, since arguments.at(3) is read back below to
    // find the picture; further options are only appended.
    QStringList arguments { "--png", cardPath(shot), "-o", freshOutput() };
    if (!palette.isEmpty())
        arguments << "--palette" << palette;
    if (!unit.isEmpty())
        arguments << "--unit" << unit;
    if (!mode.isEmpty()) {
        // Seventeen significant digits bring a double back unchanged when it is read again. The
        // program thus compares with the same threshold as inside() does, which matters where the
        // threshold equals a level's temperature to the last bit.
        QString range = mode + ':' + QString::number(typed(firstLevel), 'g', 17);
        if (mode == "between")
            range += ':' + QString::number(typed(secondLevel), 'g', 17);
        arguments << "--isotherm" << range;
    }
    if (!colour.isEmpty())
        arguments << "--isotherm-colour" << colour;
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 0);

    const QImage image(arguments.at(3) + '/' + QFileInfo(shot).completeBaseName() + ".png");
    QCOMPARE(image.size(), QSize(320, 240));
    // One count comes from the temperatures and the other from the colours in the picture. They
    // agree only while no palette colour outside the isotherm equals the isotherm's colour, so a
    // new row needs a colour its palette does not use.
    int expectedCount = 0;
    int paintedCount = 0;
    for (int i = 0; i < data.levels.size(); ++i) {
        const bool in = inside(temps.at(i));
        expectedCount += in;
        const QRgb expected = in ? isothermRgb : paletteColour(quint8(data.levels.at(i)), i);
        const QRgb actual = image.pixel(i % 320, i / 320);
        paintedCount += actual == isothermRgb;
        if (actual != expected)
            QFAIL(qPrintable(QString("pixel %1,%2 of level %3 is %4, expected %5")
                                 .arg(i % 320)
                                 .arg(i / 320)
                                 .arg(quint8(data.levels.at(i)))
                                 .arg(actual, 0, 16)
                                 .arg(expected, 0, 16)));
    }
    QCOMPARE(paintedCount, expectedCount);
    // 76800 is 320 x 240, the whole picture. The check proves that a row tests what it claims: a
    // threshold that missed the shot's levels would otherwise let a row meant for "some" pass with
    // nothing painted.
    const QString share = expectedCount == 0 ? "none" : expectedCount == 76800 ? "all" : "some";
    QCOMPARE(share, painted);
}

void tst_KelvoExport::pngOfAnInvertedShotFollowsTemperature()
{
    // Level 0 the hottest: each palette's hot end goes to the low levels.
    const QString shot = m_dir.filePath("inverted/IR_0001.bmp");
    // The sum x + y runs from 0 to 558 and wraps at 256, so each level occurs.
    QVERIFY(ShotWriter::write(shot,
        ShotWriter::inverted(
            ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8(x + y); }))));
    const ThermalImageData data = decode(shot);
    QCOMPARE(data.levels.size(), 76800);
    // The empty entry stands for the camera's palette, chosen by leaving --palette out.
    for (const QString& palette : { QString("whitehot"), QString() }) {
        const QString out = freshOutput();
        QStringList arguments { "--png", shot, "-o", out };
        if (!palette.isEmpty())
            arguments << "--palette" << palette;
        QCOMPARE(run(arguments).exitCode, 0);
        const QImage image(out + "/IR_0001.png");
        QCOMPARE(image.size(), QSize(320, 240));
        for (int i = 0; i < data.levels.size(); ++i) {
            const int level = quint8(data.levels.at(i));
            // The camera's stored entry 255 - level, which paletteColors (hottest stored entry
            // first) holds at place level.
            const QRgb expected = palette.isEmpty() ? data.paletteColors.at(level).rgb()
                                                    : qRgb(255 - level, 255 - level, 255 - level);
            if (image.pixel(i % 320, i / 320) != expected)
                QFAIL(qPrintable(QString("%1 palette: level %2 is %3, expected %4")
                                     .arg(palette.isEmpty() ? "camera" : palette)
                                     .arg(level)
                                     .arg(image.pixel(i % 320, i / 320), 0, 16)
                                     .arg(expected, 0, 16)));
        }
    }
}

void tst_KelvoExport::jsonHoldsTheRecord()
{
    const QString out = freshOutput();
    // No unit is given, and none is needed: the JSON is expected to hold both scales for each
    // reading and for the statistics, with "unit" naming only the shot's own.
    const Run result = run({ "--json", cardPath(""), "-o", out });
    QCOMPARE(result.exitCode, 0);

    for (const char* name : shotNames) {
        const ThermalImageData data = decode(cardPath(name));
        const QFileInfo info(cardPath(name));
        const QJsonObject json = readJson(out + '/' + QString(name).replace(".bmp", ".json"));
        // For a shot found in a folder, the path below that folder with forward slashes, not the
        // bare file name.
        QCOMPARE(json.value("file").toString(), QString(name));
        QCOMPARE(json.value("fileSize").toInt(), int(info.size()));
        // The JSON date has whole seconds, so the milliseconds are taken off the expected time.
        // QDateTime compares instants, so the offset in which the date is written does not matter
        // here; datesFollowTheSystemZone() checks that.
        const QDateTime created = takenAt(info.filePath());
        QCOMPARE(QDateTime::fromString(json.value("date").toString(), Qt::ISODate),
            created.addMSecs(-created.time().msec()));
        QCOMPARE(json.value("modelCode").toInt(), data.modelCode);
        QCOMPARE(json.value("width").toInt(), data.width);
        QCOMPARE(json.value("height").toInt(), data.height);
        // The record holds hundredths, 87 for 0.87.
        QCOMPARE(json.value("emissivity").toDouble(), data.emissivity / 100.0);
        QCOMPARE(json.value("unit").toString(), data.unitFlag ? "F" : "C");
        // The record's readings are tenths of a degree Celsius, also for the shot shown in
        // Fahrenheit. Its centre reading -187 is -18.7 C and -1.66 F.
        const qint16 readings[] = { data.centerTemp, data.highTemp, data.lowTemp };
        const char* keys[] = { "centerTemperature", "highTemperature", "lowTemperature" };
        for (int i = 0; i < 3; ++i) {
            const QJsonObject reading = json.value(keys[i]).toObject();
            QCOMPARE(reading.value("celsius").toDouble(), readings[i] / 10.0);
            QVERIFY(qAbs(reading.value("fahrenheit").toDouble() - (readings[i] / 10.0 * 1.8 + 32))
                < 1e-9);
        }
        const QJsonArray marks = json.value("markedPoints").toArray();
        QCOMPARE(marks.size(), 3);
        // The plug-in's record has the coordinates in six separate fields; the two arrays put them
        // in the order of the JSON's list.
        const int xs[] = { data.mark1X, data.mark2X, data.mark3X };
        const int ys[] = { data.mark1Y, data.mark2Y, data.mark3Y };
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(marks.at(i).toObject().value("x").toInt(), xs[i]);
            QCOMPARE(marks.at(i).toObject().value("y").toInt(), ys[i]);
        }

        const QJsonObject statistics = json.value("statistics").toObject();
        // Checked first, because a missing object would read as 0 and satisfy the next line.
        QCOMPARE(statistics.value("pixels").toInt(), 76800);
        QCOMPARE(statistics.value("nonFinitePixels").toInt(), 0);
        for (const char* unit : { "celsius", "fahrenheit" }) {
            const QVector<double>& temps
                = QByteArray(unit) == "celsius" ? data.tempsC : data.tempsF;
            // The sum runs in pixel order in plain doubles. QCOMPARE allows doubles a tiny
            // relative difference, so the program may add up in another way without failing.
            double sum = 0;
            for (double t : temps)
                sum += t;
            const QJsonObject stats = statistics.value(unit).toObject();
            QCOMPARE(
                stats.value("minimum").toDouble(), *std::min_element(temps.begin(), temps.end()));
            QCOMPARE(
                stats.value("maximum").toDouble(), *std::max_element(temps.begin(), temps.end()));
            QCOMPARE(stats.value("mean").toDouble(), sum / temps.size());
        }
    }
    // Readings in tenths of a degree are written as the decimals they are.
    const QByteArray text = readAll(out + "/DCIM/101/IR_0001.json");
    // Looked for in the raw text because parsing hides the difference: 25.300000000000001 reads
    // back as the same double as 25.3. The comma and the newline pin down where each number ends.
    // The values are the third shot's centre reading, 25.3 * 1.8 + 32 = 77.54.
    QVERIFY2(text.contains("\"celsius\": 25.3,") && text.contains("\"fahrenheit\": 77.54\n"),
        text.constData());
    // Model names follow the camera's codes.
    QCOMPARE(readJson(out + "/DCIM/100/IR_0001.json").value("model").toString(), "KX-14");
    QCOMPARE(readJson(out + "/DCIM/100/IR_0002.json").value("model").toString(), "KX-11");
    QCOMPARE(readJson(out + "/DCIM/101/IR_0001.json").value("model").toString(), "KX-15");
    // Picture coordinates of the marked points, as the decoder turns them.
    QCOMPARE(readJson(out + "/DCIM/100/IR_0001.json")
                 .value("markedPoints")
                 .toArray()
                 .at(0)
                 .toObject()
                 .value("x")
                 .toInt(),
        309);
}

void tst_KelvoExport::datesFollowTheSystemZone()
{
    // With TZ unset the dates are in the system's zone, /etc/localtime: a private mount
    // namespace lends the program one that is not UTC.
    const QString zone = "/usr/share/zoneinfo/Europe/Berlin";
    // A bind mount in a new mount namespace needs root, and unshare makes the namespace.
    if (::geteuid() != 0 || QStandardPaths::findExecutable("unshare").isEmpty())
        QSKIP("lending the program a system zone needs root and unshare");
    if (!QFileInfo::exists(zone))
        QSKIP("no zone data (tzdata)");
    const QString out = freshOutput();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TZ would take precedence over /etc/localtime and make the mount below pointless.
    environment.remove("TZ");
    process.setProcessEnvironment(environment);
    // sh receives the zone file as $0 and the program with its arguments as "$@". exec puts the
    // program in the shell's place, so the exit code read below is the program's own. Private
    // propagation keeps the mount from showing in the system's other namespaces, and it vanishes
    // with the process.
    process.start("unshare",
        { "--mount", "--propagation", "private", "sh", "-c",
            "mount --bind \"$0\" /etc/localtime && exec \"$@\"", zone, m_program, "--json", "-q",
            "-j4", cardPath(""), "-o", out });
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    const QTimeZone berlin("Europe/Berlin");
    QVERIFY(berlin.isValid());
    for (const char* name : shotNames) {
        const QFileInfo info(cardPath(name));
        // The offset is taken for the shot's own moment, not for today: the copied shot of 4 March
        // falls in winter time, +01:00, while the two just written follow the date of the test
        // run. Hence both offsets are allowed below.
        const QDateTime created = takenAt(info.filePath());
        const QString expected
            = created.toOffsetFromUtc(berlin.offsetFromUtc(created)).toString(Qt::ISODate);
        QVERIFY(expected.endsWith("+01:00") || expected.endsWith("+02:00"));
        const QString json = QString(name).replace(".bmp", ".json");
        QCOMPARE(readJson(out + '/' + json).value("date").toString(), expected);
    }
}

void tst_KelvoExport::brokenCalibrationGivesNonFiniteValues()
{
    // Equal calibration levels: the calibration line divides by zero, so no temperature is a
    // number (infinity minus infinity).
    ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int x, int) { return quint8(x % 3 + 99); });
    // With both calibration levels at 100, the pixels' levels 99, 100 and 101 lie below, on and
    // above the point where the division fails.
    spec.highLevel = spec.lowLevel = 100;
    const QString shot = m_dir.filePath("flat/IR_0009.bmp");
    QVERIFY(ShotWriter::write(shot, spec));
    const QString out = freshOutput();
    const Run result = run({ "--csv", "--json", "--unit", "C", shot, "-o", out });
    QCOMPARE(result.exitCode, 0);
    // Such values are written as "nan" and the run still succeeds. This differs from a corrected
    // shot, where a pixel without a temperature leaves its field empty.
    QVERIFY(readAll(out + "/IR_0009.csv").startsWith("nan,nan,nan,nan,"));
    const QJsonObject statistics = readJson(out + "/IR_0009.json").value("statistics").toObject();
    QCOMPARE(statistics.value("nonFinitePixels").toInt(), 76800);
    // JSON has no NaN, so the mean has to be null. A missing key would be undefined, for which
    // isNull() is false, so the key must be there.
    QVERIFY(statistics.value("celsius").toObject().value("mean").isNull());

    // No temperature lies in any isotherm: the picture is refused rather than written without.
    const Run isotherm = run({ "--png", "--isotherm", "above:0", shot, "-o", out });
    QCOMPARE(isotherm.exitCode, 1);
    QVERIFY2(isotherm.err.contains("no isotherm: the shot's calibration gives no temperatures"),
        qPrintable(isotherm.err));
    QVERIFY(!QFile::exists(out + "/IR_0009.png"));
}

void tst_KelvoExport::correctedCsvFollowsTheFormula_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("emissivity"); // NaN: the shot's own
    QTest::addColumn<double>("reflectedC");
    QTest::addColumn<double>("cameraReflectedC");
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<bool>("someWithoutTemperature");
    // Only the emissivity is given, so both surroundings are expected at 20 C, the value used
    // where the options name none.
    QTest::newRow("emissivity alone") << QStringList { "--emissivity", "0.8", "--unit", "C" } << 0.8
                                      << 20.0 << 20.0 << false << false;
    // 104 carries no letter, so --unit F decides its scale: (104 - 32) / 1.8 = 40 C.
    QTest::newRow("reflected in Fahrenheit by --unit")
        << QStringList { "--emissivity", "0.5", "--reflected", "104", "--unit", "F" } << 0.5 << 40.0
        << 20.0 << true << false;
    // The letter at the number sets its scale. The value also begins with a minus sign and must
    // not be taken for an option.
    QTest::newRow("reflected with its own unit, camera's assumption")
        << QStringList { "--reflected", "-10C", "--camera-reflected", "25C" } << qQNaN() << -10.0
        << 25.0 << false << false;
    // The surroundings at 120 C with 0.7 reflected account for more than a cold pixel sent: in
    // this shot the bracket of correctedReference() becomes positive only from about 93.7 C. The
    // shot reaches 120 C, so some pixels keep a temperature and the others get none.
    QTest::newRow("hot surroundings leave cold pixels without temperature")
        << QStringList { "--emissivity", "0.3", "--reflected", "120", "--unit", "C" } << 0.3
        << 120.0 << 20.0 << false << true;
}

void tst_KelvoExport::correctedCsvFollowsTheFormula()
{
    QFETCH(QStringList, options);
    QFETCH(double, emissivity);
    QFETCH(double, reflectedC);
    QFETCH(double, cameraReflectedC);
    QFETCH(bool, fahrenheit);
    QFETCH(bool, someWithoutTemperature);
    const QString out = freshOutput();
    const QString shot = cardPath(shotNames[2]); // stored at emissivity 0.87, 1.5 to 120 C
    const Run result = run(QStringList { "--csv", "--json", "--decimals", "4" } + options
        + QStringList { shot, "-o", out });
    QCOMPARE(result.exitCode, 0);

    const ThermalImageData data = decode(shot);
    const long double ec = data.emissivity / 100.0L;
    // The plug-in's record holds the uncorrected temperatures, read at ec. Without --emissivity
    // the reading stays at ec and only the surroundings change.
    const long double e = std::isnan(emissivity) ? ec : emissivity;
    const QList<QByteArray> lines = readAll(out + "/IR_0001.csv").split('\n');
    // The text ends in a newline, so split() gives one empty part after the last row: 241 parts
    // for 240 rows.
    QCOMPARE(lines.size(), data.height + 1);
    int without = 0;
    for (int y = 0; y < data.height; ++y) {
        const QList<QByteArray> fields = lines.at(y).split(',');
        QCOMPARE(fields.size(), data.width);
        for (int x = 0; x < data.width; ++x) {
            long double t = correctedReference(
                data.tempsC.at(y * data.width + x), ec, cameraReflectedC, e, reflectedC);
            const QByteArray& field = fields.at(x);
            // No temperature means an empty field between the commas, so the columns stay in
            // place; the count is compared with the JSON's at the end.
            if (std::isnan(double(t))) {
                QVERIFY2(field.isEmpty(), field.constData());
                ++without;
                continue;
            }
            // The correction works on Celsius; Fahrenheit is only a conversion of its result.
            if (fahrenheit)
                t = t * 9 / 5 + 32;
            bool ok = false;
            const double written = field.toDouble(&ok);
            // Four decimals are off by at most half of 0.0001, that is 0.00005. The extra 1e-9
            // covers the difference between the program's arithmetic and the long double used
            // here.
            QVERIFY2(ok && std::fabs(double(written - t)) <= 0.00005 + 1e-9,
                qPrintable(QString("%1,%2: %3, not %4")
                               .arg(x)
                               .arg(y)
                               .arg(QString(field))
                               .arg(double(t), 0, 'f', 6)));
        }
    }
    // Makes sure the row meets the case it is named for, and that the other rows meet none.
    QCOMPARE(without > 0, someWithoutTemperature);

    // The JSON records the reading and leaves the pixels without temperature out.
    const QJsonObject json = readJson(out + "/IR_0001.json");
    const QJsonObject correction = json.value("correction").toObject();
    QCOMPARE(correction.value("emissivity").toDouble(), double(e));
    QCOMPARE(correction.value("cameraEmissivity").toDouble(), 0.87);
    QCOMPARE(correction.value("reflected").toObject().value("celsius").toDouble(), reflectedC);
    QCOMPARE(correction.value("cameraReflected").toObject().value("celsius").toDouble(),
        cameraReflectedC);
    const QJsonObject statistics = json.value("statistics").toObject();
    // The pixels with empty fields are counted apart from those that are not finite, which must be
    // none here.
    QCOMPARE(statistics.value("noTemperaturePixels").toInt(), without);
    QCOMPARE(statistics.value("nonFinitePixels").toInt(), 0);
}

void tst_KelvoExport::keptSurfaceAppliesAndOptionsOverrideIt()
{
    // What Kelvo keeps for shot A (stored at 0.95): read at 0.80 in 30 C surroundings, one
    // rectangle of its own at 0.50.
    const QString shot = cardPath(shotNames[0]);
    const QByteArray bytes = readAll(shot);
    // The rectangle comes first, so index 0 in setShapeSurface() is the rectangle; the dot has no
    // surface of its own and is to be read as the shot's.
    ShotAnnotations kept;
    kept.surface = kelvo::Surface { 0.80, 30.0 };
    kept.shapes.append({ ShapeKind::Rectangle, QPoint(0, 0), QPoint(9, 9), 0, "S1" });
    kept.shapes.append({ ShapeKind::Dot, QPoint(5, 5), QPoint(), 0, "S2" });
    kept.setShapeSurface(0, kelvo::Surface { 0.50, 30.0 });
    // The key is made from the shot's bytes, not its path, so other copies of shot A have the same
    // key. The child process inherits this process's environment and has to find the entry by
    // reading the shot.
    const AnnotationStore store;
    QString error;
    QVERIFY2(
        store.save(AnnotationStore::keyOf(bytes), kept, "IR_0001.bmp", &error), qPrintable(error));
    const ThermalImageData data = decode(shot);

    // Exports shot A with the given options and returns the exit code, the first CSV field, which
    // is pixel 0,0, and the JSON. Celsius and six decimals are fixed so that the number can be
    // held against correctedReference().
    const auto firstValue = [&](const QStringList& options) {
        const QString out = freshOutput();
        const Run result = run(QStringList { "--csv", "--json", "--unit", "C", "--decimals", "6" }
            + options + QStringList { shot, "-o", out });
        const QJsonObject json = readJson(out + "/IR_0001.json");
        return std::make_tuple(
            result.exitCode, readAll(out + "/IR_0001.csv").split(',').first().toDouble(), json);
    };
    // The decoded temperature as the camera gave it. The plug-in's record does not include the
    // kept surface, so the correction is applied here from emissivity 0.95 and surroundings of 20
    // C.
    const long double stored = data.tempsC.at(0);
    const auto [code, keptValue, json] = firstValue({});
    QCOMPARE(code, 0);
    QVERIFY(std::fabs(keptValue - double(correctedReference(stored, 0.95L, 20, 0.80L, 30))) < 1e-5);
    QCOMPARE(json.value("correction").toObject().value("emissivity").toDouble(), 0.80);
    // Each shape is measured as its own surface, else as the shot's.
    const QJsonArray shapes = json.value("annotations").toObject().value("shapes").toArray();
    QCOMPARE(shapes.size(), 2);
    // A dot covers the single pixel 5,5, so its highest temperature is that pixel's value,
    // corrected at 0.80 and not at the rectangle's 0.50.
    const double dot = data.tempsC.at(5 * data.width + 5);
    QVERIFY(std::fabs(shapes.at(1).toObject().value("celsius").toObject().value("high").toDouble()
                - double(correctedReference(dot, 0.95L, 20, 0.80L, 30)))
        < 1e-9);
    QCOMPARE(
        shapes.at(0).toObject().value("surface").toObject().value("emissivity").toDouble(), 0.50);

    // The option replaces only the emissivity; the kept surroundings of 30 C still count, as the
    // expected value shows.
    const auto [overridden, value, ignored] = firstValue({ "--emissivity", "0.6" });
    Q_UNUSED(ignored)
    QCOMPARE(overridden, 0);
    QVERIFY(std::fabs(value - double(correctedReference(stored, 0.95L, 20, 0.60L, 30))) < 1e-5);
    // Must go: the next tests export shot A again and compare it with the uncorrected
    // temperatures.
    QVERIFY(QFile::remove(store.pathOf(AnnotationStore::keyOf(bytes))));
}

void tst_KelvoExport::singleFileGoesToTheTopOfOutdir()
{
    const QString out = freshOutput();
    const Run result = run({ "--csv", "--json", cardPath(shotNames[1]), "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY(QFileInfo::exists(out + "/IR_0002.csv"));
    // A shot given by itself is recorded by its bare name, and no DCIM folder appears: the two
    // files are the only entries in the output folder.
    QCOMPARE(readJson(out + "/IR_0002.json").value("file").toString(), "IR_0002.bmp");
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

void tst_KelvoExport::collidingNamesAreReportedAndNotWritten_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QString>("collidingOutput");
    QTest::addColumn<int>("shots");

    const QString a = m_dir.filePath("card/DCIM/100/IR_0001.bmp");
    const QString b = m_dir.filePath("card/DCIM/101/IR_0001.bmp");
    const QString other = m_dir.filePath("card/DCIM/100/IR_0002.bmp");
    // Both files are given by themselves, so both would be written as IR_0001.csv at the top of
    // the output folder.
    QTest::newRow("same name in two folders, given as files")
        << QStringList { a, b } << QStringList { a, b } << "IR_0001.csv" << 2;
    // A shot between the two in the arguments: the check must not rely on the colliding shots
    // standing next to each other. That third shot is still exported.
    QTest::newRow("same name, given apart")
        << QStringList { a, other, b } << QStringList { a, b } << "IR_0001.csv" << 3;
    // Both suffixes are replaced by .csv, so the names differ going in and are equal coming out.
    // The third shot counted is Other.bmp.
    QTest::newRow("suffixes that differ in case")
        << QStringList { m_dir.filePath("cased") } << QStringList { "x/Shot.bmp", "x/Shot.BMP" }
        << "x/Shot.csv" << 3;
    // Folders whose names tie with the two files' without regard to case may stand between
    // them in the walk, whatever the listing's order.
    QTest::newRow("suffixes that differ in case, folders between")
        << QStringList { m_dir.filePath("tied") }
        << QStringList { "tied/Shot.bmp", "tied/Shot.BMP" } << "Shot.csv" << 6;
}

void tst_KelvoExport::collidingNamesAreReportedAndNotWritten()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, reported);
    QFETCH(QString, collidingOutput);
    QFETCH(int, shots);
    // Written again for each row with the same content. Names that differ only in case need a file
    // system that tells them apart.
    QVERIFY(ShotWriter::write(m_dir.filePath("cased/x/Shot.bmp"), shotA()));
    QVERIFY(ShotWriter::write(m_dir.filePath("cased/x/Shot.BMP"), shotB()));
    QVERIFY(ShotWriter::write(m_dir.filePath("cased/x/Other.bmp"), shotC()));
    QVERIFY(ShotWriter::write(m_dir.filePath("tied/Shot.bmp"), shotA()));
    QVERIFY(ShotWriter::write(m_dir.filePath("tied/Shot.BMP"), shotB()));
    // Folders that look like shots by name, each holding one real shot: with the two files above
    // that makes the six shots of the last row.
    for (const char* folder : { "Shot.Bmp", "Shot.bMp", "Shot.bmP", "SHOT.BMP" })
        QVERIFY(ShotWriter::write(m_dir.filePath(QString("tied/%1/IR.bmp").arg(folder)), shotC()));

    const QString out = freshOutput();
    const Run result = run(QStringList { "--csv" } + inputs + QStringList { "-o", out });
    QCOMPARE(result.exitCode, 1);
    for (const QString& path : reported)
        QVERIFY2(result.err.contains(path + ": its output name"), qPrintable(result.err));
    // Both shots of a collision count as failed and neither is written, so the result does not
    // depend on which was found first.
    QVERIFY2(result.out.contains(" 2 failed"), qPrintable(result.out));
    QVERIFY2(result.out.startsWith(QString("%1 shots:").arg(shots)), qPrintable(result.out));
    QVERIFY(!QFileInfo::exists(out + '/' + collidingOutput));
}

// Names outside ASCII take the encoding's way through the walk and the check for outputs.
void tst_KelvoExport::existingFilesWithNonAsciiNamesAreKept()
{
    // The first run makes the files, and the second must recognise them by the same encoded names
    // and skip both. The suffix in capitals checks that .BMP is taken as a shot and replaced like
    // .bmp.
    const QString card = m_dir.filePath("umlauts");
    QVERIFY(ShotWriter::write(card + "/Wärme/Bild_ä.BMP", shotB()));
    QVERIFY(ShotWriter::write(card + "/Wärme/Bild_b.bmp", shotC()));
    const QString out = freshOutput();
    Run result = run({ "--json", card, "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("2 files written, 0 skipped"), qPrintable(result.out));
    QVERIFY(QFileInfo::exists(out + "/Wärme/Bild_ä.json"));

    result = run({ "--json", card, "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("0 files written, 2 skipped"), qPrintable(result.out));
}

void tst_KelvoExport::existingFilesAreKeptWithoutForce()
{
    const QString out = freshOutput();
    // Put where the first shot's CSV belongs, with a content no export writes, so an overwritten
    // file is noticed.
    const QString kept = out + "/DCIM/100/IR_0001.csv";
    QVERIFY(QDir().mkpath(QFileInfo(kept).path()));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("my own notes\n");
    file.close();

    // Three shots with two outputs each make six files, of which one is there already: five
    // written, one skipped. A skipped file is no failure, so the exit code stays 0, and the same
    // shot's JSON is still written.
    Run result = run({ "--csv", "--json", cardPath(""), "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("5 files written, 1 skipped, 0 failed"), qPrintable(result.out));
    QCOMPARE(readAll(kept), QByteArray("my own notes\n"));
    QVERIFY(QFileInfo::exists(out + "/DCIM/100/IR_0001.json"));

    // A second run finds everything there.
    result = run({ "--csv", "--json", cardPath(""), "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("0 files written, 6 skipped"), qPrintable(result.out));

    result = run({ "--csv", "--force", cardPath(""), "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("3 files written, 0 skipped"), qPrintable(result.out));
    const ThermalImageData data = decode(cardPath(shotNames[0]));
    // After --force the notes are gone and the file is a full export with the default of one
    // decimal.
    QCOMPARE(readAll(kept), referenceCsv(data.tempsC, 320, 240, 1));
}

void tst_KelvoExport::failuresAreReportedAndCounted()
{
    const QString card = m_dir.filePath("mixed");
    QVERIFY(ShotWriter::write(card + "/good.bmp", shotA()));
    // The third argument sets the file's length: here far too short, below one byte more than the
    // 230995 the program names as a shot's size.
    QVERIFY(ShotWriter::write(card + "/short.bmp", shotA(), 1000));
    QVERIFY(ShotWriter::write(card + "/sub/long.bmp", shotA(), 230996));
    // A header whose picture would need more bytes than the file has.
    QByteArray bytes = ShotWriter::build(shotA());
    // The width in a BMP header is a little-endian number from byte 18 on: 0xe8, 0x03 is 0x03e8 =
    // 1000. The file keeps a shot's length, so only the check of the picture's size can refuse it.
    bytes[18] = char(0xe8);
    bytes[19] = char(0x03); // width 1000
    QFile oversized(card + "/sub/oversized.bmp");
    QVERIFY(oversized.open(QIODevice::WriteOnly));
    oversized.write(bytes);
    oversized.close();
    // Inside the folder this file is passed over because of its name; given by itself in the
    // arguments below, it is reported.
    QVERIFY(ShotWriter::write(card + "/note.txt", shotA()));

    const QString out = freshOutput();
    const QString missing = m_dir.filePath("no/such/card");
    const Run result
        = run({ "--csv", "--png", "--json", card, missing, card + "/note.txt", "-o", out });
    QCOMPARE(result.exitCode, 1);
    const QStringList expectedLines = {
        "kelvo-export: " + card + "/short.bmp: not a shot: 1000 bytes, a shot has 230995 or 231013",
        "kelvo-export: " + card + "/sub/long.bmp: not a shot: 230996 bytes",
        "kelvo-export: " + card
            + "/sub/oversized.bmp: not a shot: its picture size 1000 x 240 does not fit the file",
        "kelvo-export: " + missing + ": no such file or folder",
        "kelvo-export: " + card + "/note.txt: not a shot: the name does not end in .bmp",
    };
    for (const QString& line : expectedLines)
        QVERIFY2(result.err.contains(line), qPrintable(result.err));
    // The four shots are the files ending in .bmp, and only good.bmp gives its three outputs. The
    // five failures are the three damaged shots, the missing path and note.txt, so failures also
    // count inputs that are not among the shots.
    QVERIFY2(result.out.contains("4 shots: 3 files written, 0 skipped, 5 failed"),
        qPrintable(result.out));
    QCOMPARE(
        QDir(out).entryList(QDir::Files), QStringList({ "good.csv", "good.json", "good.png" }));
    // Both shots in sub fail, so no folder is made for them: folders come with the first file to
    // be written.
    QVERIFY(!QFileInfo::exists(out + "/sub"));
}

void tst_KelvoExport::unwritableOutputIsReported()
{
    // The output folder DCIM is a file, so nothing below it can be made.
    QString out = freshOutput();
    QVERIFY(QDir().mkpath(out));
    QFile blocker(out + "/DCIM");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Run result = run({ "--csv", cardPath(""), "-o", out });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(cardPath(shotNames[0]) + ": cannot create the folder"),
        qPrintable(result.err));
    QVERIFY2(result.out.contains("3 failed"), qPrintable(result.out));

    // An output name taken by a folder is not replaced, even with --force.
    out = freshOutput();
    QVERIFY(QDir().mkpath(out + "/DCIM/101/IR_0001.csv"));
    // The two other shots are still written. The CSV this makes for the first shot serves below as
    // a plain file standing in the way of an output folder.
    result = run({ "--csv", "--force", cardPath(""), "-o", out });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("IR_0001.csv is a folder and cannot be replaced"),
        qPrintable(result.err));
    QVERIFY2(result.out.contains("2 files written, 0 skipped, 1 failed"), qPrintable(result.out));

    // The output folder itself cannot be made.
    result = run({ "--csv", cardPath(""), "-o", out + "/DCIM/100/IR_0001.csv/x" });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("cannot create the output folder"), qPrintable(result.err));
}

// Pins down the three exit codes: 0 when nothing failed, also if no shot was found, 1 when an
// input could not be exported, and 2 for a command line that is refused. "@card" and "@out" are
// replaced in exitCodes(), since each row needs an output path of its own.
void tst_KelvoExport::exitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");

    QTest::newRow("help") << QStringList { "--help" } << 0 << "Exit codes:";
    QTest::newRow("version") << QStringList { "--version" } << 0 << "kelvo-export 1.03";
    QTest::newRow("all exported") << QStringList { "--json", "@card", "-o", "@out" } << 0
                                  << "3 shots: 3 files written";
    QTest::newRow("empty folder") << QStringList { "--json", "@card/DCIM/102", "-o", "@out" } << 0
                                  << "no shots found";
    QTest::newRow("missing input")
        << QStringList { "--json", "@card/none", "-o", "@out" } << 1 << "no such file or folder";
    QTest::newRow("no arguments") << QStringList {} << 2 << "Try 'kelvo-export --help'";
    QTest::newRow("no output folder")
        << QStringList { "--csv", "@card" } << 2 << "no output folder given";
    QTest::newRow("bad unit") << QStringList { "--csv", "--unit", "K", "@card", "-o", "@out" } << 2
                              << "--unit must be C or F";
    // --isotherm-colour exists, but the bare --colour does not and must not be taken as short for
    // it.
    QTest::newRow("unknown option") << QStringList { "--csv", "--colour", "@card", "-o", "@out" }
                                    << 2 << "Unknown option 'colour'";
    QTest::newRow("unknown palette")
        << QStringList { "--png", "--palette", "sepia", "@card", "-o", "@out" } << 2
        << "--palette must be one of camera, whitehot, blackhot, rainbow, highcontrast";
    QTest::newRow("emissivity zero") << QStringList { "--csv", "--emissivity", "0", "@card", "-o",
        "@out" } << 2 << "--emissivity must be a number from 0.01 to 1.00, not \"0\"";
    QTest::newRow("emissivity above one") << QStringList { "--csv", "--emissivity", "1.01", "@card",
        "-o", "@out" } << 2 << "--emissivity must be a number";
    // The decimal separator is a dot whatever the locale; "0,8" must be refused and not read as 0.
    QTest::newRow("emissivity with a decimal comma") << QStringList { "--csv", "--emissivity",
        "0,8", "@card", "-o", "@out" } << 2 << "--emissivity must be a number";
    QTest::newRow("reflected below absolute zero")
        << QStringList { "--csv", "--reflected", "-300C", "@card", "-o", "@out" } << 2
        << "--reflected must be a temperature at or above absolute zero";
    // Absolute zero is -459.67 F, so -460 is just too low. Read as Celsius it would be refused as
    // well, but for another limit.
    QTest::newRow("reflected below absolute zero in Fahrenheit") << QStringList { "--csv", "--unit",
        "F", "--reflected", "-460", "@card", "-o", "@out" } << 2 << "--reflected must be";
    // A bare 40 could be meant in either scale, and the shots of one card may differ in theirs.
    // Without --unit or a letter at the number it is refused.
    QTest::newRow("reflected without a unit") << QStringList { "--csv", "--reflected", "40",
        "@card", "-o", "@out" } << 2 << "--reflected must be";
    QTest::newRow("camera reflected not a number") << QStringList { "--csv", "--camera-reflected",
        "warm", "@card", "-o", "@out" } << 2 << "--camera-reflected must be";
    QTest::newRow("two output folders") << QStringList { "--csv", "@card", "-o", "@out", "-o",
        "@out/x" } << 2 << "-o/--output is given more than once";
}

void tst_KelvoExport::exitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    // The folder stays in the card after this test. It holds no shots, so later runs over the
    // whole card still count three.
    QVERIFY(QDir().mkpath(cardPath("DCIM/102")));
    const QString out = freshOutput();
    for (QString& argument : arguments)
        argument.replace("@card", m_dir.filePath("card")).replace("@out", out);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    // The help goes to one stream and error messages to the other; the table does not say which,
    // so both are searched.
    QVERIFY2((result.out + result.err).contains(output), qPrintable(result.out + result.err));
}

void tst_KelvoExport::manyShotsAcrossBatchesAndThreads()
{
    // More shots than one batch of three workers takes, in two folders, each shot different,
    // so a shot written under another's name or from another's record shows.
    const QString card = m_dir.filePath("many");
    QStringList names;
    for (int i = 0; i < 60; ++i) {
        // The index enters the factor of x, the factor of y and the final exclusive or, and the
        // calibration below changes with it too. Two shots exchanged by the threads would
        // therefore differ in their numbers.
        ShotSpec spec = ShotWriter::makeSpec(
            320, 240, [i](int x, int y) { return quint8((x * (i + 1) + y * (i % 7)) ^ i); });
        spec.modelCode = i % 2 ? 5 : 1;
        spec.highTemp = qint16(300 + i);
        // Every third shot goes to folder B and the rest to A, so neighbours in one folder do not
        // have consecutive numbers.
        const QString name
            = QString("%1/IR_%2.bmp").arg(i % 3 ? "A" : "B").arg(i, 4, 10, QChar('0'));
        QVERIFY(ShotWriter::write(card + '/' + name, spec));
        names.append(name);
    }
    const QString out = freshOutput();
    const Run result
        = run({ "--csv", "--decimals", "3", "--unit", "C", "-j", "3", card, "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("60 shots: 60 files written"), qPrintable(result.out));
    for (const QString& name : qAsConst(names)) {
        const ThermalImageData data = decode(card + '/' + name);
        const QString csvPath = out + '/' + QString(name).replace(".bmp", ".csv");
        QVERIFY2(readAll(csvPath) == referenceCsv(data.tempsC, 320, 240, 3), qPrintable(csvPath));
    }
}

void tst_KelvoExport::filesGetTheCreationMaskOnEveryThread()
{
    // Many small outputs written at once on eight threads: each file and folder gets what the
    // file-creation mask allows, never more. Names are hard links to one shot, so the card
    // costs nothing to make.
    const QString card = m_dir.filePath("masked");
    QVERIFY(ShotWriter::write(card + "/shot.bmp", shotA()));
    for (int i = 0; i < 800; ++i) {
        const QString name = QString("%1/%2/IR_%3.bmp").arg(card).arg(i % 8).arg(i);
        QVERIFY(QDir().mkpath(QFileInfo(name).path()));
        QCOMPARE(::link(QFile::encodeName(card + "/shot.bmp").constData(),
                     QFile::encodeName(name).constData()),
            0);
    }
    const QString out = freshOutput();
    // The child inherits this process's mask. It is put back before the first check, because a
    // failing check leaves the function at once.
    const mode_t mask = ::umask(022);
    const Run result = run({ "--json", "-j", "8", card, "-o", out });
    ::umask(mask);
    QCOMPARE(result.exitCode, 0);
    int checked = 0;
    // Hidden entries are included, so a temporary file left behind would raise the count checked
    // below.
    QDirIterator everything(
        out, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (everything.hasNext()) {
        const QString path = everything.next();
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        // The bits 022 are write permission for the group and for others, which the mask of the
        // run takes away.
        QVERIFY2((st.st_mode & 022) == 0, qPrintable(path + " can be written by others"));
        ++checked;
    }
    // 800 links and the shot itself give 801 JSON files, and the links' folders 0 to 7 give eight
    // folders.
    QCOMPARE(checked, 801 + 8);
}

void tst_KelvoExport::madeFoldersAreSynced()
{
    // The system calls of a real run: every folder whose names the run changed must be synced,
    // up to the existing folder that received OUTDIR's first new folder.
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        QSKIP("strace is not installed");
    // base exists before the run, while new and out do not, so the run has to make two levels of
    // folders above the ones for the card.
    const QString base = freshOutput();
    QVERIFY(QDir().mkpath(base));
    const QString log = m_dir.filePath("strace.log");
    const QString out = base + "/new/out";
    // -y names each descriptor's file: fsync(4</path/to/folder>).
    const Run result = run({ "-f", "-qq", "-y", "-e", "trace=fsync", "-o", log, m_program, "--csv",
                               "-j4", cardPath(""), "-o", out },
        QString(), strace);
    QCOMPARE(result.exitCode, 0);
    // Takes the path between the angle brackets. With several threads strace may split a call into
    // an unfinished and a resumed line; the first part already holds the path, so it still
    // matches.
    const QRegularExpression synced(R"re(fsync\(\d+<([^>]+)>)re");
    QSet<QString> syncedFolders;
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QRegularExpressionMatch m = synced.match(QString::fromUtf8(line));
        if (m.hasMatch())
            syncedFolders.insert(m.captured(1));
    }
    for (const QString& folder :
        { base, base + "/new", out, out + "/DCIM", out + "/DCIM/100", out + "/DCIM/101" })
        QVERIFY2(syncedFolders.contains(folder), qPrintable(folder));
    // base was there already, so no name changed in the folder above it and there is nothing to
    // sync.
    QVERIFY(!syncedFolders.contains(QFileInfo(base).path()));
}

void tst_KelvoExport::secondPassOverALargeCardWritesWhatIsMissing()
{
    // Enough shots for the outputs to be checked in parts on several threads; the parts split
    // folders, and the outputs taken away fall on both sides of each split.
    const QString card = m_dir.filePath("large");
    QVERIFY(ShotWriter::write(card + "/shot.bmp", shotA()));
    // Fifteen hundred links and the shot they lead to make 1501 outputs of one JSON each.
    const int count = 1500;
    for (int i = 0; i < count; ++i) {
        const QString name
            = QString("%1/%2/IR_%3.bmp").arg(card).arg(i % 3).arg(i, 4, 10, QChar('0'));
        QVERIFY(QDir().mkpath(QFileInfo(name).path()));
        QCOMPARE(::link(QFile::encodeName(card + "/shot.bmp").constData(),
                     QFile::encodeName(name).constData()),
            0);
    }
    const QString out = freshOutput();
    Run result = run({ "--json", "-j", "4", card, "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(QString("%1 shots: %1 files written").arg(count + 1)),
        qPrintable(result.out));

    QStringList removed;
    // Taking away every seventh from 0 to 1498 removes 215 files. The second run must write just
    // these 215 and skip the other 1286.
    for (int i = 0; i < count; i += 7) {
        removed << QString("%1/%2/IR_%3.json").arg(out).arg(i % 3).arg(i, 4, 10, QChar('0'));
        QVERIFY(QFile::remove(removed.last()));
    }
    result = run({ "--json", "-j", "4", card, "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(QString("%1 files written, %2 skipped, 0 failed")
                                     .arg(removed.size())
                                     .arg(count + 1 - removed.size())),
        qPrintable(result.out));
    for (const QString& path : qAsConst(removed))
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
}

void tst_KelvoExport::progressBarOnlyOnATerminal()
{
    // A real pseudo-terminal as standard error.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    // The terminal's other end cannot be opened by its name before both calls have succeeded; the
    // child's standard error is opened through that name.
    QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
    const QString terminal = QString::fromLocal8Bit(ptsname(master));
    // Without this, the read in drain() would wait for more text once the terminal is empty. Now
    // it returns an error instead, which ends the loop.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    auto drain = [master] {
        QByteArray text;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master, buffer, sizeof buffer)) > 0)
            text.append(buffer, int(n));
        return text;
    };

    Run result = run({ "--csv", "--force", cardPath(""), "-o", freshOutput() }, terminal);
    QCOMPARE(result.exitCode, 0);
    QByteArray shown = drain();
    QVERIFY2(shown.contains("3/3 [##############################] 100%"), shown.constData());
    QVERIFY2(shown.contains("shots/s"), shown.constData());
    QVERIFY2(shown.endsWith("\r\x1b[K"), shown.constData()); // the bar is gone at the end

    // --quiet takes the bar away even on a terminal; nothing at all may arrive.
    result = run({ "--csv", "--quiet", cardPath(""), "-o", freshOutput() }, terminal);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(drain(), QByteArray());

    // A dumb terminal (or none named) gets the bar drawn with carriage returns and blanks only.
    const QByteArray term = qgetenv("TERM");
    // TERM is changed in this process because the child inherits it, and it is put back after the
    // loop for the tests that follow.
    for (const char* dumb : { "dumb", "" }) {
        qputenv("TERM", dumb);
        result = run({ "--csv", cardPath(""), "-o", freshOutput() }, terminal);
        QCOMPARE(result.exitCode, 0);
        shown = drain();
        QVERIFY2(shown.contains("3/3 [##############################] 100%"), shown.constData());
        QVERIFY2(!shown.contains('\x1b'), shown.constData());
        // Without the escape sequence that clears a line, the bar has to be overwritten with
        // blanks and the cursor returned to the start.
        QVERIFY2(shown.endsWith(' ' + QByteArray("\r")), shown.constData());
    }
    qputenv("TERM", term);
    ::close(master);

    // Not a terminal: no bar in what a script reads.
    result = run({ "--csv", cardPath(""), "-o", freshOutput() });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString());
}

void tst_KelvoExport::summaryToStandardOutput()
{
    // "-" gives the same rows as a file, and the closing line moves to standard error.
    const QString file = freshOutput() + ".csv";
    // No output folder is given: the summary alone needs none.
    QCOMPARE(run({ "--summary", file, cardPath("") }).exitCode, 0);
    const Run result = run({ "--summary", "-", cardPath("") });
    QCOMPARE(result.exitCode, 0);
    // Standard output must hold the rows and nothing else, so that it can be piped on; that is why
    // the closing line is expected on the other stream.
    QCOMPARE(result.out.toUtf8(), readAll(file));
    QVERIFY2(result.err.startsWith("3 shots: 1 file written"), qPrintable(result.err));
    // "-" must not be taken for a file name in the working folder; this is checked again after the
    // refused run.
    QVERIFY(!QFileInfo::exists("-"));

    const Run refused = run({ "--csv", cardPath(""), "-o", "-" });
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(
        refused.err.contains("only --summary writes to standard output"), qPrintable(refused.err));
    QVERIFY(!QFileInfo::exists("-"));
}

void tst_KelvoExport::quietPrintsOnlyProblems()
{
    QVERIFY(QDir().mkpath(cardPath("DCIM/102")));
    // The second input is the empty folder, which without -q would bring the line "no shots
    // found".
    Run result = run({ "-q", "--json", cardPath(""), cardPath("DCIM/102"), "-o", freshOutput() });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out + result.err, QString()); // neither the closing line nor "no shots found"

    result = run({ "--quiet", "--json", cardPath(""), cardPath("none"), "-o", freshOutput() });
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.contains("none: no such file or folder"), qPrintable(result.err));
    // One newline means the missing input's message is the only line; a closing line with the
    // counts would add another.
    QCOMPARE(result.err.count('\n'), 1);
}

void tst_KelvoExport::reportsWithoutARuntimeFolder()
{
    // As under su or cron: no XDG_RUNTIME_DIR. Qt's fallback would be a folder in TMPDIR.
    const QString home = m_dir.filePath("runtime-home");
    const QString temporary = m_dir.filePath("runtime-tmp");
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(temporary));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Besides the runtime folder, the cache folder is unset, so the private folder must end up
    // below HOME, and the platform setting too, so the test's own environment does not choose it
    // for the program.
    environment.remove("XDG_RUNTIME_DIR");
    environment.remove("XDG_CACHE_HOME");
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("HOME", home);
    environment.insert("TMPDIR", temporary);
    process.setProcessEnvironment(environment);
    const QString report = m_dir.filePath("runtime.pdf");
    process.start(m_program, { "--report", report, cardPath(shotNames[0]) });
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(err, QString());
    QVERIFY(QFileInfo(report).size() > 0);
    // An empty TMPDIR shows that no fallback folder was used and no temporary file was left there.
    QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
    // The private folder: the user's alone.
    struct stat status;
    const QByteArray folder = QFile::encodeName(home + "/.cache/kelvo-runtime");
    QVERIFY(::lstat(folder.constData(), &status) == 0);
    QVERIFY(S_ISDIR(status.st_mode));
    // Compared in full, special bits included: 0700 lets only the owner in.
    QCOMPARE(status.st_mode & 07777, mode_t(0700));
}

void tst_KelvoExport::runsWithoutThePlugin()
{
    // The program alone, without the folder Lib beside it: it reads shots itself.
    const QString lonely = m_dir.filePath("lonely/kelvo-export");
    QVERIFY(QDir().mkpath(QFileInfo(lonely).path()));
    // The copy keeps the executable permission, and no Lib folder lies beside it in its new place.
    QVERIFY(QFile::copy(m_program, lonely));
    const QString out = freshOutput();
    const Run result = run({ "--csv", cardPath(""), "-o", out }, QString(), lonely);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("3 shots: 3 files written"), qPrintable(result.out));
}

void tst_KelvoExport::picturesNeedTheirModule_data()
{
    QTest::addColumn<QString>("module"); // what lies beside the program in the module's place
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << QString() << "the picture module is missing";
    QTest::newRow("not a library") << "text"
                                   << "cannot load the picture module";
    // The shot store is a sound library that loads but is not the module wanted, so the program
    // must look further than a successful load.
    QTest::newRow("another library") << "Lib/shotstore.so"
                                     << "not kelvo-export's picture module";
    // Neither may crash (a cut-short library faults when mapped) nor stall the run.
    QTest::newRow("cut short") << "cut"
                               << "cannot load the picture module (PNG pictures and PDF "
                                  "reports need it): the library is cut short";
    QTest::newRow("a pipe") << "fifo"
                            << "cannot load the picture module (PNG pictures and PDF reports "
                               "need it): not a regular file";
}

void tst_KelvoExport::picturesNeedTheirModule()
{
    QFETCH(QString, module);
    QFETCH(QString, reason);
    // A copy of the program with something else, or nothing, in the picture module's place.
    QTemporaryDir folder(m_dir.filePath("alone-XXXXXX"));
    QVERIFY(folder.isValid());
    const QString program = folder.filePath("kelvo-export");
    QVERIFY(QFile::copy(m_program, program));
    const QString modulePath = folder.filePath("kelvo-export-pictures.so");
    if (module == "text") {
        QFile file(modulePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a library\n");
    } else if (module == "cut") {
        // The first half of the real module starts with a valid header, which makes it harder to
        // recognise than a text file.
        const QByteArray whole
            = readAll(QCoreApplication::applicationDirPath() + "/kelvo-export-pictures.so");
        QFile file(modulePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(whole.left(whole.size() / 2));
    } else if (module == "fifo") {
        // A pipe without a writer: simply opening it to read would block, so the program has to
        // look at the file's type first.
        QCOMPARE(::mkfifo(QFile::encodeName(modulePath).constData(), 0700), 0);
    } else if (!module.isEmpty()) {
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + '/' + module, modulePath));
    }

    // Pictures and reports fail at once, naming the module, and write nothing.
    const QString report = folder.filePath("report.pdf");
    // The second entry asks for a CSV as well, which needs no pictures. It must not be written
    // either: the run is refused as a whole before any output.
    for (const QStringList& outputs : { QStringList { "--png" }, QStringList { "--csv", "--pdf" },
             QStringList { "--report", report } }) {
        const QString out = freshOutput();
        const Run result
            = run(outputs + QStringList { cardPath(""), "-o", out }, QString(), program);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(modulePath + ": " + reason), qPrintable(result.err));
        QVERIFY2(
            result.err.contains("PNG pictures and PDF reports need it"), qPrintable(result.err));
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(!QFileInfo::exists(report));
    }
    // The other outputs never need it.
    const QString out = freshOutput();
    const Run result = run(
        { "--csv", "--json", "--summary", folder.filePath("summary.csv"), cardPath(""), "-o", out },
        QString(), program);
    QCOMPARE(result.exitCode, 0);
    // Three CSV files, three JSON files and one summary make seven, whatever lies in the module's
    // place.
    QVERIFY2(result.out.contains("3 shots: 7 files written"), qPrintable(result.out));
    QCOMPARE(result.err, QString());
    QCOMPARE(run({ "--version" }, QString(), program).out, QString("kelvo-export 1.03\n"));
}

void tst_KelvoExport::onlyPicturesLoadQtGui()
{
    // The dynamic loader tells every library it opens; a run without pictures opens no Qt Gui.
    const auto loaded = [this](const QStringList& arguments) {
        // LD_DEBUG=files makes glibc's loader write what it opens to standard error. A run that
        // does not end in time gives an empty log, which fails the check for Qt Core below.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_DEBUG", "files");
        process.setProcessEnvironment(environment);
        process.start(m_program, arguments);
        return process.waitForFinished(60000) ? process.readAllStandardError() : QByteArray();
    };
    const QString out = freshOutput();
    for (const QStringList& arguments : { QStringList { "--version" },
             QStringList { "--csv", "--json", "--summary", out + ".csv", cardPath(""), "-o", out },
             QStringList { "--csv", "--json", cardPath(""), "-o", out } }) {
        const QByteArray log = loaded(arguments);
        // The proof that the log works: without it, the absence of Qt Gui would mean nothing.
        QVERIFY2(log.contains("libQt5Core.so"), log.constData());
        QVERIFY2(!log.contains("libQt5Gui.so"), qPrintable(arguments.join(' ')));
    }
    // The opposite case: a picture does load Qt Gui, so the name searched for above is the right
    // one.
    QVERIFY(loaded({ "--png", cardPath(""), "-o", freshOutput() }).contains("libQt5Gui.so"));
}

void tst_KelvoExport::aShotGivenTwiceIsExportedOnce()
{
    // The same shot inside a folder, by its own name, and through a link beside it.
    const QString card = m_dir.filePath("twice");
    QVERIFY(ShotWriter::write(card + "/IR_0001.bmp", shotA()));
    // On Unix QFile::link() makes a symbolic link, so one shot now has two names in the folder.
    // The second link leads to a shot outside the folder, which is a different one and is exported
    // under the link's name.
    QVERIFY(QFile::link(card + "/IR_0001.bmp", card + "/alias.bmp"));
    QVERIFY(QFile::link(cardPath(shotNames[2]), card + "/other.bmp"));
    const QString out = freshOutput();
    const Run result = run({ "--json", card, card + "/IR_0001.bmp", "-o", out });
    QCOMPARE(result.exitCode, 0);
    // Four ways lead to shots, but only two shots are behind them: IR_0001.bmp is reached as
    // alias.bmp, by its own name in the folder and as an argument.
    QVERIFY2(result.out.contains("2 shots: 2 files written"), qPrintable(result.out));
    // The first name in the listing is kept.
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList({ "alias.json", "other.json" }));
}

void tst_KelvoExport::linksAtOutputPaths_data()
{
    QTest::addColumn<bool>("dangling"); // else the link leads to an existing file
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("summary"); // the link is at --summary's file, else at a CSV's
    QTest::newRow("dangling link, kept") << true << false << false;
    QTest::newRow("dangling link, replaced by --force") << true << true << false;
    QTest::newRow("link to a file, kept") << false << false << false;
    QTest::newRow("link to a file, replaced by --force") << false << true << false;
    QTest::newRow("dangling link at the summary, kept") << true << false << true;
    QTest::newRow("link to a file at the summary, kept") << false << false << true;
}

void tst_KelvoExport::linksAtOutputPaths()
{
    QFETCH(bool, dangling);
    QFETCH(bool, force);
    QFETCH(bool, summary);
    const QString out = freshOutput();
    const QString outside = freshOutput();
    QVERIFY(QDir().mkpath(out) && QDir().mkpath(outside));
    const QString target = outside + "/target.csv";
    if (!dangling) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not yours\n");
    }
    // The link lies just where the run wants to write: at the summary's path, or at the CSV name
    // made from the second shot.
    const QString link = out + (summary ? "/summary.csv" : "/IR_0002.csv");
    QVERIFY(QFile::link(target, link));

    QStringList arguments { cardPath(shotNames[1]), "-o", out };
    arguments = (summary ? QStringList { "--summary", link } : QStringList { "--csv" }) + arguments;
    if (force)
        arguments.prepend("--force");
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    // Skipping and replacing both end with exit code 0. A link counts as an existing file even if
    // it leads nowhere, so without --force it is skipped and not written through.
    QVERIFY2(
        result.out.contains(force ? "1 file written, 0 skipped" : "0 files written, 1 skipped"),
        qPrintable(result.out));
    // Nothing is ever written where the link leads.
    if (dangling)
        QVERIFY(!QFileInfo::exists(target));
    else
        QCOMPARE(readAll(target), QByteArray("not yours\n"));
    const QFileInfo written(link);
    // --force replaces the link itself by a regular file; without it the link is still there.
    QCOMPARE(written.isSymLink(), !force);
    if (force) {
        const ThermalImageData data = decode(cardPath(shotNames[1]));
        QCOMPARE(readAll(link), referenceCsv(data.tempsF, 320, 240, 1));
    }
    // Counts the folder the link leads to: empty for a dangling link, else only the file put there
    // before. Hidden files are included, so a temporary made beside the target would show.
    QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::Hidden).size(), dangling ? 0 : 1);
}

void tst_KelvoExport::linkedFolderBelowOutdirIsNotWrittenThrough()
{
    const QString out = freshOutput();
    const QString outside = freshOutput();
    // The folder 100 exists behind the link, so writing through it would succeed if the program
    // tried. That makes the empty listing at the end telling.
    QVERIFY(QDir().mkpath(out) && QDir().mkpath(outside + "/100"));
    QVERIFY(QFile::link(outside, out + "/DCIM"));
    const Run result = run({ "--csv", "--force", cardPath(""), "-o", out });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(out + "/DCIM is a link; nothing is written through it"),
        qPrintable(result.err));
    // All three shots lie below DCIM, so one link stops the whole card, with --force too: force is
    // for files, not for the folders on the way.
    QVERIFY2(result.out.contains("0 files written, 0 skipped, 3 failed"), qPrintable(result.out));
    QCOMPARE(QDir(outside + "/100").entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_KelvoExport::specialEntriesAreReportedWithoutBlocking()
{
    // A pipe and a broken link named like shots, next to a real one. Opening the pipe for
    // reading would wait for a writer that never comes: the short timeout is the watchdog.
    const QString card = m_dir.filePath("special");
    QVERIFY(ShotWriter::write(card + "/IR_0001.bmp", shotA()));
    QCOMPARE(::mkfifo(QFile::encodeName(card + "/IR_0002.bmp").constData(), 0600), 0);
    QVERIFY(QFile::link(card + "/gone.bmp", card + "/IR_0003.bmp"));
    const QString out = freshOutput();

    Run result = run({ "--csv", card, "-o", out }, QString(), QString(), 30000);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(
        result.err.contains(card + "/IR_0002.bmp: not a regular file"), qPrintable(result.err));
    QVERIFY2(
        result.err.contains(card + "/IR_0003.bmp: not a regular file"), qPrintable(result.err));
    // The pipe and the broken link are failures but not shots, hence one shot and two failures.
    QVERIFY2(
        result.out.contains("1 shot: 1 file written, 0 skipped, 2 failed"), qPrintable(result.out));

    // Given by name, the pipe is refused just the same.
    result = run({ "--csv", card + "/IR_0002.bmp", "-o", out }, QString(), QString(), 30000);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("IR_0002.bmp: not a regular file"), qPrintable(result.err));
}

void tst_KelvoExport::shotsThatChangeBetweenScanAndRead()
{
    // One worker goes through the shots in order; once the first shot's files appear, the
    // listing is done, and the last two shots are swapped for a pipe and deleted.
    const QString card = m_dir.filePath("changing");
    const int count = 120;
    for (int i = 0; i < count; ++i) {
        QVERIFY(ShotWriter::write(
            QString("%1/IR_%2.bmp").arg(card).arg(i, 4, 10, QChar('0')), shotA()));
    }
    const QString piped = QString("%1/IR_%2.bmp").arg(card).arg(count - 1, 4, 10, QChar('0'));
    const QString deleted = QString("%1/IR_%2.bmp").arg(card).arg(count - 2, 4, 10, QChar('0'));
    const QString out = freshOutput();

    QProcess process;
    process.start(m_program, { "--csv", "--png", "--json", "-j", "1", card, "-o", out });
    // The first shot's JSON shows that the program is past its listing, with over a hundred shots
    // still to read before the last two.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out + "/IR_0000.json"), 60000);
    // The pipe takes the exact name the program has already listed as a regular file, so a check
    // made only during the listing would not notice it.
    QVERIFY(QFile::remove(piped));
    QCOMPARE(::mkfifo(QFile::encodeName(piped).constData(), 0600), 0);
    QVERIFY(QFile::remove(deleted));
    // The watchdog: a reader that opened the pipe would wait here for ever.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("kelvo-export waited on the pipe");
    }
    // An output for the shot that was deleted means the program had read it before the change, so
    // the case was not met.
    if (QFileInfo::exists(out + QString("/IR_%1.csv").arg(count - 2, 4, 10, QChar('0'))))
        QSKIP("the machine was too busy: the shots were read before they were changed");
    const QString err = process.readAllStandardError();
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.contains(piped + ": not a regular file"), qPrintable(err));
    QVERIFY2(err.contains(deleted + ": the file no longer exists"), qPrintable(err));
    // The number of shots is the listing's, 120, though two could not be read: 3 * 118 = 354 files
    // and 2 failures.
    QVERIFY2(QString(process.readAllStandardOutput())
                 .contains(QString("%1 shots: %2 files written, 0 skipped, 2 failed")
                               .arg(count)
                               .arg(3 * (count - 2))),
        qPrintable(err));
    // Nothing half-written, nothing for the changed shots.
    const QStringList names = QDir(out).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(names.size(), 3 * (count - 2));
    for (const QString& name : names)
        QVERIFY2(!name.startsWith('.'), qPrintable(name));
}

void tst_KelvoExport::unreadableFolderIsReported()
{
    // Root reads every folder, so the program runs as the unprivileged user nobody.
    if (::geteuid() != 0)
        QSKIP("needs root to run the program as another user");
    // A folder of its own, because m_dir is open to its owner only and the other user could not
    // pass through it.
    QTemporaryDir shared(QDir::tempPath() + "/kelvo-unreadable-XXXXXX");
    QVERIFY(shared.isValid());
    const QString card = shared.filePath("card");
    QVERIFY(ShotWriter::write(card + "/open/IR_0001.bmp", shotA()));
    QVERIFY(ShotWriter::write(card + "/locked/IR_0002.bmp", shotB()));
    const QString out = shared.filePath("out");
    QVERIFY(QDir().mkpath(out));
    const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Each folder on the way to the readable shot has to be opened up, since a single closed one
    // would hide what is below it.
    for (const QString& path : { shared.path(), card, card + "/open", card + "/open/IR_0001.bmp" })
        QVERIFY(QFile::setPermissions(path, everyone));
    QVERIFY(QFile::setPermissions(out, everyone | QFileDevice::WriteOther));
    // Open to root alone. For the other user the folder is visible in the card but cannot be
    // listed.
    QVERIFY(QFile::setPermissions(card + "/locked",
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    const QStringList asNobody { "--reuid=65534", "--regid=65534", "--clear-groups", m_program };
    // A trial run: the program may lie in a folder this user cannot enter, or setpriv may be
    // absent, and neither says anything about the export.
    const Run probe = run(asNobody + QStringList { "--version" }, QString(), "setpriv");
    if (probe.exitCode != 0)
        QSKIP(qPrintable("the user nobody cannot run " + m_program + ": " + probe.err));
    const Run result
        = run(asNobody + QStringList { "--csv", card, "-o", out }, QString(), "setpriv");
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(card + "/locked: cannot be read: Permission denied"),
        qPrintable(result.err));
    // The shot in the locked folder is unknown to the program, so it counts one shot; the folder
    // itself is the failure.
    QVERIFY2(
        result.out.contains("1 shot: 1 file written, 0 skipped, 1 failed"), qPrintable(result.out));
}

void tst_KelvoExport::undecodableNameIsReported()
{
    const QString card = m_dir.filePath("latin1");
    QVERIFY(ShotWriter::write(card + "/IR_0001.bmp", shotA()));
    // "IR_Ä.bmp" in Latin-1: not valid UTF-8, so its name cannot be written back.
    const QByteArray name = QFile::encodeName(card) + "/IR_\xc4.bmp";
    // The shot is copied with the C library because Qt would encode the name itself; only raw
    // bytes can bring the single byte 0xc4 into it.
    QFile source(card + "/IR_0001.bmp");
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    FILE* file = std::fopen(name.constData(), "wb");
    QVERIFY(file);
    QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
    std::fclose(file);

    const Run result = run({ "--csv", card, "-o", freshOutput() });
    ::unlink(name.constData()); // a name Qt cannot remove with the temporary folder
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(": its name is not valid UTF-8"), qPrintable(result.err));
    // The name must not be converted with loss and then looked for, which would end in a message
    // about a vanished file.
    QVERIFY2(!result.err.contains("no longer exists"), qPrintable(result.err));
    QVERIFY2(result.out.contains("1 file written, 0 skipped, 1 failed"), qPrintable(result.out));
}

void tst_KelvoExport::fullDiskKeepsTheEarlierFile()
{
    SmallDisk disk(2048);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString out = disk.path() + "/out";
    Run result = run({ "--csv", cardPath(shotNames[0]), "-o", out });
    QCOMPARE(result.exitCode, 0);
    const QByteArray earlier = readAll(out + "/IR_0001.csv");
    // Each of the 76800 values takes at least four bytes, a digit, the dot, a decimal and the
    // separator, so 307200 is the least for a complete file. This makes sure the file kept below
    // is a whole one.
    QVERIFY(earlier.size() > 300000);

    // Room for a small file, not for a temperature matrix: the new CSV cannot be written.
    QVERIFY(disk.leaveFree(64 * 1024));
    result = run({ "--csv", "--unit", "F", "--force", cardPath(shotNames[0]), "-o", out });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("cannot write " + out + "/IR_0001.csv: No space left on device"),
        qPrintable(result.err));
    QVERIFY2(result.out.contains("0 files written, 0 skipped, 1 failed"), qPrintable(result.out));
    // With --force the old file may only go once the new one is complete; here the writing fails,
    // so the bytes must be the earlier ones. The listing after it shows that the half-written file
    // was cleared away.
    QCOMPARE(readAll(out + "/IR_0001.csv"), earlier);
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList { "IR_0001.csv" });
}

namespace {
// Every hidden file below folder: temporaries a write left behind.
QStringList hiddenFilesBelow(const QString& folder)
{
    QStringList found;
    // The System flag adds pipes and broken links to the listing, and fileName() refers to the
    // entry the last next() returned.
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName().startsWith('.'))
            found.append(path);
    }
    return found;
}
}

void tst_KelvoExport::stopSignalsLeaveNoTemporaries_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("name");
    QTest::newRow("Ctrl+C") << int(SIGINT) << "SIGINT";
    QTest::newRow("kill") << int(SIGTERM) << "SIGTERM";
}

void tst_KelvoExport::stopSignalsLeaveNoTemporaries()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, name);
    // A card large enough to be stopped halfway: hard links to one shot cost nothing to make.
    const QString card = m_dir.filePath("stopped-card");
    // Both rows use the same card, which the first one makes. The outputs go to a fresh folder
    // each time.
    if (!QFileInfo::exists(card)) {
        QVERIFY(QDir().mkpath(card + "/A"));
        for (int i = 0; i < 3000; ++i) {
            const QString link = QString("%1/A/IR_%2.bmp").arg(card).arg(i, 5, 10, QChar('0'));
            QCOMPARE(::link(QFile::encodeName(cardPath(shotNames[0])).constData(),
                         QFile::encodeName(link).constData()),
                0);
        }
    }
    const QString out = freshOutput();
    QProcess process;
    process.start(m_program, { "--csv", "--png", "--json", "-j", "4", card, "-o", out });
    // The signal must fall in the middle of the run: files are being written, and some three
    // thousand shots are still to come.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out + "/A/IR_00010.json"), 60000);
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(30000));
    if (QFileInfo::exists(out + "/A/IR_02999.json"))
        QSKIP("the run ended before the signal came");

    // The program has to catch the signal and end by itself, with 128 plus the signal's number as
    // a shell would report it: 130 for SIGINT, 143 for SIGTERM. Being killed by the signal would
    // not be a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signalNumber);
    const QString summary = process.readAllStandardOutput();
    QVERIFY2(summary.contains("3000 shots: ") && summary.contains("stopped by " + name),
        qPrintable(summary));
    QCOMPARE(hiddenFilesBelow(out), QStringList());
    // Each shot begun was finished: its three files are all there, or none of them.
    const QStringList csv = QDir(out + "/A").entryList({ "*.csv" }, QDir::Files);
    QCOMPARE(QDir(out + "/A").entryList({ "*.json" }, QDir::Files).size(), csv.size());
    QCOMPARE(QDir(out + "/A").entryList({ "*.png" }, QDir::Files).size(), csv.size());
}

void tst_KelvoExport::staleTemporariesAreRemoved()
{
    // What a killed run left: ours older than an hour go, a fresh one (a run going on now) and
    // any file not of our pattern stay.
    const QString out = freshOutput();
    QVERIFY(QDir().mkpath(out + "/DCIM/100"));
    // Our pattern is ".kelvo-tmp-" and six characters. The first two names fit it, at the top and
    // in a folder the run writes to; the third fits but is new; the fourth has another form and
    // the fifth has seven characters.
    const QStringList names = { "/.kelvo-tmp-Ab12Cd", "/DCIM/100/.kelvo-tmp-zz99ZZ",
        "/.kelvo-tmp-fresh1", "/.IR_0001.csv.Ab12Cd", "/.kelvo-tmp-toolong" };
    for (const QString& name : names) {
        QFile file(out + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half");
        file.close();
        // Two hours back, beyond the limit of one hour. The last two names are made old as well,
        // so only their form can save them, and the fresh one is saved only by its age.
        if (!name.contains("fresh")) {
            const utimbuf old { ::time(nullptr) - 7200, ::time(nullptr) - 7200 };
            QCOMPARE(::utime(QFile::encodeName(out + name).constData(), &old), 0);
        }
    }
    const Run result = run({ "--csv", m_dir.filePath("card"), "-o", out });
    QCOMPARE(result.exitCode, 0);
    QVERIFY(!QFileInfo::exists(out + names.at(0)));
    QVERIFY(!QFileInfo::exists(out + names.at(1)));
    for (int i = 2; i < names.size(); ++i)
        QVERIFY2(QFileInfo::exists(out + names.at(i)), qPrintable(names.at(i)));
}

void tst_KelvoExport::longestNameIsExported()
{
    // An output name of 255 bytes, the most a folder entry holds: no longer temporary name.
    const QString stem = QString(250, QChar('n')); // the JSON name is 255 bytes
    const QString card = m_dir.filePath("long-name");
    QVERIFY(ShotWriter::write(card + '/' + stem + ".bmp", shotA()));
    const QString out = freshOutput();
    const Run result = run({ "--csv", "--json", card, "-o", out });
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(QFileInfo(out + '/' + stem + ".csv").size() > 0);
    QVERIFY(QFileInfo(out + '/' + stem + ".json").size() > 0);
    QCOMPARE(hiddenFilesBelow(out), QStringList());
}

void tst_KelvoExport::damagedStoreFileIsNamed()
{
    // A kept file that cannot be read: the shot's JSON and the summary say so, and the file is
    // left as it is.
    const QString store = qEnvironmentVariable("XDG_DATA_HOME") + "/kelvo/annotations";
    QVERIFY(QDir().mkpath(store));
    QFile shot(cardPath(shotNames[0]));
    QVERIFY(shot.open(QIODevice::ReadOnly));
    // The store's file is named after the SHA-256 of the shot's bytes, so it belongs to this shot
    // wherever it lies. The text written below breaks off in the middle of a JSON string.
    const QString kept = store + '/'
        + QCryptographicHash::hash(shot.readAll(), QCryptographicHash::Sha256).toHex() + ".json";
    QFile damaged(kept);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"format\": \"kelvo-annot");
    damaged.close();
    const QString out = freshOutput();
    const Run result
        = run({ "--json", "--summary", out + "/summary.csv", cardPath(shotNames[0]), "-o", out });
    // Removed before the checks, so a failing one does not leave the damaged file behind for shot
    // A in other tests.
    QFile::remove(kept);
    // The shot itself is sound and is exported, so the damaged annotations are told but are no
    // failure.
    QCOMPARE(result.exitCode, 0);
    const QString error
        = readJson(out + "/IR_0001.json").value("annotations").toObject().value("error").toString();
    QVERIFY2(error.contains(kept) && error.contains("cannot be read"), qPrintable(error));
    QVERIFY2(result.err.contains(kept), qPrintable(result.err));
}

void tst_KelvoExport::sizeBeyondTwoGibibytesIsTold()
{
    // A sparse file of 3 GiB costs nothing to make; its length is told as it is.
    const QString card = m_dir.filePath("huge-card");
    QVERIFY(QDir().mkpath(card));
    QFile huge(card + "/IR_0001.bmp");
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // The cast comes before the shift, which in a 32-bit int would overflow: 3 * 2^30 is
    // 3221225472, above the largest int, 2147483647. A length kept in an int would show as another
    // number in the message.
    QVERIFY(huge.resize(qint64(3) << 30));
    huge.close();
    const Run result = run({ "--csv", card, "-o", freshOutput() });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("not a shot: 3221225472 bytes"), qPrintable(result.err));
}

// Runs the tests with a QCoreApplication, so no display is needed; reading pictures with QImage
// works without a GUI application.
QTEST_GUILESS_MAIN(tst_KelvoExport)
#include "tst_kelvoexport.moc"
