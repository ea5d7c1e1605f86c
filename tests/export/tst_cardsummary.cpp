/*
 * Runs the kelvo-export program on shot files written here and compares its CSV summary and JSON
 * with values worked out in the test. initTestCase() builds the shared card with five shots and
 * the kept annotations for two of them, so it must succeed before the tests that read the card.
 * decode() and celsiusOf() give the expected values, run() starts the program and readCsv() takes
 * its table apart. The failure test uses a folder of its own, because it removes and overwrites
 * files.
 */
#include "privatedatahome.h"
#include "shotwriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

// kelvo-export --summary (and --json's annotations) on a card written here, each value checked
// against a decode of the shot file made in this test from the file format alone: the trailer after
// the bitmap, the scalars after the palette, the stored order of each model, the calibration line.
class tst_CardSummary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void valuesAgreeWithTheFile_data();
    void valuesAgreeWithTheFile();
    void failuresAndExistingFile();
    void jsonCarriesAnnotations();

private:
    // Gives the exit code, or -1 when the program did not start, crashed or took over a minute, so
    // a -1 cannot be mistaken for the program's own 0 or 1.
    int run(const QStringList& arguments, QByteArray* err = nullptr);
    QVector<QStringList> readCsv(const QString& path);

    QTemporaryDir m_dir;
    QString m_program;
    QString m_card;
};

namespace {

// What a shot file says, decoded here independently.
struct Decoded
{
    int width = 0;
    int height = 0;
    QVector<int> levels; // picture order
    // 0 means Celsius; the tests treat any other value as Fahrenheit.
    int unitFlag = 0;
    // Temperatures are in tenths of a degree Celsius, so 412 is 41.2; the two levels are raw bytes
    // from 0 to 255.
    int highTemp = 0, lowTemp = 0, highLevel = 0, lowLevel = 0, centerTemp = 0;
    // In hundredths: 87 stands for 0.87.
    int emissivity = 0;
    int model = 0;
};

// Reads the fields at fixed places: width and height from the bitmap header, one level byte per
// pixel from byte 153657, and the scalars 512 bytes after the last level. For 320 x 240, n is
// 76800 and p is 230457, so the unit flag is at 230969 and the model at 230979.
Decoded decode(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // Goes through uchar because plain char may be signed: a level of 240 would otherwise read as
    // -16.
    const auto u8 = [&bytes](int at) { return int(uchar(bytes.at(at))); };
    // Signed on purpose, since temperatures below zero occur: the specs here use -57.
    const auto s16
        = [&bytes](int at) { return int(qFromLittleEndian<qint16>(bytes.constData() + at)); };
    Decoded d;
    d.width = qFromLittleEndian<qint32>(bytes.constData() + 18);
    d.height = qFromLittleEndian<qint32>(bytes.constData() + 22);
    const int n = d.width * d.height;
    const int p = 153657 + n;
    d.unitFlag = u8(p + 512);
    d.highTemp = s16(p + 513);
    d.lowTemp = s16(p + 515);
    d.highLevel = u8(p + 517);
    d.lowLevel = u8(p + 518);
    d.centerTemp = s16(p + 519);
    d.emissivity = u8(p + 521);
    d.model = u8(p + 522);
    d.levels.resize(n);
    for (int i = 0; i < n; ++i) {
        // These models store the picture turned by 180 degrees, so picture pixel 0 is the last
        // stored byte and the last pixel the first.
        if (d.model == 5 || d.model == 9) {
            d.levels[i] = u8(153657 + n - 1 - i);
        } else if (d.model == 1) {
            // Stored column by column, starting with the rightmost column. In a 320 x 240 shot
            // pixel (250, 30) is at (319 - 250) * 240 + 30 = 16590.
            const int x = i % d.width;
            const int y = i / d.width;
            d.levels[i] = u8(153657 + (d.width - 1 - x) * d.height + y);
        } else {
            d.levels[i] = u8(153657 + i);
        }
    }
    return d;
}

// Draws the straight line through the two calibration points and divides the tenths by 10. With
// levels 240 and 12 for 412 and -57 the slope is about 2.057 and the offset about -81.68, so level
// 240 gives 41.2, level 12 gives -5.7 and level 3, beyond the low point, about -7.55. Equal levels
// make span zero, so callers must rule them out first.
double celsiusOf(const Decoded& d, int level)
{
    const double span = double(d.lowLevel) - d.highLevel;
    const double offset
        = (double(d.highTemp) * d.lowLevel - double(d.lowTemp) * d.highLevel) / span;
    const double slope = (double(d.lowTemp) - d.highTemp) / span;
    return (offset + slope * level) / 10.0;
}

// The calibration shared by the test shots: centre 25.3, high 41.2 and low -5.7 degrees Celsius,
// emissivity 0.87. Only model, unit and picture vary, so a difference between rows comes from
// those.
ShotSpec spec(int model, int unitFlag, const std::function<quint8(int, int)>& level)
{
    ShotSpec s = ShotWriter::makeSpec(320, 240, level);
    s.modelCode = quint8(model);
    s.unitFlag = quint8(unitFlag);
    s.centerTemp = 253;
    s.highTemp = 412;
    s.lowTemp = -57;
    s.highLevel = 240;
    s.lowLevel = 12;
    s.emissivity = 87;
    return s;
}

} // namespace

