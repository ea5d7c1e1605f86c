// Placing the picture in a view, and colouring levels through the display range.
#include "displayrange.h"
#include "isotherm.h"
#include "palettes.h"
#include "shotview.h"
#include "viewtransform.h"

#include <QtTest>

#include <cmath>

// Lets a DisplayRange travel through a QVariant, which the range column of paletteTables_data
// needs.
Q_DECLARE_METATYPE(DisplayRange)

class tst_ViewTransform : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void pixelAt_data();
    void pixelAt();
    void scaledAgreesWithPixelAt_data();
    void scaledAgreesWithPixelAt();
    void pixelCentreMapsBack();
    void paletteIndex_data();
    void paletteIndex();
    void levelColoursFullRangeIsThePalette();
    void normalizedRange();
    void paletteTables_data();
    void paletteTables();
    void isothermDefaultIsInNoPalette_data();
    void isothermDefaultIsInNoPalette();
};

// The picture is scaled by the smaller of the two side ratios and centred in what is left over.
void tst_ViewTransform::placement_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("target");
    QTest::newRow("same size") << QSize(320, 240) << QRect(0, 0, 320, 240) << QRect(0, 0, 320, 240);
    QTest::newRow("twice, offset area")
        << QSize(320, 240) << QRect(3, 4, 640, 480) << QRect(3, 4, 640, 480);
    // The ratios are 1000/320 = 3.125 and 480/240 = 2. The smaller gives 640 by 480, and (1000 -
    // 640) / 2 = 180 is the left margin.
    QTest::newRow("wide area centres across")
        << QSize(320, 240) << QRect(0, 0, 1000, 480) << QRect(180, 0, 640, 480);
    QTest::newRow("tall area centres down")
        << QSize(320, 240) << QRect(0, 0, 320, 500) << QRect(0, 130, 320, 240);
    // The same rule shrinks: the ratios are 0.5 and 0.67, so 160 by 120 is shown with (160 - 120)
    // / 2 = 20 above it.
    QTest::newRow("smaller than the picture")
        << QSize(320, 240) << QRect(0, 0, 160, 160) << QRect(0, 20, 160, 120);
}

void tst_ViewTransform::placement()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, area);
    QFETCH(QRect, target);
    QCOMPARE(ViewTransform(picture, area).target(), target);
}

void tst_ViewTransform::pixelAt_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QPoint>("pixel");
    const QRect twice(0, 0, 640, 480);
    QTest::newRow("2x first pixel") << twice << QPoint(0, 0) << true << QPoint(0, 0);
    QTest::newRow("2x second half of first pixel") << twice << QPoint(1, 1) << true << QPoint(0, 0);
    QTest::newRow("2x next pixel") << twice << QPoint(2, 3) << true << QPoint(1, 1);
    QTest::newRow("2x last pixel") << twice << QPoint(639, 479) << true << QPoint(319, 239);
    QTest::newRow("2x just outside") << twice << QPoint(640, 10) << false << QPoint();
    const QRect oneAndHalf(0, 0, 480, 360);
    // The centre of the view pixel decides, not its corner: (4 + 0.5) / 1.5 = 3 and (7 + 0.5) /
    // 1.5 = 5. Without the half, 4 / 1.5 would give column 2.
    QTest::newRow("1.5x") << oneAndHalf << QPoint(4, 7) << true << QPoint(3, 5);
    QTest::newRow("1.5x last") << oneAndHalf << QPoint(479, 359) << true << QPoint(319, 239);
    const QRect letterbox(0, 0, 1000, 480);
    // The picture starts at column 180 in this area, so 179 is the last column of the margin and
    // the next row is the first that hits.
    QTest::newRow("letterbox left margin") << letterbox << QPoint(179, 100) << false << QPoint();
    QTest::newRow("letterbox first column")
        << letterbox << QPoint(180, 100) << true << QPoint(0, 50);
    const QRect half(0, 0, 160, 120);
    // When shrunk, a view pixel covers several picture pixels and the one under its centre is
    // taken: 10.5 * 2 = 21.
    QTest::newRow("half size") << half << QPoint(10, 10) << true << QPoint(21, 21);
}

