/*
 * Tests how a display range given in temperatures becomes a pair of levels, and how the editor
 * shows levels as temperatures. Two table-driven tests build a table of 256 temperatures, one per
 * level, and pass it to TypedRange, one with typed texts and one with kept numbers; a minV of -1
 * in their data marks a range that gives no levels. The last test writes a shot to a temporary
 * folder, loads it through the store and hands it to a RangeEditor. Where temperatures fall as
 * levels rise, the low temperature belongs to maxV, not to minV.
 */
#include "typedrange.h"

#include "rangeeditor.h"
#include "shotstorefixture.h"

#include <QtTest>

#include <cmath>

// The display range typed as temperatures: read in the locale's format, moved to the nearest
// level, refused with a hint when it cannot be shown.
class tst_TypedRange : public QObject
{
    Q_OBJECT

private slots:
    void typedEnds_data();
    void typedEnds();
    void keptEnds_data();
    void keptEnds();
    void editorShowsTheEndsByTemperature();
};

namespace {
// This is the single character U+2103. The data below also type the unit as a degree sign followed
// by C or c, and both must be accepted.
const QString celsius = QStringLiteral("\u2103");
// How the levels stand for temperatures.
constexpr int rising = 0;
constexpr int falling = 1;
constexpr int none = 2;
}

void tst_TypedRange::typedEnds_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("calibration"); // none: no level has a temperature
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("minV"); // -1: refused
    QTest::addColumn<int>("maxV");
    QTest::addColumn<QString>("hint"); // a part of it; empty for none

    // Level L stands for 20 + 15 L / 255 degrees: 24.0 is level 68, 32.0 level 204.
    QTest::newRow("English") << "en_US" << rising << "24.0" << "32" << 68 << 204 << "";
    QTest::newRow("German comma, unit after")
        << "de_DE" << rising << "24,0" << QString(" 32,0 " + celsius) << 68 << 204 << "";
    // One degree is 255 / 15 = 17 levels, so 24 gives 4 x 17 = 68 and 32 gives 12 x 17 = 204.
    QTest::newRow("unit typed with a degree sign")
        << "en_US" << rising << "24 \u00b0C" << "32.0\u00b0c" << 68 << 204 << "";
    // Level L stands for 35 - 15 L / 255 degrees: the low end lies on the higher level.
    QTest::newRow("falling calibration")
        << "en_US" << falling << "24.0" << "32" << 51 << 187 << "";
    // 31.96 lies at 11.96 x 17 = 203.32 and goes to level 203, which stands for 31.94 and prints
    // as 31.9. The typed value would print as 32.0, so the user is told.
    QTest::newRow("nearest level, a moved end said")
        << "en_US" << rising << "24.02"
        << "31.96" << 68 << 203
        << QString("31.96%1 falls between this shot's steps: it shows 31.9%1, the nearest.")
               .arg(celsius);
    // Half a step is about 0.03 degrees, and both ends lie only 0.02 outside the shot, so they
    // count as its own ends.
    QTest::newRow("within half a step of the ends, no note")
        << "en_US" << rising << "19.98" << "35.02" << 0 << 255 << "";
    QTest::newRow("beyond the shot: narrowed, and said")
        << "en_US" << rising << "-5" << "100" << 0 << 255
        << QString("This shot's temperatures run from 20.0%1 to 35.0%1").arg(celsius);
    QTest::newRow("German window, dot refused, not read as 205")
        << "de_DE" << rising << "20.5"
        << "30" << -1 << -1 << "Use a comma for decimals: 20,5 (not \"20.5\").";
    // An English reader may mean one thousand, another writer 1.0 with a decimal comma. The text
    // is refused with a hint instead of being read either way.
    QTest::newRow("group separator refused")
        << "en_US" << rising << "1,000"
        << "30" << -1 << -1 << "\"1,000\" could be read two ways";
    QTest::newRow("letters") << "en_US" << rising << "24" << "warm" << -1 << -1
                             << "\"warm\" is not a temperature";
    QTest::newRow("empty") << "en_US" << rising << "" << "30" << -1 << -1
                           << "Type both ends of the range.";
    // The hint prints both ends in one format whatever was typed: "30" comes back as 30.0, and in
    // the German row below "24" comes back as 24,0.
    QTest::newRow("low equals high") << "en_US" << rising << "30" << "30.0" << -1 << -1
                                     << QString("The low end (30.0%1) must be below the high "
                                                "end (30.0%1).")
                                            .arg(celsius);
    QTest::newRow("low above high, German")
        << "de_DE" << rising << "32,5" << "24" << -1 << -1
        << QString("The low end (32,5%1) must be below the high end (24,0%1).").arg(celsius);
    // The low end is below the high end as a number, but 24.02 lies at 68.34 and so also lands on
    // level 68. A range without any width is refused.
    QTest::newRow("both on one step") << "en_US" << rising << "24.00" << "24.02" << -1 << -1
                                      << "fall on the same step of this shot (24.0";
    QTest::newRow("no temperatures") << "en_US" << none << "24" << "32" << -1 << -1
                                     << "This shot holds no temperatures";
}

