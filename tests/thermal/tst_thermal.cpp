// The thermal facts every part shares. The calibration rows hold the bit patterns the decoder
// gave before the line moved here (checked against an independent evaluation of the same
// formula), so a change of evaluation order or a fused multiply-add shows at once.
#include "calibrationline.h"
#include "levelorder.h"
#include "shotdate.h"
#include "shotfilename.h"
#include "temperatureentry.h"
#include "temperaturetext.h"
#include "temperatureunit.h"
#include "thermalimagedata.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {
// QCOMPARE on two doubles allows a small tolerance, so a difference in the last bit would pass.
// Comparing the copied 64 bits catches it and also tells -0.0 from 0.0. The copy goes through
// memcpy because reading a double through a quint64 pointer breaks the aliasing rules.
quint64 bitsOf(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
}

// Qt Test pairs a slot ending in _data with the slot of the same name without it: the first fills
// a table, the second runs once per row. Column names and types must match the QFETCH calls, since
// a mismatch shows only when the test runs.
class tst_Thermal : public QObject
{
    Q_OBJECT
private slots:
    void calibrationLineIsBitIdentical_data();
    void calibrationLineIsBitIdentical();
    void equalLevelsGiveNoNumber();
    void invertedCalibrations_data();
    void invertedCalibrations();
    void readingsInEachUnit_data();
    void readingsInEachUnit();
    void fahrenheitBackToCelsius_data();
    void fahrenheitBackToCelsius();
    void unitCodes_data();
    void unitCodes();
    void shotDateIsTheEarlierOfBirthAndModification_data();
    void shotDateIsTheEarlierOfBirthAndModification();
    void shotFileNames_data();
    void shotFileNames();
    void typedTemperatures_data();
    void typedTemperatures();
    void noTemperatureReadsAsDashes();
};

