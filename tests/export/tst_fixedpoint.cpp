#include "fixedpoint.h"
#include "temperaturecsv.h"

#include <QtTest>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

// The CSV numbers must be the decoded temperatures correctly rounded, without a locale. glibc's
// printf prints the exact decimal value of a double, so it is the reference.
class tst_FixedPoint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundsCorrectly_data();
    void roundsCorrectly();
    void agreesWithPrintf_data();
    void agreesWithPrintf();
    void csvLayout();
    void csvOfManyCloseValues();
    void csvOfEmptyMatrix();

private:
    static QByteArray formatted(double value, int decimals);
    static QByteArray printfReference(double value, int decimals);
};

QByteArray tst_FixedPoint::formatted(double value, int decimals)
{
    char buffer[FixedPoint::bufferSize];
    const int length = FixedPoint::format(value, decimals, buffer);
    return QByteArray(buffer, length);
}

// printf's text, with the minus sign dropped from an all-zero result ("-0.0" -> "0.0").
QByteArray tst_FixedPoint::printfReference(double value, int decimals)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    QByteArray text(buffer);
    if (text.startsWith('-') && text.count('0') == text.size() - 1 - (decimals > 0 ? 1 : 0))
        text.remove(0, 1);
    return text;
}

void tst_FixedPoint::initTestCase()
{
    // The formatter must not care; printf below must give a dot.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_NUMERIC, "C");
}

void tst_FixedPoint::roundsCorrectly_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("text");

    // 0.05 is stored as 0.05000000000000000277..., just above the tie.
    QTest::newRow("0.05 rounds up") << 0.05 << 1 << QByteArray("0.1");
    QTest::newRow("-0.05 rounds away") << -0.05 << 1 << QByteArray("-0.1");
    // 2.675 is stored as 2.67499999999999982236..., below the tie: naive x*100 gives 268.
    QTest::newRow("2.675 rounds down") << 2.675 << 2 << QByteArray("2.67");
    QTest::newRow("1.005 rounds down") << 1.005 << 2 << QByteArray("1.00");
    QTest::newRow("0.15 rounds down") << 0.15 << 1 << QByteArray("0.1");
    QTest::newRow("0.35 rounds down") << 0.35 << 1 << QByteArray("0.3");
    QTest::newRow("1.45 rounds down") << 1.45 << 1 << QByteArray("1.4");
    // Exact ties go to the even digit, as printf does.
    QTest::newRow("tie 0.125 to even") << 0.125 << 2 << QByteArray("0.12");
    QTest::newRow("tie 0.375 to even") << 0.375 << 2 << QByteArray("0.38");
    QTest::newRow("tie 2.5 to even") << 2.5 << 0 << QByteArray("2");
    QTest::newRow("tie -3.5 to even") << -3.5 << 0 << QByteArray("-4");
    QTest::newRow("tie 22.25 to even") << 22.25 << 1 << QByteArray("22.2");
    QTest::newRow("carry into integer") << 9.96 << 1 << QByteArray("10.0");
    QTest::newRow("carry -99.999") << -99.999 << 2 << QByteArray("-100.00");
    QTest::newRow("leading zeros of fraction") << 3.0042 << 3 << QByteArray("3.004");
    QTest::newRow("calibration 27.529...") << 27.529411764705884 << 1 << QByteArray("27.5");
    QTest::newRow("zero decimals") << 81.553 << 0 << QByteArray("82");
    QTest::newRow("twelve decimals") << 0.1 << 12 << QByteArray("0.100000000000");
    QTest::newRow("negative zero") << -0.0 << 1 << QByteArray("0.0");
    QTest::newRow("small negative shows zero") << -0.04 << 1 << QByteArray("0.0");
    QTest::newRow("smallest subnormal") << 5e-324 << 3 << QByteArray("0.000");
    QTest::newRow("large value") << 1e22 << 1 << QByteArray("10000000000000000000000.0");
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << 0 << printfReference(1.7976931348623157e308, 0);
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1
                                  << QByteArray("nan");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1 << QByteArray("inf");
    QTest::newRow("minus infinity")
        << -std::numeric_limits<double>::infinity() << 1 << QByteArray("-inf");
    QTest::newRow("decimals above the limit clamp") << 1.0 << 40 << QByteArray("1.000000000000");
    QTest::newRow("negative decimals clamp") << 1.6 << -3 << QByteArray("2");
}

void tst_FixedPoint::roundsCorrectly()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QByteArray, text);
    QCOMPARE(formatted(value, decimals), text);
}