void tst_CardSummary::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_program = QCoreApplication::applicationDirPath() + "/kelvo-export";
    m_card = m_dir.filePath("card");
    // Shots lie both in the card's root and in DCIM, so the program has to search sub-folders to
    // find all five.
    QVERIFY(QDir().mkpath(m_card + "/DCIM"));
    // Hot and cold spots away from the corners and at places that tell the stored orders apart;
    // ties: the hottest level also at a later pixel.
    const auto spots = [](int x, int y) {
        // Pixel (250, 30) comes first in picture order, at index 9850 against 64010 for (10, 200).
        // In the turned order of model 5 it is stored later, so a search in stored order would
        // report the wrong spot.
        if (x == 250 && y == 30)
            return quint8(230);
        if (x == 10 && y == 200)
            return quint8(230);
        if (x == 77 && y == 190)
            return quint8(3);
        // The background runs from 60 to 179, so 230 and 3 are sure to be the extremes.
        return quint8(60 + (x + 2 * y) % 120);
    };
    QVERIFY(ShotWriter::write(m_card + "/IR_0001.bmp", spec(5, 0, spots)));
    QVERIFY(ShotWriter::write(m_card + "/IR_0002.bmp", spec(1, 1, spots)));
    QVERIFY(ShotWriter::write(m_card + "/DCIM/IR_0003.bmp", spec(2, 0, spots)));
    // With one level everywhere each pixel ties, so both the hottest and the coldest place must be
    // (0, 0).
    ShotSpec flat = spec(9, 0, [](int, int) { return quint8(100); });
    flat.longVariant = true;
    QVERIFY(ShotWriter::write(m_card + "/DCIM/IR_0004.bmp", flat));
    // A broken calibration: equal levels give no temperature.
    ShotSpec broken = spec(3, 0, spots);
    broken.lowLevel = broken.highLevel;
    QVERIFY(ShotWriter::write(m_card + "/IR_0005.bmp", broken));

    // Kelvo kept three shapes for IR_0002 and one for the long IR_0004: the summary counts
    // them, found by the checksum of every byte of the file (the long one's last 18 too).
    const QString store = qEnvironmentVariable("XDG_DATA_HOME") + "/kelvo/annotations";
    QVERIFY(QDir().mkpath(store));
    // Files the JSON under the SHA-256 of the whole shot file, in hex. The shot must therefore be
    // complete before this runs, and writing it again with other bytes would cut it off from its
    // annotations.
    const auto keep = [&store](const QString& shotPath, const QByteArray& json) {
        QFile shot(shotPath);
        QVERIFY(shot.open(QIODevice::ReadOnly));
        const QString key
            = QCryptographicHash::hash(shot.readAll(), QCryptographicHash::Sha256).toHex();
        QFile kept(store + '/' + key + ".json");
        QVERIFY(kept.open(QIODevice::WriteOnly));
        QCOMPARE(kept.write(json), json.size());
    };
    keep(m_card + "/IR_0002.bmp",
        R"({"format": "kelvo-annotations", "version": 1, "remark": "Bearing, east side",
        "nameCounter": 3,
        "displayRange": {"low": 0, "high": 255}, "shapes": [
        {"kind": "Dot", "name": "S1", "at": [1, 2]},
        {"kind": "Line", "name": "S2", "a": [1, 2], "b": [30, 40]},
        {"kind": "Circle", "name": "S3", "centre": [100, 100], "radius": 9}]})");
    keep(m_card + "/DCIM/IR_0004.bmp",
        R"({"format": "kelvo-annotations", "version": 1, "nameCounter": 1,
        "displayRange": {"low": 0, "high": 255},
        "shapes": [{"kind": "Dot", "name": "S1", "at": [5, 5]}]})");
}