// Temperatures go in as tenths of a degree Celsius, and two pairs of level and temperature fix the
// line. With 255 at 350 and 0 at 200, level 127 is 20 + 127 * 15 / 255, about 27.47 °C.
void tst_Thermal::calibrationLineIsBitIdentical_data()
{
    QTest::addColumn<int>("highLevel");
    QTest::addColumn<int>("highTemp");
    QTest::addColumn<int>("lowLevel");
    QTest::addColumn<int>("lowTemp");
    QTest::addColumn<int>("level");
    QTest::addColumn<quint64>("celsius");
    QTest::addColumn<quint64>("fahrenheit");
    QTest::newRow("camera default, level 0")
        << 255 << 350 << 0 << 200 << 0 << Q_UINT64_C(0x4034000000000000)
        << Q_UINT64_C(0x4051000000000000);
    QTest::newRow("camera default, level 1")
        << 255 << 350 << 0 << 200 << 1 << Q_UINT64_C(0x40340f0f0f0f0f0f)
        << Q_UINT64_C(0x405106c6c6c6c6c7);
    QTest::newRow("camera default, level 127")
        << 255 << 350 << 0 << 200 << 127 << Q_UINT64_C(0x403b787878787878)
        << Q_UINT64_C(0x40545c9c9c9c9c9c);
    QTest::newRow("camera default, level 255")
        << 255 << 350 << 0 << 200 << 255 << Q_UINT64_C(0x4041800000000000)
        << Q_UINT64_C(0x4057c00000000000);
    // Levels outside the calibrated pair are extrapolated, not clamped. The slope is 143.9 / 183,
    // about 0.786 °C a level, so level 0 gives about -33.87 °C, colder than the -20.5 °C at level
    // 17, and level 255 gives about 166.65 °C.
    QTest::newRow("below zero, level 0")
        << 200 << 1234 << 17 << -205 << 0 << Q_UINT64_C(0xc040ef12becf990a)
        << Q_UINT64_C(0xc03cf6437bb826f2);
    QTest::newRow("below zero, level 127")
        << 200 << 1234 << 17 << -205 << 127 << Q_UINT64_C(0x40507fd33c272b5d)
        << Q_UINT64_C(0x4062d9714fbcda3a);
    QTest::newRow("below zero, level 255")
        << 200 << 1234 << 17 << -205 << 255 << Q_UINT64_C(0x4064d4c19bd697a4)
        << Q_UINT64_C(0x4074bf7b0c412214);
    // The high level is the smaller number here but also the colder one, so the line still rises,
    // from -40 °C at level 0 to 500 °C at level 255. Level 0 has the same bits in both units
    // because the scales meet at -40.
    QTest::newRow("inverted levels, level 0")
        << 0 << -400 << 255 << 5000 << 0 << Q_UINT64_C(0xc044000000000000)
        << Q_UINT64_C(0xc044000000000000);
    QTest::newRow("inverted levels, level 127")
        << 0 << -400 << 255 << 5000 << 127 << Q_UINT64_C(0x406c9e1e1e1e1e1e)
        << Q_UINT64_C(0x407bc18181818182);
    QTest::newRow("inverted levels, level 255")
        << 0 << -400 << 255 << 5000 << 255 << Q_UINT64_C(0x407f400000000000)
        << Q_UINT64_C(0x408d200000000000);
    // Neighbouring levels with the widest 16-bit readings give a slope of 6553.5 °C a level. Level
    // 0 is then -3276.8 - 127 * 6553.5 = -835571.3 °C, far beyond what a qint16 of tenths can
    // hold, so results must stay in double.
    QTest::newRow("extreme readings, level 0")
        << 128 << 32767 << 127 << -32768 << 0 << Q_UINT64_C(0xc1297fe69999999a)
        << Q_UINT64_C(0xc136f2fc570a3d71);
    QTest::newRow("extreme readings, level 127")
        << 128 << 32767 << 127 << -32768 << 127 << Q_UINT64_C(0xc0a999999999999a)
        << Q_UINT64_C(0xc0b6ea3d70a3d70b);
    QTest::newRow("extreme readings, level 255")
        << 128 << 32767 << 127 << -32768 << 255 << Q_UINT64_C(0x41297fe666666666)
        << Q_UINT64_C(0x4136f33c28f5c28f);
    // One level can lie on different sides of zero in the two units: level 127 is about -14.35 °C
    // but 6.17 °F.
    QTest::newRow("odd steps, level 0")
        << 250 << -15 << 3 << -273 << 0 << Q_UINT64_C(0xc03b9d052ea3c1d0)
        << Q_UINT64_C(0xc031b43c8726c344);
    QTest::newRow("odd steps, level 127")
        << 250 << -15 << 3 << -273 << 127 << Q_UINT64_C(0xc02cb20f56da7b20)
        << Q_UINT64_C(0x4018b22f2dba44c0);
    QTest::newRow("odd steps, level 255")
        << 250 << -15 << 3 << -273 << 255 << Q_UINT64_C(0xbfef4996488cf466)
        << Q_UINT64_C(0x403e3d75f251abda);
}

void tst_Thermal::calibrationLineIsBitIdentical()
{
    QFETCH(int, highLevel);
    QFETCH(int, highTemp);
    QFETCH(int, lowLevel);
    QFETCH(int, lowTemp);
    QFETCH(int, level);
    QFETCH(quint64, celsius);
    QFETCH(quint64, fahrenheit);

    const kelvo::CalibrationLine line(highLevel, qint16(highTemp), lowLevel, qint16(lowTemp));
    // Asking for a level in a unit and converting its Celsius value afterwards must agree to the
    // bit, so callers can mix both ways without getting two numbers for one level.
    QCOMPARE(bitsOf(line.celsiusAt(level)), celsius);
    QCOMPARE(bitsOf(line.temperatureAt(level, kelvo::Celsius)), celsius);
    QCOMPARE(bitsOf(line.temperatureAt(level, kelvo::Fahrenheit)), fahrenheit);
    QCOMPARE(bitsOf(kelvo::fahrenheitFromCelsius(line.celsiusAt(level))), fahrenheit);

    // The record's fields give the same line.
    ThermalImageData data;
    // The table keeps levels within 0 to 255 and temperatures within -32768 to 32767, so these
    // narrowing casts lose nothing. A new row has to stay in those ranges.
    data.highLevel = quint8(highLevel);
    data.highTemp = qint16(highTemp);
    data.lowLevel = quint8(lowLevel);
    data.lowTemp = qint16(lowTemp);
    QCOMPARE(bitsOf(kelvo::CalibrationLine(data).celsiusAt(level)), celsius);
}