void tst_FixedPoint::agreesWithPrintf_data()
{
    QTest::addColumn<int>("decimals");
    for (int decimals = 0; decimals <= FixedPoint::maxDecimals; ++decimals)
        QTest::newRow(qPrintable(QString("%1 decimals").arg(decimals))) << decimals;
}

void tst_FixedPoint::agreesWithPrintf()
{
    QFETCH(int, decimals);
    std::mt19937_64 random(20240501 + decimals);
    std::uniform_real_distribution<double> temperature(-60.0, 1600.0);
    std::uniform_int_distribution<int> tenths(-600, 16000);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Values like a calibration gives, values next to a rounding half of the asked
        // decimals (on it, one step below and above), and any double at all.
        const double half = (tenths(random) + 0.5) / std::pow(10.0, decimals);
        const double values[] = {
            temperature(random),
            (tenths(random) + 0.5 * (i % 2)) / 10.0,
            half,
            std::nextafter(half, 0.0),
            std::nextafter(half, 1e9),
            std::ldexp(temperature(random), exponent(random)),
            [&random, &bits] {
                const std::uint64_t b = bits(random);
                double d;
                std::memcpy(&d, &b, sizeof d);
                return d;
            }(),
        };
        for (const double value : values) {
            if (std::isnan(value))
                continue;
            const QByteArray expected = printfReference(value, decimals);
            if (formatted(value, decimals) != expected)
                QFAIL(qPrintable(QString("%1 with %2 decimals: got %3, expected %4")
                                     .arg(value, 0, 'g', 17)
                                     .arg(decimals)
                                     .arg(QString(formatted(value, decimals)), QString(expected))));
        }
    }
}

namespace {
// A table of level temperatures with the given values at levels 0, 1, 2 ...
std::array<double, 256> table(std::initializer_list<double> values)
{
    std::array<double, 256> temperatures {};
    size_t level = 0;
    for (const double value : values)
        temperatures[level++] = value;
    return temperatures;
}

QByteArray csv(const std::array<double, 256>& temperatures, const QByteArray& levels, int width,
    int height, int decimals)
{
    QByteArray out("stale bytes of an earlier shot");
    TemperatureCsv::build(temperatures, reinterpret_cast<const uchar*>(levels.constData()), width,
        height, decimals, &out);
    return out;
}
}

void tst_FixedPoint::csvLayout()
{
    const auto values
        = table({ 1.25, -0.04, 3, 100.06, std::numeric_limits<double>::infinity(), 7 });
    const QByteArray levels("\x00\x01\x02\x03\x04\x05", 6);
    QCOMPARE(csv(values, levels, 3, 2, 1), QByteArray("1.2,0.0,3.0\n100.1,inf,7.0\n"));
    QCOMPARE(csv(values, levels, 2, 3, 0), QByteArray("1,0\n3,100\ninf,7\n"));
    // Levels repeat in any order; an unused level's text never shows.
    const QByteArray repeated("\x05\x05\x00\x05\x01\x00", 6);
    QCOMPARE(csv(values, repeated, 3, 2, 1), QByteArray("7.0,7.0,1.2\n7.0,0.0,1.2\n"));
    // Texts longer than a temperature of any shot are written whole.
    const auto huge = table({ 1e300, -1e300 });
    QCOMPARE(csv(huge, QByteArray("\x00\x01", 2), 1, 2, 0),
        printfReference(1e300, 0) + '\n' + printfReference(-1e300, 0) + '\n');
}

void tst_FixedPoint::csvOfManyCloseValues()
{
    // Halves and their neighbours one bit away differ only in their lowest bits but round
    // apart, so a text taken for the wrong level shows.
    std::array<double, 256> temperatures {};
    for (int level = 0; level < 256; ++level) {
        const double half = (level / 4 - 30 + 0.5) / 100.0;
        const double variants[]
            = { half, std::nextafter(half, 1e9), std::nextafter(half, -1e9), half + 1e-9 };
        temperatures[size_t(level)] = variants[level % 4];
    }
    const int width = 64;
    const int height = 50;
    QByteArray levels;
    QByteArray expected;
    for (int i = 0; i < width * height; ++i) {
        const uchar level = uchar((i * 37) % 256);
        levels.append(char(level));
        expected += printfReference(temperatures[level], 2);
        expected += i % width == width - 1 ? '\n' : ',';
    }
    QCOMPARE(csv(temperatures, levels, width, height, 2), expected);
}

void tst_FixedPoint::csvOfEmptyMatrix()
{
    QVERIFY(csv(table({}), QByteArray(), 0, 240, 1).isEmpty());
}

QTEST_GUILESS_MAIN(tst_FixedPoint)
#include "tst_fixedpoint.moc"
