// The plate widget on real shots read through the ShotStore plug-in.
#include "imageplate.h"
#include "shotfixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {
// Delivered straight through sendEvent, so the widget has handled the move when this returns. A
// move has no button of its own; the held ones go in buttons, which marks it as a drag.
void moveMouse(QWidget* widget, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(
        QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QString celsius(const char* number)
{
    return QString::fromLatin1(number) + QString::fromUtf8("\u2103");
}

QString fahrenheit(const char* number)
{
    return QString::fromLatin1(number) + QString::fromUtf8("\u2109");
}
}

class tst_ImagePlate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void barShowsThePaletteHottestOnTop();
    void handlesSetTheRange();
    void doubleClickRestoresTheFullRange();
    void newFileRestoresTheFullRange();
    void labelsFollowRangeAndUnit();
    void invertedShotShowsItsHotEndOnTop();
    void isothermLevelsShowInItsColour_data();
    void isothermLevelsShowInItsColour();
    void noFileShowsAnEmptyPlate_data();
    void noFileShowsAnEmptyPlate();

private:
    QPoint rowOf(int level) const;
    void dragFromTo(int fromLevel, int toLevel);

    ShotFixture* m_shots = nullptr;
    // The four files come from m_shots, are shared by all tests and are not deleted here. A test
    // that changes a unit must leave it as the next one expects.
    IImageFile* m_ramp = nullptr;
    IImageFile* m_other = nullptr;
    IImageFile* m_broken = nullptr;
    IImageFile* m_inverted = nullptr; // level 0 at 50.0 degrees, level 255 at 10.0
    ImagePlate* m_plate = nullptr;
};

void tst_ImagePlate::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    ShotSpec other = ShotFixture::rampSpec();
    other.palette = ShotWriter::greyPalette();
    // The order here fixes the numbers passed to file() below: 0 the ramp, 1 the same ramp in
    // grey, 2 the entry with longLength + 1, used as the file that does not decode, 3 the inverted
    // ramp.
    m_shots = new ShotFixture({ { ShotFixture::rampSpec() }, { other },
        { other, ShotFormat::longLength + 1 }, { ShotWriter::inverted(ShotFixture::rampSpec()) } });
    QVERIFY2(m_shots->error().isEmpty(), qPrintable(m_shots->error()));
    m_ramp = m_shots->file(0);
    m_other = m_shots->file(1);
    m_broken = m_shots->file(2);
    m_inverted = m_shots->file(3);
}

void tst_ImagePlate::cleanupTestCase()
{
    delete m_shots;
}

void tst_ImagePlate::init()
{
    // Runs before every test and data row. The plate is new each time but the file is not:
    // labelsFollowRangeAndUnit leaves it in unit 1, which would turn the next test's labels to
    // Fahrenheit.
    m_ramp->setUnit(0);
    m_plate = new ImagePlate;
    m_plate->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Contents tall enough for one bar row per level.
    const int margins = 2 * (m_plate->fontMetrics().height() / 2 + 4);
    // With a text line of 12 pixels the margins are 2 * (6 + 4) = 20, so the contents are 276 high
    // and the bar has 256 rows. On a shorter bar levels would share rows, and a drag could not
    // reach each level exactly.
    m_plate->resize(120, margins + 256 + 2 * m_plate->frameWidth());
    m_plate->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_plate));
    m_plate->setImageFile(m_ramp);
    QCOMPARE(m_plate->plateLayout().bar().height(), 256);
}

void tst_ImagePlate::cleanup()
{
    delete m_plate;
    m_plate = nullptr;
}

// One point serves as mouse position and as pixel of the grabbed image, which agree at a device
// pixel ratio of 1. The floor picks the pixel row that the level's position falls in.
QPoint tst_ImagePlate::rowOf(int level) const
{
    const PlateLayout layout = m_plate->plateLayout();
    return QPoint(layout.bar().center().x(), int(std::floor(layout.yOfLevel(level))));
}

// The stop half way gives the plate an intermediate range, so one drag can bring several
// rangeChanged signals and callers look at the last. With one row per level, 255 to 200 is a pull
// of 55 levels.
void tst_ImagePlate::dragFromTo(int fromLevel, int toLevel)
{
    const QPoint from = rowOf(fromLevel);
    const QPoint to = rowOf(toLevel);
    QTest::mousePress(m_plate, Qt::LeftButton, {}, from);
    moveMouse(m_plate, (from + to) / 2, Qt::LeftButton);
    moveMouse(m_plate, to, Qt::LeftButton);
    QTest::mouseRelease(m_plate, Qt::LeftButton, {}, to);
}

void tst_ImagePlate::barShowsThePaletteHottestOnTop()
{
    const QImage shown = m_plate->grab().toImage();
    const QVector<QColor>& palette = m_ramp->data()->paletteColors;
    // Every row but the few under the handles' marks at the two ends.
    for (int level = 3; level <= 252; ++level) {
        // paletteColors lists level 255 first.
        if (shown.pixel(rowOf(level)) != palette.at(255 - level).rgb())
            QFAIL(qPrintable(QString("level %1").arg(level)));
    }
}