void tst_Thermal::equalLevelsGiveNoNumber()
{
    // The camera's calibration with two equal levels divides by zero.
    const kelvo::CalibrationLine flat(9, 300, 9, 200);
    // The levels lie below, at and above the shared level 9. At 9 the distance to the calibrated
    // level is zero too, so the result may be NaN instead of an infinity; qIsFinite turns down
    // both.
    for (int level : { 0, 9, 255 }) {
        QVERIFY(!qIsFinite(flat.celsiusAt(level)));
        QVERIFY(!qIsFinite(flat.temperatureAt(level, kelvo::Fahrenheit)));
    }
}

// A calibration counts as inverted when a higher level means a colder surface. That depends on
// both differences together: swapping the levels and the temperatures at once describes the same
// rising line.
void tst_Thermal::invertedCalibrations_data()
{
    QTest::addColumn<int>("highLevel");
    QTest::addColumn<int>("highTemp");
    QTest::addColumn<int>("lowLevel");
    QTest::addColumn<int>("lowTemp");
    QTest::addColumn<bool>("inverted");
    QTest::newRow("camera default") << 255 << 350 << 0 << 200 << false;
    QTest::newRow("levels swapped, temperatures with them") << 3 << -32768 << 250 << 32767 << false;
    QTest::newRow("level 0 the hottest") << 0 << 500 << 255 << 100 << true;
    // Level 200 is 10 °C and level 10 is 30 °C, so the line falls although the high level is the
    // larger number. Comparing the levels alone would miss this case.
    QTest::newRow("high level colder than the low one") << 200 << 100 << 10 << 300 << true;
    QTest::newRow("equal levels: no temperatures to order") << 100 << 350 << 100 << 200 << false;
}

void tst_Thermal::invertedCalibrations()
{
    QFETCH(int, highLevel);
    QFETCH(int, highTemp);
    QFETCH(int, lowLevel);
    QFETCH(int, lowTemp);
    QFETCH(bool, inverted);
    const kelvo::CalibrationLine line(highLevel, qint16(highTemp), lowLevel, qint16(lowTemp));
    QCOMPARE(line.isInverted(), inverted);
    // LevelOrder answers which of two levels is colder or hotter without computing temperatures at
    // the call. On an inverted line level 90 is the colder of 40 and 90.
    const kelvo::LevelOrder order(line);
    QCOMPARE(order.colder(40, 90), inverted ? 90 : 40);
    QCOMPARE(order.hotter(40, 90), inverted ? 40 : 90);
    // Applying rank twice must give the level back, so the same call converts in both directions.
    // Together with rank(0) being 255 when inverted, this fits a mirrored scale, where 17 becomes
    // 238 and 238 becomes 17 again.
    QCOMPARE(order.rank(order.rank(17)), 17);
    QCOMPARE(order.rank(0), inverted ? 255 : 0);
}

