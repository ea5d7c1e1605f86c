// The emissivity and reflected-temperature correction. Expected values were computed apart from
// this code, with 50-digit decimal arithmetic of the same radiation balance in kelvin.
#include "calibrationline.h"
#include "emissivitycorrection.h"
#include "temperatureunit.h"

#include <QtTest>

#include <cstring>

namespace {
quint64 bitsOf(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
}

class tst_Emissivity : public QObject
{
    Q_OBJECT
private slots:
    void correctedTemperature_data();
    void correctedTemperature();
    void cameraReadingIsTheStoredTableBitForBit_data();
    void cameraReadingIsTheStoredTableBitForBit();
    void levelsWithoutTemperatureAreMarked();
    void brokenCalibrationIsLeftAsItIs();
    void validValues_data();
    void validValues();
};

void tst_Emissivity::correctedTemperature_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("cameraEmissivity");
    QTest::addColumn<double>("cameraReflected");
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<double>("reflected");
    QTest::addColumn<double>("celsius");
    QTest::addColumn<double>("fahrenheit");
    QTest::newRow("60 C read at 0.80, surroundings as assumed")
        << 60.0 << 0.95 << 20.0 << 0.80 << 20.0 << 66.08535720109378 << 150.9536429619688;
    QTest::newRow("60 C read at 0.80, reflecting 40 C")
        << 60.0 << 0.95 << 20.0 << 0.80 << 40.0 << 62.45551006415167 << 144.41991811547301;
    QTest::newRow("surface as warm as its surroundings, 0.5")
        << 20.0 << 0.95 << 20.0 << 0.5 << 20.0 << 20.0 << 68.0;
    QTest::newRow("surface as warm as its surroundings, 0.01")
        << 20.0 << 0.95 << 20.0 << 0.01 << 20.0 << 20.0 << 68.0;
    // The copper lug and the bare busbar, true 80 C and 60 C in 20 C surroundings: a camera set
    // to 0.95 stores 72.44 C and 34.37 C. Shots keep tenths, so the stored 72.4 and 34.4 give
    // back 80.0 and 60.1 at one decimal (34.37 itself gives 60.0). At a stored emissivity of 1
    // the same surfaces would read 70.3 C and 33.7 C instead.
    QTest::newRow("copper lug at 0.80")
        << 72.4 << 0.95 << 20.0 << 0.80 << 20.0 << 79.95606324644977 << 175.9209138436096;
    QTest::newRow("bare busbar at 0.30")
        << 34.4 << 0.95 << 20.0 << 0.30 << 20.0 << 60.07779792391088 << 140.14003626303959;
    QTest::newRow("black body: reflection plays no part, 20 C")
        << 60.0 << 0.95 << 20.0 << 1.0 << 20.0 << 58.31956008598141 << 136.9752081547665;
    QTest::newRow("black body: reflection plays no part, 80 C")
        << 60.0 << 0.95 << 20.0 << 1.0 << 80.0 << 58.31956008598141 << 136.9752081547665;
    QTest::newRow("reflecting something hotter than itself")
        << 30.0 << 0.95 << 20.0 << 0.5 << 80.0 << -85.82570763462577 << -122.48627374232638;
    QTest::newRow("reflecting something colder than itself")
        << 30.0 << 0.95 << 20.0 << 0.5 << -20.0 << 62.405993266577 << 144.33078787983861;
    QTest::newRow("below zero, camera at 1")
        << -40.0 << 1.0 << 20.0 << 0.9 << 20.0 << -50.383295146443990 << -58.68993126359918;
    QTest::newRow("hot surface of low emissivity")
        << 500.0 << 0.95 << 20.0 << 0.3 << 20.0 << 754.5538852394327 << 1390.196993430979;
}

void tst_Emissivity::correctedTemperature()
{
    QFETCH(double, stored);
    QFETCH(double, cameraEmissivity);
    QFETCH(double, cameraReflected);
    QFETCH(double, emissivity);
    QFETCH(double, reflected);
    QFETCH(double, celsius);
    QFETCH(double, fahrenheit);

    const kelvo::EmissivityCorrection correction(
        { cameraEmissivity, cameraReflected }, { emissivity, reflected });
    const std::optional<double> value = correction.celsius(stored);
    QVERIFY(value.has_value());
    QVERIFY2(qAbs(*value - celsius) < 1e-9, qPrintable(QString::number(*value, 'g', 17)));

    // A shot whose every level reads `stored`, through the table the views use.
    const kelvo::CalibrationLine line(
        255, qint16(qRound(stored * 10)), 0, qint16(qRound(stored * 10)) - 1);
    const kelvo::CorrectedTemperatures inF = correction.levelTemperatures(line, kelvo::Fahrenheit);
    QVERIFY(inF.hasTemperature(255));
    QVERIFY2(qAbs(inF.values[255] - fahrenheit) < 1e-9,
        qPrintable(QString::number(inF.values[255], 'g', 17)));
}