void tst_ImagePlate::handlesSetTheRange()
{
    QSignalSpy changes(m_plate, &ImagePlate::rangeChanged);
    dragFromTo(255, 200);
    QVERIFY(changes.count() >= 1);
    QCOMPARE(changes.last()[0].toInt(), 0);
    QCOMPARE(changes.last()[1].toInt(), 200);

    // The low handle dragged past the high one stops just below it.
    dragFromTo(0, 240);
    QCOMPARE(changes.last()[0].toInt(), 199);
    QCOMPARE(changes.last()[1].toInt(), 200);
    // Looks at the ranges on the way too: the drag to 240 passes level 120 first, and the order
    // must hold there as well.
    for (const QList<QVariant>& change : qAsConst(changes)) {
        const int minV = change[0].toInt();
        const int maxV = change[1].toInt();
        QVERIFY(0 <= minV && minV < maxV && maxV <= 255);
    }

    // The bar shows each level as the viewer colours it now: all above 200 in the top colour.
    const QImage shown = m_plate->grab().toImage();
    const QVector<QColor>& palette = m_ramp->data()->paletteColors;
    QCOMPARE(shown.pixel(rowOf(230)), palette.first().rgb());
    QCOMPARE(shown.pixel(rowOf(20)), palette.last().rgb());

    // Pulled between the handles, the span moves as a whole; a press on the bar above the
    // span brings the high handle there.
    m_plate->resetRange();
    dragFromTo(255, 100);
    // The range is 0 to 100 here. Level 50 is far from both handles, so this takes the span, and
    // 30 levels up make it 30 to 130.
    dragFromTo(50, 80);
    QCOMPARE(m_plate->range().minV, 30);
    QCOMPARE(m_plate->range().maxV, 130);
    QTest::mouseClick(m_plate, Qt::LeftButton, {}, rowOf(180));
    QCOMPARE(m_plate->range().maxV, 180);
    QCOMPARE(changes.last()[1].toInt(), 180);
}

void tst_ImagePlate::doubleClickRestoresTheFullRange()
{
    dragFromTo(255, 120);
    QSignalSpy changes(m_plate, &ImagePlate::rangeChanged);
    // mouseDClick also sends the press and release of a first click, which may bring signals of
    // their own; so only the last change is compared.
    QTest::mouseDClick(m_plate, Qt::LeftButton, {}, rowOf(60));
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last()[0].toInt(), 0);
    QCOMPARE(changes.last()[1].toInt(), 255);
    QVERIFY(m_plate->range().isFull());
}

void tst_ImagePlate::newFileRestoresTheFullRange()
{
    // Leaves 70 to 255. Under that range level 20, looked at below, would have the coldest colour,
    // so finding its own colour shows that the drawing went back to the full range too.
    dragFromTo(0, 70);
    QSignalSpy changes(m_plate, &ImagePlate::rangeChanged);
    m_plate->setImageFile(m_other);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes[0][0].toInt(), 0);
    QCOMPARE(changes[0][1].toInt(), 255);
    // And shows the new file's palette.
    QCOMPARE(m_plate->grab().toImage().pixel(rowOf(20)),
        m_other->data()->paletteColors.at(255 - 20).rgb());
}

void tst_ImagePlate::labelsFollowRangeAndUnit()
{
    QCOMPARE(m_plate->highText(), celsius("35.0"));
    QCOMPARE(m_plate->lowText(), celsius("20.0"));
    dragFromTo(255, 128);
    QCOMPARE(m_plate->highText(), celsius("27.5"));

    const QImage before = m_plate->grab().toImage();
    m_ramp->setUnit(1);
    // Converted from the exact value: level 128 is 27.529 degrees, and 27.529 * 1.8 + 32 = 81.55,
    // shown as 81.6. The rounded 27.5 would give 81.5.
    QCOMPARE(m_plate->highText(), fahrenheit("81.6"));
    QCOMPARE(m_plate->lowText(), fahrenheit("68.0"));
    QVERIFY(m_plate->grab().toImage() != before);

    // Only the shown file is followed.
    m_plate->setImageFile(m_other);
    m_other->setUnit(0);
    m_ramp->setUnit(1);
    // 35.0 and not 27.5: the change of file also undid the drag to 128.
    QCOMPARE(m_plate->highText(), celsius("35.0"));
}