void tst_Thermal::readingsInEachUnit_data()
{
    QTest::addColumn<int>("tenths");
    QTest::addColumn<quint64>("celsius");
    QTest::addColumn<quint64>("fahrenheit");
    // 25.3 °C is 77.53999999999999 °F in doubles, as the information panel has always computed.
    QTest::newRow("25.3") << 253 << Q_UINT64_C(0x40394ccccccccccd)
                          << Q_UINT64_C(0x4053628f5c28f5c2);
    // The expected bits are those of positive zero; a conversion that gave -0.0 would fail here
    // although the two compare equal as numbers.
    QTest::newRow("zero") << 0 << Q_UINT64_C(0x0) << Q_UINT64_C(0x4040000000000000);
    QTest::newRow("-0.1") << -1 << Q_UINT64_C(0xbfb999999999999a) << Q_UINT64_C(0x403fd1eb851eb852);
    // -2732 tenths is -273.2 °C, or -459.76 °F. That is slightly below true absolute zero because
    // a reading in tenths cannot hold -273.15.
    QTest::newRow("absolute zero")
        << -2732 << Q_UINT64_C(0xc071133333333333) << Q_UINT64_C(0xc07cbc28f5c28f5c);
    QTest::newRow("highest") << 32767 << Q_UINT64_C(0x40a9996666666666)
                             << Q_UINT64_C(0x40b72a0f5c28f5c2);
    QTest::newRow("lowest") << -32768 << Q_UINT64_C(0xc0a999999999999a)
                            << Q_UINT64_C(0xc0b6ea3d70a3d70b);
}

void tst_Thermal::readingsInEachUnit()
{
    QFETCH(int, tenths);
    QFETCH(quint64, celsius);
    QFETCH(quint64, fahrenheit);
    const double c = kelvo::celsiusFromTenths(qint16(tenths));
    QCOMPARE(bitsOf(c), celsius);
    // Unit 0 has to return the value untouched. Even a harmless-looking detour through another
    // scale could change the last bit.
    QCOMPARE(bitsOf(kelvo::inUnit(c, 0)), celsius);
    QCOMPARE(bitsOf(kelvo::inUnit(c, 1)), fahrenheit);
}

// The pairs come out as whole numbers, such as (212 - 32) * 5 / 9 = 100. QCOMPARE's tolerance is
// relative to the smaller value, so the freezing row, which expects 0.0, has to match exactly.
void tst_Thermal::fahrenheitBackToCelsius_data()
{
    QTest::addColumn<double>("fahrenheit");
    QTest::addColumn<double>("celsius");
    QTest::newRow("boiling") << 212.0 << 100.0;
    QTest::newRow("freezing") << 32.0 << 0.0;
    QTest::newRow("the scales meet") << -40.0 << -40.0;
    QTest::newRow("low end") << 68.0 << 20.0;
}

void tst_Thermal::fahrenheitBackToCelsius()
{
    QFETCH(double, fahrenheit);
    QFETCH(double, celsius);
    QCOMPARE(kelvo::celsiusFromFahrenheit(fahrenheit), celsius);
    QCOMPARE(kelvo::fahrenheitFromCelsius(kelvo::celsiusFromFahrenheit(fahrenheit)), fahrenheit);
}

void tst_Thermal::unitCodes_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boxIndex");
    const QString c = QString::fromUtf8("\u2103");
    const QString f = QString::fromUtf8("\u2109");
    QTest::newRow("0 Celsius") << 0 << false << c << 0;
    QTest::newRow("1 Fahrenheit") << 1 << true << f << 1;
    // Stored files may hold any byte: every code but 0 is Fahrenheit.
    QTest::newRow("2 counts as Fahrenheit") << 2 << true << f << 1;
    QTest::newRow("7 counts as Fahrenheit") << 7 << true << f << 1;
    QTest::newRow("255 counts as Fahrenheit") << 255 << true << f << 1;
}

void tst_Thermal::unitCodes()
{
    QFETCH(int, unit);
    QFETCH(bool, fahrenheit);
    QFETCH(QString, text);
    QFETCH(int, boxIndex);
    QCOMPARE(kelvo::isFahrenheit(unit), fahrenheit);
    QCOMPARE(kelvo::unitText(unit), text);
    QCOMPARE(kelvo::unitBoxIndex(unit), boxIndex);
    // An index does not bring back the stored code: 7 maps to index 1, and index 1 maps to some
    // Fahrenheit code. Only the meaning has to survive the round trip, so this checks isFahrenheit
    // and not the number.
    QCOMPARE(kelvo::isFahrenheit(kelvo::unitOfBoxIndex(boxIndex)), fahrenheit);
    QCOMPARE(kelvo::inUnit(100.0, unit), fahrenheit ? 212.0 : 100.0);
}