void tst_TypedRange::typedEnds()
{
    QFETCH(QString, locale);
    QFETCH(int, calibration);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, minV);
    QFETCH(int, maxV);
    QFETCH(QString, hint);

    std::array<double, 256> temperatures {};
    // The index is the level. Without a calibration each entry is NaN, which stands for a level
    // that has no temperature.
    for (int level = 0; level < 256; ++level)
        temperatures[size_t(level)] = calibration == rising ? 20.0 + 15.0 * level / 255.0
            : calibration == falling                        ? 35.0 - 15.0 * level / 255.0
                                                            : qQNaN();
    const TypedRange::Levels levels
        = TypedRange::fromTexts(low, high, temperatures, celsius, QLocale(locale));
    QCOMPARE(levels.ok, minV >= 0);
    // The levels are compared only for an accepted range; a refused one promises nothing about
    // them.
    if (levels.ok) {
        QCOMPARE(levels.minV, minV);
        QCOMPARE(levels.maxV, maxV);
    }
    // An accepted range can carry a hint as well, so an empty expectation demands that there is
    // none, while any other text need only be part of the hint.
    if (hint.isEmpty())
        QCOMPARE(levels.hint, QString());
    else
        QVERIFY2(levels.hint.contains(hint), qPrintable(levels.hint));
}

void tst_TypedRange::keptEnds_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("minV"); // -1: shown in the shot's own range
    QTest::addColumn<int>("maxV");
    QTest::addColumn<QString>("hint"); // empty for none

    // Level L stands for 20 + 15 L / 255 degrees.
    QTest::newRow("inside: no note") << 24.0 << 32.0 << 68 << 204 << "";
    // The shot runs from 20.0 to 35.0, so both kept ends are clipped, to levels 0 and 255. The
    // hint names the kept range, the shot's reach and what is shown.
    QTest::newRow("wider: clipped to the shot, and said")
        << 10.0 << 50.0 << 0 << 255
        << QString("Kept range 10.0\u201350.0%1; this shot reaches 20.0\u201335.0%1: shown "
                   "20.0\u201335.0%1.")
               .arg(celsius);
    QTest::newRow("reaching in from below")
        << 10.0 << 32.0 << 0 << 204
        << QString("Kept range 10.0\u201332.0%1; this shot reaches 20.0\u201335.0%1: shown "
                   "20.0\u201332.0%1.")
               .arg(celsius);
    // Nothing of the kept range overlaps the shot. Clipping would put both ends on level 255, so
    // no levels are given and only the hint explains it.
    QTest::newRow("wholly above: the shot's own range, said")
        << 40.0 << 50.0 << -1 << -1
        << QString("Kept range 40.0\u201350.0%1 lies outside this shot's 20.0\u201335.0%1: it "
                   "is shown in its own range.")
               .arg(celsius);
}

void tst_TypedRange::keptEnds()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, minV);
    QFETCH(int, maxV);
    QFETCH(QString, hint);

    std::array<double, 256> temperatures {};
    for (int level = 0; level < 256; ++level)
        temperatures[size_t(level)] = 20.0 + 15.0 * level / 255.0;
    const TypedRange::Levels levels
        = TypedRange::keptToLevels(low, high, temperatures, celsius, QLocale::c());
    QCOMPARE(levels.ok, minV >= 0);
    if (levels.ok) {
        QCOMPARE(levels.minV, minV);
        QCOMPARE(levels.maxV, maxV);
    }
    // Compared in full, unlike in typedEnds(), so the wording and the C locale's decimal point are
    // fixed here.
    QCOMPARE(levels.hint, hint);
}

void tst_TypedRange::editorShowsTheEndsByTemperature()
{
    // An inverted shot: level 0 stands for 50.0 degrees, level 255 for 10.0.
    QLocale::setDefault(QLocale::c());
    // The folder is deleted with this object, so it must outlive the use of the shot inside it.
    QTemporaryDir dir;
    QVERIFY(ShotWriter::write(dir.filePath("IR_0001.bmp"),
        ShotWriter::inverted(ShotWriter::makeSpec(320, 240, [](int x, int) { return x; }))));
    QString error;
    IShotStore* store = loadShotStore(&error);
    QVERIFY2(store, qPrintable(error));
    QVERIFY(store->setFolder(dir.path(), true));
    IImageFile* file = store->files().value(0);
    // value(0) gives a null pointer when the store found no file, so the pointer is tested before
    // load() is called.
    QVERIFY(file && file->load());

    RangeEditor editor;
    editor.setFile(file);
    QCOMPARE(editor.lowText() + '|' + editor.highText(), QStringLiteral("10.0|50.0"));
    // The plate moved the hot end down to level 55.
    editor.showRange(55, 255, false);
    // Level 55 stands for 50 - 40 x 55 / 255 = 41.37 degrees, shown as 41.4. The low text is
    // unchanged because it belongs to level 255.
    QCOMPARE(editor.lowText() + '|' + editor.highText(), QStringLiteral("10.0|41.4"));
    // A kept range holds its temperatures and lands on the same levels again.
    editor.setKeepsRange(true);
    editor.showRange(55, 200, true);
    const TypedRange::Levels kept = editor.keptLevels();
    QVERIFY2(kept.ok, qPrintable(kept.hint));
    // The kept temperatures are 41.37 for level 55 and 18.63 for level 200. On the way back the
    // hotter one must become minV again, as the levels run against the temperatures.
    QCOMPARE(kept.minV, 55);
    QCOMPARE(kept.maxV, 200);
}

QTEST_MAIN(tst_TypedRange)
#include "tst_typedrange.moc"