void tst_ImagePlate::invertedShotShowsItsHotEndOnTop()
{
    // rowOf(place): the bar's places from the cold end, which are level 255 - place here.
    m_plate->setPaletteName(QStringLiteral("whitehot"));
    m_plate->setImageFile(m_inverted);
    QCOMPARE(m_plate->lowText(), celsius("10.0"));
    QCOMPARE(m_plate->highText(), celsius("50.0"));
    QImage shown = m_plate->grab().toImage();
    // Place 250 is level 5. The shade goes by heat, not by level, so it equals the place counted
    // from the cold end.
    QCOMPARE(shown.pixel(rowOf(250)), qRgb(250, 250, 250));
    QCOMPARE(shown.pixel(rowOf(5)), qRgb(5, 5, 5));

    // The top handle holds the hot end, level 0: dragged down, the hot end moves to level 55.
    QSignalSpy changes(m_plate, &ImagePlate::rangeChanged);
    dragFromTo(255, 200);
    QCOMPARE(changes.last()[0].toInt(), 55);
    QCOMPARE(changes.last()[1].toInt(), 255);
    // 50 - 40 * 55 / 255 = 41.37. The high label follows the hot end, although that is the range's
    // low level here.
    QCOMPARE(m_plate->highText(), celsius("41.4"));
    QCOMPARE(m_plate->lowText(), celsius("10.0"));
    shown = m_plate->grab().toImage();
    QCOMPARE(shown.pixel(rowOf(230)), qRgb(255, 255, 255)); // hotter than the range
    // Place 100 is level 155, which is 100 of the 200 levels between 255 and 55: 127.5 out of 255,
    // rounded up.
    QCOMPARE(shown.pixel(rowOf(100)), qRgb(128, 128, 128)); // half way up the range
}

void tst_ImagePlate::noFileShowsAnEmptyPlate_data()
{
    QTest::addColumn<bool>("broken");
    QTest::newRow("null") << false;
    QTest::newRow("a file that does not decode") << true;
}

void tst_ImagePlate::noFileShowsAnEmptyPlate()
{
    QFETCH(bool, broken);
    // Narrowed first, so that going back to the full range is a real change and gives a signal to
    // count.
    dragFromTo(255, 90);
    QSignalSpy changes(m_plate, &ImagePlate::rangeChanged);
    m_plate->setImageFile(broken ? m_broken : nullptr);
    // A file that does not decode is not kept: the plate then reports no file, just as for null.
    QCOMPARE(m_plate->imageFile(), nullptr);
    QCOMPARE(changes.count(), 1); // back to the full range
    QVERIFY(m_plate->lowText().isEmpty());

    const QImage shown = m_plate->grab().toImage();
    const QRect inside = m_plate->contentsRect();
    const QRgb background = shown.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); y += 3)
        for (int x = inside.left(); x <= inside.right(); x += 3)
            QCOMPARE(shown.pixel(x, y), background);

    dragFromTo(255, 40);
    QCOMPARE(changes.count(), 1);
}

void tst_ImagePlate::isothermLevelsShowInItsColour_data()
{
    // The ramp puts level L at 20 + 15 L / 255 degrees Celsius.
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("lowC");
    QTest::addColumn<double>("highC");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("first"); // the levels inside, -1 for none
    QTest::addColumn<int>("last");
    // 30 degrees is exactly level 170, as 15 * 170 / 255 = 10, so the limit itself counts as
    // inside. Above and Below take their limit from lowC.
    QTest::newRow("above 30 degrees")
        << int(IsothermRecord::Mode::Above) << 30.0 << 0.0 << 0 << 170 << 255;
    // The limits come in reverse order and stay in Celsius whatever unit is shown. 25.0 is exactly
    // level 85; 27.5 falls at 127.5, so 127 is the last level inside.
    QTest::newRow("between, shown in Fahrenheit")
        << int(IsothermRecord::Mode::Between) << 27.5 << 25.0 << 1 << 85 << 127;
    QTest::newRow("below 21 degrees")
        << int(IsothermRecord::Mode::Below) << 21.0 << 0.0 << 0 << 0 << 17;
    QTest::newRow("above every level")
        << int(IsothermRecord::Mode::Above) << 60.0 << 0.0 << 0 << -1 << -1;
    QTest::newRow("off") << int(IsothermRecord::Mode::Off) << 30.0 << 0.0 << 0 << -1 << -1;
}

void tst_ImagePlate::isothermLevelsShowInItsColour()
{
    QFETCH(int, mode);
    QFETCH(double, lowC);
    QFETCH(double, highC);
    QFETCH(int, unit);
    QFETCH(int, first);
    QFETCH(int, last);
    const QColor magenta(255, 0, 255);
    m_plate->setIsotherm({ IsothermRecord::Mode(mode), lowC, highC, magenta });
    m_ramp->setUnit(unit);
    // Kept for the next shot, which has the same levels in other colours.
    for (IImageFile* file : { m_ramp, m_other }) {
        m_plate->setImageFile(file);
        file->setUnit(unit);
        const QImage shown = m_plate->grab().toImage();
        for (int level = 3; level <= 252; ++level) {
            const bool inside = level >= first && level <= last && first >= 0;
            if ((shown.pixel(rowOf(level)) == magenta.rgb()) != inside)
                QFAIL(qPrintable(QString("level %1 of %2").arg(level).arg(file == m_other)));
        }
    }
    // init resets the ramp only, so this file has to be put back here for the tests that show it
    // later.
    m_other->setUnit(0);
}

QTEST_MAIN(tst_ImagePlate)
#include "tst_imageplate.moc"