void tst_Thermal::shotDateIsTheEarlierOfBirthAndModification_data()
{
    // The file is born now; its modification time is then set this many days off.
    QTest::addColumn<int>("modifiedDays");
    QTest::addColumn<bool>("modificationCounts");
    QTest::newRow("a copy that kept the shot's time: modified long before its birth")
        << -3000 << true;
    QTest::newRow("modified a day before its birth") << -1 << true;
    QTest::newRow("the card itself, changed after its birth: the birth") << 2 << false;
}

void tst_Thermal::shotDateIsTheEarlierOfBirthAndModification()
{
    QFETCH(int, modifiedDays);
    QFETCH(bool, modificationCounts);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("IR_0001.bmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QDateTime modified = QDateTime::currentDateTimeUtc().addDays(modifiedDays).addMSecs(-123);
    // setFileTime needs an open file. Nothing is written through this handle, because a write
    // would move the modification time back to now.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    // The birth time as the file system itself says it, asked directly.
    QDateTime born;
#ifdef Q_OS_LINUX
    struct statx buffer;
    QCOMPARE(statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME, &buffer), 0);
    // statx can succeed without a birth time. The mask says whether the file system filled the
    // field in; without this check, born could be built from a meaningless value.
    if (buffer.stx_mask & STATX_BTIME) {
        // QDateTime counts milliseconds, so the nanoseconds are cut down to match: 5 s and
        // 234567890 ns become 5234 ms.
        born = QDateTime::fromMSecsSinceEpoch(
            qint64(buffer.stx_btime.tv_sec) * 1000 + buffer.stx_btime.tv_nsec / 1000000, Qt::UTC);
    }
#endif
    // The condition groups as (modificationCounts or no birth time), then the choice. With no
    // birth time the modification time is the only date left, even for the row set two days ahead.
    const QDateTime expected = modificationCounts || !born.isValid() ? modified : born;
    QCOMPARE(kelvo::shotDate(QFileInfo(path)).toUTC(), expected);
    QVERIFY(!kelvo::shotDate(QFileInfo(dir.filePath("gone.bmp"))).isValid());
    // The skip comes after the comparisons, so a failure in them is still reported. Outside Linux
    // born stays invalid, and each row ends here.
    if (!born.isValid())
        QSKIP("this file system keeps no birth time: only the modification time was checked");
}

// The paths are plain text and no such files are created, so the answer has to come from the name
// alone.
void tst_Thermal::shotFileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("shot");
    QTest::newRow("the camera's name") << "DCIM/100/IR_0001.bmp" << true;
    QTest::newRow("any letter case") << "IR_0001.bMP" << true;
    QTest::newRow("a dot file") << ".bmp" << true;
    QTest::newRow("another suffix") << "IR_0001.png" << false;
    QTest::newRow("a longer suffix") << "IR_0001.bmpx" << false;
    QTest::newRow("a shorter suffix") << "IR_0001.bm" << false;
    QTest::newRow("no dot") << "IR_0001bmp" << false;
    QTest::newRow("the folder's suffix") << "DCIM.bmp/IR_0001" << false;
}

void tst_Thermal::shotFileNames()
{
    QFETCH(QString, path);
    QFETCH(bool, shot);
    QCOMPARE(kelvo::isShotFileName(path), shot);
}