void tst_ViewTransform::pixelAt()
{
    QFETCH(QRect, area);
    QFETCH(QPoint, pos);
    QFETCH(bool, inside);
    QFETCH(QPoint, pixel);
    const ViewTransform view(QSize(320, 240), area);
    // No row expects -1,-1, so a hit that fails to write the pixel is noticed. After a miss the
    // value is not looked at.
    QPoint found(-1, -1);
    QCOMPARE(view.pixelAt(pos, &found), inside);
    if (inside)
        QCOMPARE(found, pixel);
}

// The sizes are used with a picture of 32 by 24, so 640 by 480 enlarges it 20 times and 211 by 158
// about 6.6 times. At uneven factors some picture columns are a view pixel wider than others, and
// there the two ways of rounding could part.
void tst_ViewTransform::scaledAgreesWithPixelAt_data()
{
    QTest::addColumn<QSize>("viewSize");
    QTest::newRow("2x") << QSize(640, 480);
    QTest::newRow("1.5x") << QSize(480, 360);
    QTest::newRow("odd 2.37x") << QSize(759, 569);
    QTest::newRow("shrunk") << QSize(211, 158);
}

// Drawing and hit testing must agree, or the cursor would name another pixel than the one seen
// under it. Each pixel of the scaled image is therefore compared with the picture pixel that
// pixelAt finds for it.
void tst_ViewTransform::scaledAgreesWithPixelAt()
{
    QFETCH(QSize, viewSize);
    // Red reaches 31 * 7 = 217 and green 23 * 10 = 230, so nothing overflows and each pixel has a
    // colour of its own. A neighbour taken by mistake cannot pass.
    QImage picture(32, 24, QImage::Format_RGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixel(x, y, qRgb(x * 7, y * 10, 99));
    const ViewTransform view(picture.size(), QRect(QPoint(0, 0), viewSize));
    const QImage scaled = view.scaled(picture);
    QCOMPARE(scaled.size(), view.target().size());
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            QPoint pixel;
            // The scaled image counts from its own corner and pixelAt from the view's, so the
            // target's corner is added. It is not 0,0 when the fit leaves a margin.
            QVERIFY(view.pixelAt(view.target().topLeft() + QPoint(x, y), &pixel));
            if (scaled.pixel(x, y) != picture.pixel(pixel))
                QFAIL(qPrintable(QString("view pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void tst_ViewTransform::pixelCentreMapsBack()
{
    // Both areas show the picture at more than its own size, the second barely: 333/320 is about
    // 1.04. This matters, since in a shrunk view several picture pixels share one view pixel and
    // could not all map back.
    for (const QRect& area : { QRect(5, 5, 640, 480), QRect(0, 0, 333, 777) }) {
        const ViewTransform view(QSize(320, 240), area);
        for (const QPoint& p : { QPoint(0, 0), QPoint(319, 239), QPoint(100, 17) }) {
            // The view pixel that holds the centre.
            const QPointF centre = view.pixelCentre(p);
            // View pixel n spans n up to n + 1, so flooring finds the one holding the centre.
            // Rounding could step on to its neighbour.
            const QPoint holder(int(std::floor(centre.x())), int(std::floor(centre.y())));
            QPoint back;
            QVERIFY(view.pixelAt(holder, &back));
            QCOMPARE(back, p);
        }
    }
}

void tst_ViewTransform::paletteIndex_data()
{
    QTest::addColumn<int>("minV");
    QTest::addColumn<int>("maxV");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("inverted"); // level 0 the hottest
    QTest::newRow("full range is the level") << 0 << 255 << 128 << 128 << false;
    QTest::newRow("full range top") << 0 << 255 << 255 << 255 << false;
    QTest::newRow("below the range") << 100 << 200 << 60 << 0 << false;
    QTest::newRow("at the low end") << 100 << 200 << 100 << 0 << false;
    QTest::newRow("at the high end") << 100 << 200 << 200 << 255 << false;
    QTest::newRow("above the range") << 100 << 200 << 250 << 255 << false;
    // (150 - 100) * 255 / 100 = 127.5, which rounds up to 128.
    QTest::newRow("middle") << 100 << 200 << 150 << 128 << false;
    QTest::newRow("one level wide") << 100 << 101 << 101 << 255 << false;
    // An inverted shot's palette runs the other way over its levels: the hottest entry at 0.
    QTest::newRow("inverted, full range, level 0 is the hottest") << 0 << 255 << 0 << 255 << true;
    QTest::newRow("inverted, full range, level 255 is the coldest") << 0 << 255 << 255 << 0 << true;
    QTest::newRow("inverted, below the range is hotter") << 100 << 200 << 60 << 255 << true;
    QTest::newRow("inverted, above the range is colder") << 100 << 200 << 250 << 0 << true;
    // Also 127.5 before rounding, hence 128. Turning the rounded index round instead would give
    // 255 - 128 = 127.
    QTest::newRow("inverted, middle") << 100 << 200 << 150 << 128 << true;
}

void tst_ViewTransform::paletteIndex()
{
    QFETCH(int, minV);
    QFETCH(int, maxV);
    QFETCH(int, level);
    QFETCH(int, index);
    QFETCH(bool, inverted);
    // The first line falls from 500 at level 0 to 100 at level 255, which makes the order
    // inverted. The default line counts as rising.
    const kelvo::LevelOrder order(
        inverted ? kelvo::CalibrationLine(0, 500, 255, 100) : kelvo::CalibrationLine());
    // Checks the premise first, so that a wrong index below is not confused with a wrongly judged
    // order.
    QCOMPARE(order.isInverted(), inverted);
    QCOMPARE(DisplayColours::paletteIndex(level, DisplayRange { minV, maxV }, order), index);
}

void tst_ViewTransform::levelColoursFullRangeIsThePalette()
{
    // paletteColors lists level 255 first.
    QVector<QColor> paletteColors;
    for (int i = 0; i < 256; ++i)
        paletteColors.append(QColor(255 - i, i, 7));
    const kelvo::LevelOrder rising;
    // Level 0 takes the last entry of the list, i = 255, which is (0, 255, 7), so red has to rise
    // with the level.
    const QVector<QRgb> colours
        = DisplayColours::levelColours(paletteColors, DisplayRange(), rising);
    for (int level = 0; level < 256; ++level)
        QCOMPARE(colours[level], qRgb(level, 255 - level, 7));
    // Levels up to 10 take the coldest colour and levels from 20 the hottest, so the whole palette
    // is spent on the ten steps between.
    const QVector<QRgb> narrow = DisplayColours::levelColours(paletteColors, { 10, 20 }, rising);
    QCOMPARE(narrow[0], qRgb(0, 255, 7));
    QCOMPARE(narrow[20], qRgb(255, 0, 7));
    // An empty list has to give black for a level instead of being indexed.
    QCOMPARE(
        DisplayColours::levelColours(QVector<QColor>(), DisplayRange(), rising)[3], qRgb(0, 0, 0));
    // Level 0 the hottest: the palette's hot end at level 0.
    const kelvo::LevelOrder inverted(kelvo::CalibrationLine(0, 500, 255, 100));
    const QVector<QRgb> upsideDown
        = DisplayColours::levelColours(paletteColors, DisplayRange(), inverted);
    for (int level = 0; level < 256; ++level)
        QCOMPARE(upsideDown[level], qRgb(255 - level, level, 7));
}

void tst_ViewTransform::normalizedRange()
{
    // Both limits are brought into 0 to 255, giving 255 and 0, and put in order as well.
    QVERIFY(DisplayRange::normalized(300, -5) == (DisplayRange { 0, 255 }));
    QVERIFY(DisplayRange::normalized(90, 40) == (DisplayRange { 40, 90 }));
}

void tst_ViewTransform::paletteTables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("level");
    QTest::addColumn<DisplayRange>("range");
    QTest::addColumn<QRgb>("colour");
    const DisplayRange full;
    // The camera's list holds level 255 first: colour (i, 0, 255 - i) at list place i.
    QTest::newRow("camera coldest") << "camera" << 0 << full << qRgb(255, 0, 0);
    QTest::newRow("camera hottest") << "camera" << 255 << full << qRgb(0, 0, 255);
    // A name that is not built in gives the camera's own palette, so a lookup never comes back
    // empty.
    QTest::newRow("unknown is the camera's") << "sepia" << 255 << full << qRgb(0, 0, 255);
    QTest::newRow("white hot middle") << "whitehot" << 100 << full << qRgb(100, 100, 100);
    // Level 150 lies halfway through the range and takes entry 128, which in white hot is the grey
    // of that value.
    QTest::newRow("white hot through a range")
        << "whitehot" << 150 << DisplayRange { 100, 200 } << qRgb(128, 128, 128);
    QTest::newRow("black hot hottest") << "blackhot" << 255 << full << qRgb(0, 0, 0);
    QTest::newRow("rainbow coldest is blue") << "rainbow" << 0 << full << qRgb(0, 0, 255);
    QTest::newRow("rainbow hottest is red") << "rainbow" << 255 << full << qRgb(255, 0, 0);
    // Eight bands, brightness 120 up to 255: the hottest is hue 320, saturation 162, value 255.
    QTest::newRow("high contrast coldest") << "highcontrast" << 0 << full << qRgb(60, 0, 120);
    // The lowest channel is 255 - 162 = 93. Hue 320 is a third of the way from magenta at 300 to
    // red at 360, so blue has dropped by a third of 162, to 201.
    QTest::newRow("high contrast hottest") << "highcontrast" << 255 << full << qRgb(255, 93, 201);
}

void tst_ViewTransform::paletteTables()
{
    QFETCH(QString, name);
    QFETCH(int, level);
    QFETCH(DisplayRange, range);
    QFETCH(QRgb, colour);
    QVector<QColor> camera;
    for (int i = 0; i < 256; ++i)
        camera.append(QColor(i, 0, 255 - i));
    const QVector<QRgb> table = Palettes::table(name, camera);
    QCOMPARE(table.size(), 256);
    // This levelColours takes a table with the coldest entry first, while the one for a list of
    // QColor expects the hottest first. Mixing them up turns the picture's colours round.
    QCOMPARE(DisplayColours::levelColours(table, range, kelvo::LevelOrder()).at(level), colour);
    // Every built-in palette runs from a darker cold end to a lighter hot end but black hot.
    for (const QString& builtIn : Palettes::names()) {
        const QVector<QRgb> t = Palettes::table(builtIn, camera);
        // The camera palette is left out as its brightness depends on the shot: the list above
        // runs from red, grey value 87, to blue, 39.
        if (builtIn != QLatin1String("camera") && builtIn != QLatin1String("blackhot"))
            QVERIFY2(qGray(t.first()) < qGray(t.last()), qPrintable(builtIn));
    }
}

void tst_ViewTransform::isothermDefaultIsInNoPalette_data()
{
    // Each palette's 256 entries; the camera's own come from the shot's RGB565 words, so every
    // word a camera could store is tried.
    QTest::addColumn<QString>("name");
    for (const QString& name : Palettes::names())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_ViewTransform::isothermDefaultIsInNoPalette()
{
    QFETCH(QString, name);
    const QRgb isotherm = Isotherm::defaultColour();
    const bool camera = name == QLatin1String(Palettes::camera);
    // 256 rounds of 256 entries cover all 65536 values of a 16-bit word. The other palettes do not
    // take their colours from the camera's list, so one round is enough for them.
    for (int chunk = 0; chunk < (camera ? 256 : 1); ++chunk) {
        QVector<QColor> cameraColours;
        for (int k = 0; k < 256; ++k)
            cameraColours.append(QColor::fromRgb(ShotParts::rgbOf(quint16(chunk * 256 + k))));
        const QVector<QRgb> table = Palettes::table(name, cameraColours);
        QCOMPARE(table.size(), 256);
        const int at = table.indexOf(isotherm);
        // The camera's list is turned round in the table, so entry e stands for word from + 255 -
        // e: entry 10 of the words from 512 is word 757.
        QVERIFY2(at < 0, qPrintable(QString("entry %1 of words from %2").arg(at).arg(chunk * 256)));
    }
}

// QImage, QColor and the geometry types work without a GUI application, so this test needs no
// display.
QTEST_GUILESS_MAIN(tst_ViewTransform)
#include "tst_viewtransform.moc"