int tst_CardSummary::run(const QStringList& arguments, QByteArray* err)
{
    QProcess process;
    process.start(m_program, arguments);
    // waitForFinished() is also false when the program could not be started.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (err)
        *err = process.readAllStandardError();
    return process.exitCode();
}

// Splits at each comma and knows no quoted fields, so it suits only rows whose values hold no
// comma. A file that cannot be opened gives no rows, which the callers' size checks then catch.
QVector<QStringList> tst_CardSummary::readCsv(const QString& path)
{
    QFile file(path);
    QVector<QStringList> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines)
        rows.append(line.split(','));
    return rows;
}

void tst_CardSummary::valuesAgreeWithTheFile_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("unit"); // -1: the shot's own
    QTest::addColumn<int>("decimals");
    QTest::newRow("shot's own unit") << QStringList() << -1 << 1;
    QTest::newRow("Fahrenheit, three decimals")
        << QStringList { "--unit", "F", "--decimals", "3" } << 1 << 3;
}

void tst_CardSummary::valuesAgreeWithTheFile()
{
    QFETCH(QStringList, options);
    QFETCH(int, unit);
    QFETCH(int, decimals);
    // Each data row writes its own file, because the program keeps an existing summary unless it
    // is given --force.
    const QString csv
        = m_dir.filePath(QStringLiteral("summary-%1.csv").arg(QTest::currentDataTag()));
    QByteArray err;
    QCOMPARE(run(QStringList { "--summary", csv, "-q", m_card } + options, &err), 0);
    const QVector<QStringList> rows = readCsv(csv);
    // The header and five shots.
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows.first(),
        QStringList({ "path", "date", "model", "emissivity", "unit", "centre", "high", "low",
            "matrix_min", "matrix_max", "matrix_mean", "hottest_x", "hottest_y", "coldest_x",
            "coldest_y", "shapes", "status" }));
    const QMap<int, QString> models { { 1, "KX-11" }, { 2, "KX-12" }, { 3, "KX-13" },
        { 5, "KX-14" }, { 9, "KX-15" } };
    QStringList seen;
    for (const QStringList& row : rows.mid(1)) {
        QCOMPARE(row.size(), 17);
        const QString path = row.at(0);
        seen.append(QFileInfo(path).fileName());
        const Decoded d = decode(path);
        // A unit given on the command line beats the flag in the shot.
        const int shown = unit >= 0 ? unit : (d.unitFlag == 0 ? 0 : 1);
        // For example the centre, 25.3 degrees Celsius, becomes 77.54, printed as 77.5 or as
        // 77.540 with three decimals.
        const auto inUnit = [shown](double c) { return shown == 0 ? c : c * 1.8 + 32.0; };
        // Values are compared as text, so the rounding and the number of decimals are checked as
        // well.
        const auto text = [decimals](double v) { return QString::number(v, 'f', decimals); };
        QCOMPARE(row.at(16), QStringLiteral("ok"));
        QCOMPARE(row.at(2), models.value(d.model));
        QCOMPARE(row.at(3), QString::number(d.emissivity / 100.0, 'f', 2));
        QCOMPARE(row.at(4), shown == 0 ? QStringLiteral("C") : QStringLiteral("F"));
        QCOMPARE(row.at(5), text(inUnit(d.centerTemp / 10.0)));
        QCOMPARE(row.at(6), text(inUnit(d.highTemp / 10.0)));
        QCOMPARE(row.at(7), text(inUnit(d.lowTemp / 10.0)));
        // Only the form of the date is checked, not its value.
        QVERIFY(QDateTime::fromString(row.at(1), Qt::ISODate).isValid());
        const QString keptShapes
            = path.endsWith("IR_0002.bmp") ? "3" : path.endsWith("IR_0004.bmp") ? "1" : "0";
        QCOMPARE(row.at(15), keptShapes);

        // Must come before any call of celsiusOf(), which would divide by zero. The row still has
        // status "ok" and its centre, high and low, which come from the file and not from the
        // levels.
        if (d.lowLevel == d.highLevel) {
            // No temperatures: no extremes, no places.
            for (int column = 8; column <= 14; ++column)
                QCOMPARE(row.at(column), QString());
            continue;
        }
        int hottest = 0;
        int coldest = 0;
        double sum = 0;
        // Goes through the pixels in picture order with strict comparisons, so the first of
        // several equal pixels wins, as the program must also choose.
        for (int i = 0; i < d.levels.size(); ++i) {
            const double t = inUnit(celsiusOf(d, d.levels[i]));
            sum += t;
            if (t > inUnit(celsiusOf(d, d.levels[hottest])))
                hottest = i;
            if (t < inUnit(celsiusOf(d, d.levels[coldest])))
                coldest = i;
        }
        QCOMPARE(row.at(8), text(inUnit(celsiusOf(d, d.levels[coldest]))));
        QCOMPARE(row.at(9), text(inUnit(celsiusOf(d, d.levels[hottest]))));
        QCOMPARE(row.at(10), text(sum / d.levels.size()));
        QCOMPARE(row.at(11).toInt(), hottest % d.width);
        QCOMPARE(row.at(12).toInt(), hottest / d.width);
        QCOMPARE(row.at(13).toInt(), coldest % d.width);
        QCOMPARE(row.at(14).toInt(), coldest / d.width);
        // Model 9 is the flat shot without spots. For the others this ties the decode itself to
        // where the spots were put, so a wrong stored order cannot pass just because both sides
        // share it.
        if (d.model != 9) {
            // The spots as written: the first hottest pixel in row order, the one coldest.
            QCOMPARE(QPoint(hottest % d.width, hottest / d.width), QPoint(250, 30));
            QCOMPARE(QPoint(coldest % d.width, coldest / d.width), QPoint(77, 190));
        }
    }
    // Sorted because the order of the rows in the summary is not part of the check.
    seen.sort();
    QCOMPARE(seen,
        QStringList({ "IR_0001.bmp", "IR_0002.bmp", "IR_0003.bmp", "IR_0004.bmp", "IR_0005.bmp" }));
}