void tst_Thermal::typedTemperatures_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value"); // NaN: refused, or empty when the hint is empty too
    QTest::addColumn<QString>("hint");

    // NaN marks the rows without a value. It is unequal to itself, so the test recognises it with
    // qIsNaN and not by comparison.
    const double refused = qQNaN();
    // QString members let rows mix plain literals with fromUtf8 text for signs outside ASCII. Each
    // row pairs a locale with an input, because the same characters can be valid in one and
    // refused in another: 30.5 is a number in en_US but could mean 305 in de_DE.
    const struct
    {
        const char* name;
        const char* locale;
        QString typed;
        double value;
        QString hint;
    } rows[] = {
        { "English point", "en_US", "30.5", 30.5, "" },
        { "German comma", "de_DE", "30,5", 30.5, "" },
        { "negative, unit as shown", "de_DE", QString::fromUtf8("-12,5 ℃"), -12.5, "" },
        { "unit as typed", "en_US", QString::fromUtf8("98.6°f"), 98.6, "" },
        { "typographic minus", "en_US", QString::fromUtf8("−4"), -4.0, "" },
        { "beyond any shot", "en_US", "5500", 5500.0, "" },
        { "German window, point: not 305", "de_DE", "30.5", refused,
            "Use a comma for decimals: 30,5 (not \"30.5\")." },
        { "English window, comma", "en_US", "30,5", refused,
            "Use a point for decimals: 30.5 (not \"30,5\")." },
        { "thousand or one", "en_US", "1,000", refused,
            "\"1,000\" could be read two ways: type 1000 or 1.000, without a thousands "
            "separator." },
        { "German group separator", "de_DE", "1.000,5", refused,
            "Type numbers without a thousands separator: 1000,5 (not \"1.000,5\")." },
        { "letters", "de_DE", "warm", refused,
            "\"warm\" is not a temperature: type a number such as 36,6." },
        { "not finite", "en_US", "inf", refused,
            "\"inf\" is not a temperature: type a number such as 36.6." },
        { "empty", "en_US", "  ", refused, "" },
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.locale << row.typed << row.value << row.hint;
}

void tst_Thermal::typedTemperatures()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, hint);

    // The degree sign U+00B0 decides which unit the field is said to show. "98.6°f" contains it
    // and is read in a Fahrenheit field, while the single character ℃ is U+2103 and leaves the
    // unit at Celsius.
    const QString unit
        = typed.contains(QChar(0x00b0)) ? QStringLiteral("\u2109") : QStringLiteral("\u2103");
    const TemperatureEntry::Reading reading = TemperatureEntry::read(typed, QLocale(locale), unit);
    QCOMPARE(reading.hint, hint);
    QCOMPARE(reading.value.has_value(), !qIsNaN(value));
    if (reading.value)
        QCOMPARE(*reading.value, value);
    // Refused text and an empty field both have no value. isEmpty separates them, so a field
    // holding only blanks is not treated as a typing error.
    QCOMPARE(reading.isEmpty(), typed.trimmed().isEmpty());
    // What a field shows, it reads back.
    if (reading.value) {
        // The field text keeps one decimal, hence the rounded expectation. It also has to avoid
        // whatever read refuses: 5500 shown with a thousands separator would not come back.
        const QString shown = TemperatureEntry::fieldText(*reading.value, QLocale(locale));
        QCOMPARE(*TemperatureEntry::read(shown, QLocale(locale), unit).value,
            std::round(*reading.value * 10.0) / 10.0);
    }
}

void tst_Thermal::noTemperatureReadsAsDashes()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    for (double broken : { qQNaN(), qInf(), -qInf() }) {
        QCOMPARE(kelvo::temperatureText(broken, german), QStringLiteral("--"));
        QCOMPARE(TemperatureEntry::fieldText(broken, german), QStringLiteral("--"));
    }
    // The two texts differ in the thousands separator: the display text groups digits, the field
    // text does not, because read turns grouped numbers away. Both round -1234.56 to one decimal,
    // -1234.6.
    QCOMPARE(kelvo::temperatureText(-1234.56, german), QStringLiteral("-1.234,6"));
    QCOMPARE(TemperatureEntry::fieldText(-1234.56, german), QStringLiteral("-1234,6"));
    // The broken calibration's own numbers (equal levels) read the same way.
    const kelvo::CalibrationLine line(40, 350, 40, 200);
    QCOMPARE(kelvo::temperatureText(line.celsiusAt(10), german), QStringLiteral("--"));
}

QTEST_GUILESS_MAIN(tst_Thermal)
#include "tst_thermal.moc"