void tst_Emissivity::cameraReadingIsTheStoredTableBitForBit_data()
{
    QTest::addColumn<int>("emissivityPercent");
    QTest::addColumn<int>("unit");
    QTest::newRow("0.95 in Celsius") << 95 << int(kelvo::Celsius);
    QTest::newRow("0.95 in Fahrenheit") << 95 << int(kelvo::Fahrenheit);
    QTest::newRow("0.01 in Celsius") << 1 << int(kelvo::Celsius);
    QTest::newRow("1.00 in Fahrenheit") << 100 << int(kelvo::Fahrenheit);
}

void tst_Emissivity::cameraReadingIsTheStoredTableBitForBit()
{
    QFETCH(int, emissivityPercent);
    QFETCH(int, unit);
    // The emissivity as the shot stores it and as a user would type it.
    const kelvo::Surface camera { emissivityPercent / 100.0, 20.0 };
    const kelvo::Surface typed { QString("%1").arg(emissivityPercent / 100.0).toDouble(), 20.0 };
    const kelvo::EmissivityCorrection correction(camera, typed);
    QVERIFY(correction.isIdentity());

    const kelvo::CalibrationLine line(251, 1234, 3, -123);
    const kelvo::LevelTemperatures stored = line.levelTemperatures(unit);
    const kelvo::CorrectedTemperatures corrected = correction.levelTemperatures(line, unit);
    QVERIFY(corrected.missing.none());
    for (size_t level = 0; level < 256; ++level)
        QCOMPARE(bitsOf(corrected.values[level]), bitsOf(stored[level]));
}

void tst_Emissivity::levelsWithoutTemperatureAreMarked()
{
    // A 20 C surface of emissivity 0.5 cannot reflect 150 C surroundings: it would have to
    // radiate less than nothing. From 20 C (level 0) to 120 C (level 255), the colder levels
    // have no temperature, the hotter ones do.
    const kelvo::CalibrationLine line(255, 1200, 0, 200);
    const kelvo::EmissivityCorrection correction({ 0.95, 20.0 }, { 0.5, 150.0 });
    QVERIFY(!correction.celsius(20.0).has_value());
    const kelvo::CorrectedTemperatures corrected
        = correction.levelTemperatures(line, kelvo::Celsius);
    QVERIFY(!corrected.hasTemperature(0));
    QVERIFY(corrected.hasTemperature(255));
    QVERIFY(corrected.missing.any());
    for (size_t level = 0; level < 256; ++level) {
        QVERIFY(std::isfinite(corrected.values[level]));
        // Missing levels are the colder ones, all of them before the first with a temperature.
        if (level > 0 && corrected.missing.test(level))
            QVERIFY(corrected.missing.test(level - 1));
    }
}

void tst_Emissivity::brokenCalibrationIsLeftAsItIs()
{
    // Equal calibration levels give no finite temperature: that is the shot's fault, not a
    // surface without temperature.
    const kelvo::CalibrationLine line(100, 350, 100, 200);
    const kelvo::EmissivityCorrection correction({ 0.95, 20.0 }, { 0.7, 30.0 });
    const kelvo::CorrectedTemperatures corrected
        = correction.levelTemperatures(line, kelvo::Celsius);
    QVERIFY(corrected.missing.none());
    QVERIFY(!std::isfinite(corrected.values[0]));
}

void tst_Emissivity::validValues_data()
{
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<double>("celsius");
    QTest::addColumn<bool>("emissivityValid");
    QTest::addColumn<bool>("temperatureValid");
    QTest::newRow("lowest emissivity, absolute zero") << 0.01 << -273.15 << true << true;
    QTest::newRow("black body, hot") << 1.0 << 1500.0 << true << true;
    QTest::newRow("none, below absolute zero") << 0.0 << -273.16 << false << false;
    QTest::newRow("above one") << 1.01 << 20.0 << false << true;
    QTest::newRow("not a number") << qQNaN() << qQNaN() << false << false;
    QTest::newRow("infinite") << qInf() << qInf() << false << false;
}

void tst_Emissivity::validValues()
{
    QFETCH(double, emissivity);
    QFETCH(double, celsius);
    QFETCH(bool, emissivityValid);
    QFETCH(bool, temperatureValid);
    QCOMPARE(kelvo::isValidEmissivity(emissivity), emissivityValid);
    QCOMPARE(kelvo::isValidTemperature(celsius), temperatureValid);
}

QTEST_GUILESS_MAIN(tst_Emissivity)
#include "tst_emissivity.moc"