void tst_CardSummary::failuresAndExistingFile()
{
    // A file that is no shot fails with its reason in the status column and exit code 1; the
    // other shots are summarized all the same.
    QTemporaryDir dir;
    QVERIFY(ShotWriter::write(
        dir.filePath("IR_0001.bmp"), spec(2, 0, [](int, int) { return quint8(9); })));
    QFile bad(dir.filePath("IR_0002.bmp"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(1000, 'x'));
    bad.close();
    const QString csv = dir.filePath("summary.csv");
    QByteArray err;
    QCOMPARE(run({ "--summary", csv, "-q", dir.path() }, &err), 1);
    // Even with -q the failed file must be named on the error stream.
    QVERIFY2(err.contains("IR_0002.bmp"), err.constData());
    QVector<QStringList> rows = readCsv(csv);
    // The header, the good shot and the failed one, which keeps its row.
    QCOMPARE(rows.size(), 3);
    for (const QStringList& row : rows.mid(1)) {
        if (row.first().endsWith("IR_0002.bmp")) {
            QVERIFY(row.last() != "ok" && !row.last().isEmpty());
            QCOMPARE(row.at(9), QString());
        } else {
            QCOMPARE(row.last(), QStringLiteral("ok"));
        }
    }

    // An existing summary is kept without --force and replaced with it.
    QFile::remove(dir.filePath("IR_0002.bmp"));
    QFile old(csv);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    // Keeping the old summary is not an error: the exit code is 0 and the bytes stay the same.
    QCOMPARE(run({ "--summary", csv, "-q", dir.path() }), 0);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
    old.close();
    QCOMPARE(run({ "--summary", csv, "-q", "--force", dir.path() }), 0);
    // The header and the one shot left, so the file really was written anew.
    QCOMPARE(readCsv(csv).size(), 2);

    // A summary that cannot be written is a failure, and nothing half-written is left.
    QCOMPARE(run({ "--summary", dir.filePath("no/such/folder/s.csv"), "-q", dir.path() }), 1);
    // The missing folders must not be created on the way to the failure either.
    QVERIFY(!QFileInfo::exists(dir.filePath("no")));
}

void tst_CardSummary::jsonCarriesAnnotations()
{
    // The shapes Kelvo keeps for IR_0002 go into its JSON with their values in both units,
    // measured over the pixels they cover; the other shots' JSON has no annotations.
    QTemporaryDir out;
    QCOMPARE(
        run({ "--json", "-q", "-o", out.path(), m_card + "/IR_0002.bmp", m_card + "/IR_0001.bmp" }),
        0);
    const auto readJson = [&out](const QString& name) {
        QFile file(out.filePath(name));
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    };
    QVERIFY(!readJson("IR_0001.json").contains("annotations"));
    const QJsonObject annotations = readJson("IR_0002.json").value("annotations").toObject();
    QCOMPARE(annotations.value("remark").toString(), QStringLiteral("Bearing, east side"));
    const QJsonArray shapes = annotations.value("shapes").toArray();
    QCOMPARE(shapes.size(), 3);

    const Decoded d = decode(m_card + "/IR_0002.bmp");
    // Levels are already in picture order, so y * width + x is right although this shot, model 1,
    // is stored by columns.
    const auto temperature = [&d](int x, int y) { return celsiusOf(d, d.levels[y * d.width + x]); };
    // Takes the expected values in Celsius and converts them with scale and offset, so one helper
    // serves both units. High and low belong to single pixels and are compared almost exactly; the
    // average gets a tolerance of 1e-9, since summing in another order can change its last digits.
    const auto compare = [](const QJsonObject& values, double high, double low, double average,
                             double scale, double offset) {
        return qFuzzyCompare(values.value("high").toDouble(), high * scale + offset)
            && qFuzzyCompare(values.value("low").toDouble(), low * scale + offset)
            && std::abs(values.value("average").toDouble() - (average * scale + offset)) < 1e-9;
    };

    const QJsonObject dot = shapes.at(0).toObject();
    QCOMPARE(dot.value("name").toString(), QStringLiteral("S1"));
    QCOMPARE(dot.value("kind").toString(), QStringLiteral("Dot"));
    // One pixel, so high, low and average agree. Its level is 60 + (1 + 2 * 2) % 120 = 65, about
    // 5.2 degrees Celsius.
    const double t = temperature(1, 2);
    QVERIFY(compare(dot.value("celsius").toObject(), t, t, t, 1.0, 0.0));
    QVERIFY(compare(dot.value("fahrenheit").toObject(), t, t, t, 1.8, 32.0));

    // The circle: every pixel within the radius of the centre.
    double high = -1e9;
    double low = 1e9;
    double sum = 0;
    int pixels = 0;
    // The square from 100 - 9 to 100 + 9 encloses the circle, so no covered pixel is missed.
    for (int y = 91; y <= 109; ++y) {
        for (int x = 91; x <= 109; ++x) {
            // 81 is the radius squared, and the edge belongs to the circle: (109, 100) gives
            // exactly 81 and counts, (107, 106) gives 85 and does not. That leaves 253 pixels.
            if ((x - 100) * (x - 100) + (y - 100) * (y - 100) > 81)
                continue;
            const double c = temperature(x, y);
            high = std::max(high, c);
            low = std::min(low, c);
            sum += c;
            ++pixels;
        }
    }
    const QJsonObject circle = shapes.at(2).toObject();
    QCOMPARE(circle.value("kind").toString(), QStringLiteral("Circle"));
    QCOMPARE(circle.value("pixels").toInt(), pixels);
    QVERIFY(compare(circle.value("celsius").toObject(), high, low, sum / pixels, 1.0, 0.0));
    QVERIFY(compare(circle.value("fahrenheit").toObject(), high, low, sum / pixels, 1.8, 32.0));

    const QJsonObject line = shapes.at(1).toObject();
    QCOMPARE(line.value("kind").toString(), QStringLiteral("Line"));
    QCOMPARE(line.value("pixels").toInt(),
        39); // Bresenham from (1,2) to (30,40): 39 steps in y, ends included
}

// Runs with a core application only, so this test needs no display.
QTEST_GUILESS_MAIN(tst_CardSummary)
#include "tst_cardsummary.moc"
