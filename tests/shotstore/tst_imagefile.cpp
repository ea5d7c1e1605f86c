/*
 * Builds shot files with ShotWriter, damages some of them, and checks what ShotDecoder and
 * ImageFile make of the bytes. Most tests fill a ShotSpec, let writeFile() or loadedFile() put it
 * into one shared temporary folder, load it and compare the record with the spec or with literal
 * numbers. The spec holds the levels in picture order and the writer turns them into the order of
 * the model code, so a matching record proves that the decoder undoes that step. The later tests
 * follow the state of one ImageFile across calls: its unit, repeated loads, a file that vanishes
 * and validity fixed at construction.
 */
#include "imagefile.h"
#include "shotdecoder.h"
#include "shotwriter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The decoder and the file object, on files written by the shot-file writer.
class tst_ImageFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added, so the column names here must match the QFETCH names there.
    void lengths_data();
    void lengths();
    void pictureSizes_data();
    void pictureSizes();
    void storedOrder_data();
    void storedOrder();
    void roundTrip_data();
    void roundTrip();
    void markedPoints_data();
    void markedPoints();
    void temperatures_data();
    void temperatures();
    void equalLevelsGiveNonFiniteTemperatures();
    void colours_data();
    void colours();
    void paletteOrder();
    void scalars();
    void unit_data();
    void unit();
    void setUnitEmitsOnEveryCall();
    void secondLoadReadsOnlyAChangedShot();
    void fileGoneAfterLoad_data();
    void fileGoneAfterLoad();
    void failedLoadLeavesRecordEmpty();
    void validityAtConstruction_data();
    void validityAtConstruction();
    void casts_data();
    void casts();

private:
    // An empty name gives the file a number of its own; a given name replaces a file that already
    // has it.
    QString writeFile(const QByteArray& bytes, const QString& name = QString());
    std::unique_ptr<ImageFile> loadedFile(const QByteArray& bytes);

    // Shared by all tests of the run and removed with the test object, so files of earlier tests
    // are still there when later ones write theirs.
    QTemporaryDir m_dir;
    // Raised before use, so the first file is IR_1.bmp and no two unnamed files overwrite each
    // other.
    int m_count = 0;
};

namespace {
// Writes the low byte first: 240 becomes F0 00 00 00. A negative size cast to quint32 keeps its
// bit pattern, so -320 reaches the file as a signed reader would expect it.
void putLe32(QByteArray& bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

// A smooth, non-symmetric picture, so that every wrong reordering shows.
ShotSpec gradientSpec(int width = 320, int height = 240)
{
    // The product x * y makes neighbouring rows differ by more than a constant, and the result
    // wraps at 256. Pixel (123, 45) gives 369 + 315 + 5535 = 6219, which is level 75.
    return ShotWriter::makeSpec(
        width, height, [](int x, int y) { return quint8((x * 3 + y * 7 + x * y) % 256); });
}

// A 3 x 2 picture whose stored level bytes are "abcdef" whatever the model code.
QByteArray tinyShot(int modelCode)
{
    // The label is changed after building because the writer would otherwise reorder the levels
    // for models 1, 5 and 9, and the stored bytes would no longer be "abcdef".
    ShotSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.levels = "abcdef";
    spec.palette = ShotWriter::greyPalette();
    spec.modelCode = 2; // stored as is ...
    QByteArray bytes = ShotWriter::build(spec);
    // The levels start at 153657 and take 6 bytes here, the palette takes the next 512, and the
    // model code lies 10 bytes behind the palette, hence 522.
    bytes[153657 + 6 + 522] = char(modelCode); // ... then labelled with the code under test
    return bytes;
}

QColor rgb565(quint16 word)
{
    // Each channel is shifted up to 8 bits and its low bits stay zero, so 0xFFFF becomes (248,
    // 252, 248) and not pure white.
    return QColor((word >> 11) << 3, ((word >> 5) & 63) << 2, (word & 31) << 3);
}
}

void tst_ImageFile::initTestCase()
{
    // A failure in this slot makes Qt Test skip the remaining tests, which could not write their
    // files without the folder.
    QVERIFY(m_dir.isValid());
}

QString tst_ImageFile::writeFile(const QByteArray& bytes, const QString& name)
{
    const QString path
        = m_dir.filePath(name.isEmpty() ? QStringLiteral("IR_%1.bmp").arg(++m_count) : name);
    QFile file(path);
    // QVERIFY returns from the enclosing function without a value, so it cannot be used in a
    // helper that returns one; qFatal ends the run instead. A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Returns null when the shot does not load, so callers check the pointer before they use it. The
// caller owns the object and keeps it alive while reading through data().
std::unique_ptr<ImageFile> tst_ImageFile::loadedFile(const QByteArray& bytes)
{
    auto file = std::make_unique<ImageFile>(QFileInfo(writeFile(bytes)));
    if (!file->load())
        return nullptr;
    return file;
}

void tst_ImageFile::lengths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("loads");
    QTest::newRow("short variant") << 230995 << true;
    QTest::newRow("long variant") << 231013 << true;
    QTest::newRow("one byte more than short") << 230996 << false;
    QTest::newRow("one byte less than short") << 230994 << false;
    QTest::newRow("one byte less than long") << 231012 << false;
    QTest::newRow("one byte more than long") << 231014 << false;
    QTest::newRow("twice as long") << 2 * 230995 << false;
    QTest::newRow("bitmap only") << 153657 << false;
    QTest::newRow("empty") << 0 << false;
}

void tst_ImageFile::lengths()
{
    QFETCH(int, length);
    QFETCH(bool, loads);
    // The second argument sets the length of the file whatever the picture needs, so the header
    // stays that of a good 320 x 240 shot and the length is the one thing under test.
    ImageFile file(QFileInfo(writeFile(ShotWriter::build(gradientSpec(), length))));
    // Validity does not look at the contents: a file of the wrong length is valid and fails in
    // load().
    QVERIFY(file.isValid());
    QCOMPARE(file.load(), loads);
    QCOMPARE(file.data()->fileBytes.size(), loads ? length : 0);
    QCOMPARE(file.data()->tempsC.size(), loads ? 76800 : 0);
}

// A picture fits when 153657 + width * height + 538 is not larger than the file: 320 x 240 gives
// 153657 + 76800 + 538 = 230995. A smaller picture is accepted as well and leaves unused bytes at
// the end.
void tst_ImageFile::pictureSizes_data()
{
    QTest::addColumn<qint32>("width");
    QTest::addColumn<qint32>("height");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("loads");
    QTest::newRow("320 x 240") << 320 << 240 << 230995 << true;
    QTest::newRow("240 x 320, same count") << 240 << 320 << 230995 << true;
    QTest::newRow("smaller picture, trailer earlier") << 100 << 90 << 230995 << true;
    QTest::newRow("1 x 1") << 1 << 1 << 230995 << true;
    // 2 x 38409 is 76818 pixels, and 153657 + 76818 + 538 = 231013, so the last byte needed is the
    // last byte of the file.
    QTest::newRow("fills the long variant exactly") << 2 << 38409 << 231013 << true;
    // 76802 pixels need 230997 bytes, just past the 230995 there are.
    QTest::newRow("one pixel too many for short") << 2 << 38401 << 230995 << false;
    // 320 x 241 is 77120 pixels and needs 231315 bytes, more than even the long variant has.
    QTest::newRow("one row too many") << 320 << 241 << 231013 << false;
    QTest::newRow("zero width") << 0 << 240 << 230995 << false;
    QTest::newRow("zero height") << 320 << 0 << 230995 << false;
    QTest::newRow("negative width") << -320 << 240 << 230995 << false;
    QTest::newRow("negative height (top-down bitmap)") << 320 << -240 << 230995 << false;
    // The product is 76800, the count of a normal shot, so a check of the product alone would let
    // this through; the sign of each side has to be tested.
    QTest::newRow("both negative, positive product") << -320 << -240 << 230995 << false;
    QTest::newRow("product wraps to 0 in 32 bits") << 65536 << 65536 << 230995 << false;
    QTest::newRow("product wraps to 76800 in 32 bits")
        << qint32(0x10000) << qint32(0x10000 + 1) << 230995 << false;
    QTest::newRow("largest int32 both")
        << qint32(0x7fffffff) << qint32(0x7fffffff) << 230995 << false;
}

// Sizes that should load are built by the writer with a picture to match. The others start as a
// good 320 x 240 shot and get their width and height overwritten, since no levels could be made
// for most of them.
void tst_ImageFile::pictureSizes()
{
    QFETCH(qint32, width);
    QFETCH(qint32, height);
    QFETCH(int, length);
    QFETCH(bool, loads);

    QByteArray bytes;
    if (loads) {
        ShotSpec spec = gradientSpec(width, height);
        spec.unitFlag = 1;
        spec.emissivity = 93;
        spec.modelCode = 9;
        bytes = ShotWriter::build(spec, length);
    } else {
        bytes = ShotWriter::build(gradientSpec(), length);
        // The bitmap header keeps the width at offset 18 and the height at 22, both as 32-bit
        // little-endian numbers.
        putLe32(bytes, 18, quint32(width));
        putLe32(bytes, 22, quint32(height));
    }
    ThermalImageData record;
    // A value no real offset can have, so the check after a refusal shows that the decoder left
    // the argument alone.
    int paletteOffset = -1;
    QCOMPARE(ShotDecoder::decode(bytes, &record, &paletteOffset), loads);
    if (!loads) {
        QVERIFY(record.fileBytes.isEmpty());
        QCOMPARE(record.width, 0);
        QCOMPARE(paletteOffset, -1);
        return;
    }
    // Refused sizes have returned above, so this int product cannot overflow; the largest row
    // gives 76818.
    const int count = width * height;
    QCOMPARE(paletteOffset, 153657 + count);
    QCOMPARE(record.width, width);
    QCOMPARE(record.height, height);
    // Model 9 stores the levels reversed, so equality with the generated picture also shows that
    // the reordering uses the size from the header and not a fixed 320 x 240.
    QCOMPARE(record.levels, gradientSpec(width, height).levels);
    QCOMPARE(record.rawPalette, bytes.mid(paletteOffset, 512));
    QCOMPARE(record.tempsC.size(), count);
    QCOMPARE(record.pixels.size(), count);
    // The scalars are found behind the shorter or longer level block.
    QCOMPARE(record.unitFlag, quint8(1));
    QCOMPARE(record.emissivity, quint8(93));
    QCOMPARE(record.modelCode, 9);
}

// Reordering A reads the stored bytes as three rows of two, ab, cd, ef, and turns them clockwise
// by a quarter: the picture rows become "eca" and "fdb". Reordering B is a half turn, which
// reverses the whole string.
void tst_ImageFile::storedOrder_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<QByteArray>("levels");
    // Stored bytes a b c d e f of a 3 x 2 picture.
    QTest::newRow("model 1: reordering A") << 1 << QByteArray("ecafdb");
    QTest::newRow("model 5: reordering B") << 5 << QByteArray("fedcba");
    QTest::newRow("model 9: reordering B") << 9 << QByteArray("fedcba");
    QTest::newRow("model 2: stored order") << 2 << QByteArray("abcdef");
    QTest::newRow("model 3: stored order") << 3 << QByteArray("abcdef");
    QTest::newRow("model 0: stored order") << 0 << QByteArray("abcdef");
    QTest::newRow("model 255: stored order") << 255 << QByteArray("abcdef");
}

void tst_ImageFile::storedOrder()
{
    QFETCH(int, modelCode);
    QFETCH(QByteArray, levels);
    const auto file = loadedFile(tinyShot(modelCode));
    QVERIFY(file);
    const ThermalImageData* d = file->data();
    QCOMPARE(d->rawLevels, QByteArray("abcdef"));
    QCOMPARE(d->levels, levels);
    QCOMPARE(d->modelCode, modelCode);
    // Temperatures and colours follow the picture order, not the stored one.
    QCOMPARE(d->tempsC.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const int level = quint8(levels.at(i));
        // Grey level L loses its low bits in the 5-6-5 palette: 'a' (97) shows as (96, 96, 96) and
        // 'f' (102) as (96, 100, 96). The letters a to c share one colour and d to f another, so
        // the colours alone would not settle the order.
        QCOMPARE(d->pixels.at(i), QColor(level & 0xf8, level & 0xfc, level & 0xf8));
        // Comparing all pairs pins the order of the temperatures without knowing the calibration.
        // It needs a spec whose temperature rises with the level.
        for (int j = 0; j < 6; ++j)
            QCOMPARE(d->tempsC.at(i) < d->tempsC.at(j), level < quint8(levels.at(j)));
    }
}

void tst_ImageFile::roundTrip_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<bool>("longVariant");
    for (int code : { 1, 2, 3, 5, 9 }) {
        QTest::addRow("model %d short", code) << code << false;
        QTest::addRow("model %d long", code) << code << true;
    }
}

// The levels handed to the writer are in picture order for every model code. The raw block is
// compared with the file's own bytes and the levels with the spec, so storing and reading back are
// checked separately.
void tst_ImageFile::roundTrip()
{
    QFETCH(int, modelCode);
    QFETCH(bool, longVariant);
    ShotSpec spec = gradientSpec();
    spec.modelCode = quint8(modelCode);
    spec.longVariant = longVariant;
    const QByteArray bytes = ShotWriter::build(spec);
    const auto file = loadedFile(bytes);
    QVERIFY(file);
    const ThermalImageData* d = file->data();
    QCOMPARE(d->fileBytes, bytes);
    QCOMPARE(d->rawLevels, bytes.mid(153657, 76800));
    QCOMPARE(d->levels, spec.levels);
    // Level of column x, row y at y * 320 + x: spot checks at the corners and inside.
    for (const QPoint& at :
        { QPoint(0, 0), QPoint(319, 0), QPoint(0, 239), QPoint(319, 239), QPoint(123, 45) }) {
        // Written out again instead of taken from the spec, so that an index error shared by
        // writer and decoder shows: (123, 45) is element 45 * 320 + 123 = 14523 with level 75.
        const int i = at.y() * 320 + at.x();
        const quint8 level = quint8((at.x() * 3 + at.y() * 7 + at.x() * at.y()) % 256);
        QCOMPARE(quint8(d->levels.at(i)), level);
        QCOMPARE(d->pixels.at(i), rgb565(spec.palette.at(level)));
    }
}

// Models 5 and 9 give x = W - 1 - u and y = H - 1 - v for all three points: (10, 20) becomes (309,
// 219). Model 1 swaps the axes: y is u - 1, and x is W - 1 - v for points 1 and 2 but v - 1 for
// point 3.
void tst_ImageFile::markedPoints_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("stored"); // u, v
    QTest::addColumn<QPoint>("points12");
    QTest::addColumn<QPoint>("point3");
    QTest::newRow("model 5 mirrors both axes")
        << 5 << 320 << 240 << QPoint(10, 20) << QPoint(309, 219) << QPoint(309, 219);
    QTest::newRow("model 9 mirrors both axes")
        << 9 << 320 << 240 << QPoint(10, 20) << QPoint(309, 219) << QPoint(309, 219);
    QTest::newRow("model 1 turns; point 3 is not mirrored")
        << 1 << 320 << 240 << QPoint(10, 20) << QPoint(299, 9) << QPoint(19, 9);
    // With v = 160 both rules for x agree, 320 - 1 - 160 = 159 and 160 - 1 = 159, so here all
    // three points coincide.
    QTest::newRow("model 1 meets at v = W / 2")
        << 1 << 320 << 240 << QPoint(5, 160) << QPoint(159, 4) << QPoint(159, 4);
    // The result is not clamped to the picture: u = 0 gives row -1, and code that indexes pixels
    // with a mark has to expect that.
    QTest::newRow("model 1 with u = 0 gives row -1")
        << 1 << 320 << 240 << QPoint(0, 0) << QPoint(319, -1) << QPoint(-1, -1);
    QTest::newRow("model 5 on a 100 x 90 picture")
        << 5 << 100 << 90 << QPoint(10, 20) << QPoint(89, 69) << QPoint(89, 69);
    // Read as unsigned, 65535 gives 319 - 65535 = -65216. Read as a signed 16-bit number it would
    // be -1 and give 320.
    QTest::newRow("model 5 largest stored values are unsigned")
        << 5 << 320 << 240 << QPoint(65535, 65535) << QPoint(-65216, -65296)
        << QPoint(-65216, -65296);
    QTest::newRow("model 2 has no points")
        << 2 << 320 << 240 << QPoint(10, 20) << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("model 3 has no points")
        << 3 << 320 << 240 << QPoint(10, 20) << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("model 42 has no points")
        << 42 << 320 << 240 << QPoint(10, 20) << QPoint(0, 0) << QPoint(0, 0);
}

void tst_ImageFile::markedPoints()
{
    QFETCH(int, modelCode);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QPoint, stored);
    QFETCH(QPoint, points12);
    QFETCH(QPoint, point3);
    ShotSpec spec = gradientSpec(width, height);
    spec.modelCode = quint8(modelCode);
    const quint16 u = quint16(stored.x());
    const quint16 v = quint16(stored.y());
    // Points 1 and 2 get the same stored values; a swapped pair or offset shows as a mismatch.
    spec.storedMarks = { u, v, u, v, u, v };
    const auto file = loadedFile(ShotWriter::build(spec));
    QVERIFY(file);
    const ThermalImageData* d = file->data();
    QCOMPARE(QPoint(d->mark1X, d->mark1Y), points12);
    QCOMPARE(QPoint(d->mark2X, d->mark2Y), points12);
    QCOMPARE(QPoint(d->mark3X, d->mark3Y), point3);

    // Distinct points land in their own fields.
    spec.storedMarks = { 1, 2, 3, 4, 5, 6 };
    // The values are u, v for points 1, 2 and 3 in turn. Under the mirror rule the first pair (1,
    // 2) gives (W - 2, H - 3), the second (W - 4, H - 5) and the third (W - 6, H - 7).
    const auto distinct = loadedFile(ShotWriter::build(spec));
    QVERIFY(distinct);
    if (modelCode == 5 || modelCode == 9) {
        QCOMPARE(QPoint(distinct->data()->mark1X, distinct->data()->mark1Y),
            QPoint(width - 2, height - 3));
        QCOMPARE(QPoint(distinct->data()->mark2X, distinct->data()->mark2Y),
            QPoint(width - 4, height - 5));
        QCOMPARE(QPoint(distinct->data()->mark3X, distinct->data()->mark3Y),
            QPoint(width - 6, height - 7));
    }
}

// The calibration temperatures are in tenths of a degree, so 350 is 35.0. The slope is (high - low
// temperature) / (high - low level), and the line runs on beyond both calibration points.
void tst_ImageFile::temperatures_data()
{
    QTest::addColumn<int>("highTemp");
    QTest::addColumn<int>("lowTemp");
    QTest::addColumn<int>("highLevel");
    QTest::addColumn<int>("lowLevel");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("celsius");
    QTest::addColumn<double>("fahrenheit");
    // The exact doubles of the calibration line evaluated as the camera does: offset and slope
    // first, then (offset + slope x L) / 10. Another, algebraically equal, form differs in the
    // last bits (e.g. gives exactly -25.0 at level 10 below).
    QTest::newRow("high point") << 350 << 200 << 255 << 0 << 255 << 35.0 << 95.0;
    QTest::newRow("low point") << 350 << 200 << 255 << 0 << 0 << 20.0 << 68.0;
    // 20 + 15 * 128 / 255 is about 27.529. The hexadecimal literals name one exact double, which a
    // shortened decimal would not.
    QTest::newRow("between") << 350 << 200 << 255 << 0 << 128 << 0x1.b878787878788p+4
                             << 0x1.4636363636364p+6; // 27.529..., 81.553...
    QTest::newRow("negative high point")
        << -105 << -250 << 200 << 10 << 200 << -10.5 << 0x1.a333333333332p+3; // 13.099999999999998
    QTest::newRow("negative low point, to rounding")
        << -105 << -250 << 200 << 10 << 10 << -0x1.9000000000001p+4 // -25.000000000000004
        << -0x1.a000000000004p+3;
    // The slope is 145 / 190 tenths per level, so level 255, which is 55 above the high point,
    // gives -105 + 41.97 = -63.03 tenths.
    QTest::newRow("negative, outside the calibration points")
        << -105 << -250 << 200 << 10 << 255 << -0x1.935e50d79436p+2 // -6.30263...
        << 0x1.4a7bf53896e7bp+4;
}

void tst_ImageFile::temperatures()
{
    QFETCH(int, highTemp);
    QFETCH(int, lowTemp);
    QFETCH(int, highLevel);
    QFETCH(int, lowLevel);
    QFETCH(int, level);
    QFETCH(double, celsius);
    QFETCH(double, fahrenheit);
    ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8(x + y); });
    spec.highTemp = qint16(highTemp);
    spec.lowTemp = qint16(lowTemp);
    spec.highLevel = quint8(highLevel);
    spec.lowLevel = quint8(lowLevel);
    // Element 321 * 7 = 2247 equals 7 * 320 + 7. The generated picture has level 14 there, which
    // the level under test replaces.
    spec.levels[321 * 7] = char(level); // column 7, row 7, away from the other copies
    const auto file = loadedFile(ShotWriter::build(spec));
    QVERIFY(file);
    const ThermalImageData* d = file->data();
    QCOMPARE(d->highTemp, qint16(highTemp));
    QCOMPARE(d->lowTemp, qint16(lowTemp));
    const int at = 7 * 320 + 7;
    // Bit for bit, not within a tolerance.
    QCOMPARE(qint64(qFloatDistance(d->tempsC.at(at), celsius)), qint64(0));
    // qFloatDistance counts the representable doubles between two values, so 0 demands the same
    // number. QCOMPARE on the doubles themselves compares with a tolerance and would miss a
    // difference in the last bits.
    QCOMPARE(qint64(qFloatDistance(d->tempsF.at(at), fahrenheit)), qint64(0));
    // Fahrenheit is always C x 1.8 + 32 of the same element.
    for (int i : { 0, 1000, 76799 })
        QCOMPARE(d->tempsF.at(i), d->tempsC.at(i) * 1.8 + 32.0);
}

// Equal calibration levels make the divisor of the slope zero, so the temperatures come out
// infinite or not a number. The shot still opens with its full picture, because the colours come
// from the palette and not from the temperatures.
void tst_ImageFile::equalLevelsGiveNonFiniteTemperatures()
{
    ShotSpec spec = gradientSpec();
    spec.highLevel = 100;
    spec.lowLevel = 100;
    const auto file = loadedFile(ShotWriter::build(spec));
    QVERIFY(file); // no error: the shot opens
    const ThermalImageData* d = file->data();
    QCOMPARE(d->tempsC.size(), 76800);
    // A step of 97 shares no factor with the width of 320, so the samples wander over all columns
    // instead of repeating a few.
    for (int i = 0; i < d->tempsC.size(); i += 97) {
        QVERIFY(!qIsFinite(d->tempsC.at(i)));
        QVERIFY(!qIsFinite(d->tempsF.at(i)));
    }
    QCOMPARE(d->pixels.size(), 76800);
}

void tst_ImageFile::colours_data()
{
    QTest::addColumn<quint16>("word");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red") << quint16(0xF800) << QColor(248, 0, 0);
    QTest::newRow("green") << quint16(0x07E0) << QColor(0, 252, 0);
    QTest::newRow("blue") << quint16(0x001F) << QColor(0, 0, 248);
    QTest::newRow("white, low bits not replicated") << quint16(0xFFFF) << QColor(248, 252, 248);
    QTest::newRow("black") << quint16(0x0000) << QColor(0, 0, 0);
    QTest::newRow("lowest bit of each") << quint16(0x0821) << QColor(8, 4, 8);
}

// The expected colours are literals, so unlike the other colour checks this one does not depend on
// rgb565() being right.
void tst_ImageFile::colours()
{
    QFETCH(quint16, word);
    QFETCH(QColor, colour);
    // Level 17 everywhere; palette entry 17 holds the word, its mirror entry 238 something else.
    ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int, int) { return quint8(17); });
    spec.palette = ShotWriter::greyPalette();
    spec.palette[17] = word;
    const auto file = loadedFile(ShotWriter::build(spec));
    QVERIFY(file);
    const ThermalImageData* d = file->data();
    QCOMPARE(d->pixels.at(0), colour);
    QCOMPARE(d->pixels.at(76799), colour);
    QCOMPARE(d->pixels.at(0).alpha(), 255);
    // paletteColors runs the other way from the stored palette, so entry 17 turns up at 238.
    QCOMPARE(d->paletteColors.at(255 - 17), colour);
}

// Two orders live side by side: palette and paletteColors are reversed, while the pixels look up
// the stored entry by level. For i = 0 the bytes 0 and 1 of palette are the raw bytes 510 and 511,
// and for i = 255 they are raw bytes 0 and 1.
void tst_ImageFile::paletteOrder()
{
    ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int x, int) { return quint8(x % 256); });
    spec.palette = ShotWriter::ironPalette();
    const auto file = loadedFile(ShotWriter::build(spec));
    QVERIFY(file);
    const ThermalImageData* d = file->data();
    QCOMPARE(d->rawPalette.size(), 512);
    QCOMPARE(d->palette.size(), 512);
    QCOMPARE(d->paletteColors.size(), 256);
    for (int i = 0; i < 256; ++i) {
        // Entries reversed, the two bytes inside an entry kept as stored.
        QCOMPARE(d->palette.mid(2 * i, 2), d->rawPalette.mid(510 - 2 * i, 2));
        QCOMPARE(d->paletteColors.at(i), rgb565(spec.palette.at(255 - i)));
    }
    // The picture uses the stored entries: column 0 has level 0, the coldest colour.
    QCOMPARE(d->pixels.at(0), rgb565(spec.palette.at(0)));
    QCOMPARE(d->pixels.at(255), rgb565(spec.palette.at(255)));
    // Guards the two checks above: if both ends of the palette had the same colour, they would
    // pass with a reversed lookup too.
    QVERIFY(d->pixels.at(0) != d->pixels.at(255));
}

// Each field gets a value of its own, so two swapped fields show, and the negative temperatures
// show a lost sign.
void tst_ImageFile::scalars()
{
    ShotSpec spec = gradientSpec();
    spec.unitFlag = 1;
    spec.highTemp = 1234;
    spec.lowTemp = -321;
    spec.highLevel = 240;
    spec.lowLevel = 12;
    spec.centerTemp = -57;
    spec.emissivity = 97;
    spec.modelCode = 200; // unknown: opens in stored order, widened without sign
    const QByteArray bytes = ShotWriter::build(spec);
    const auto file = loadedFile(bytes);
    QVERIFY(file);
    const ThermalImageData* d = file->data();
    QCOMPARE(d->unitFlag, quint8(1));
    QCOMPARE(d->highTemp, qint16(1234));
    QCOMPARE(d->lowTemp, qint16(-321));
    QCOMPARE(d->highLevel, quint8(240));
    QCOMPARE(d->lowLevel, quint8(12));
    QCOMPARE(d->centerTemp, qint16(-57));
    QCOMPARE(d->emissivity, quint8(97));
    // As a signed byte 200 would come out as -56.
    QCOMPARE(d->modelCode, 200);
    QCOMPARE(d->width, 320);
    QCOMPARE(d->height, 240);
    QCOMPARE(d->levels, d->rawLevels);
    QCOMPARE(QPoint(d->mark1X, d->mark1Y), QPoint(0, 0));
}

void tst_ImageFile::unit_data()
{
    QTest::addColumn<int>("unitByte");
    QTest::addColumn<int>("setBefore"); // -2: no setUnit() before the load
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("Celsius shot") << 0 << -2 << 0 << QStringLiteral("\u2103");
    QTest::newRow("Fahrenheit shot") << 1 << -2 << 1 << QStringLiteral("\u2109");
    // The byte is kept as it is, so unit() answers 7 and not 1; code that tests for Fahrenheit
    // must compare with 0.
    QTest::newRow("any other byte is Fahrenheit") << 7 << -2 << 7 << QStringLiteral("\u2109");
    QTest::newRow("unit set before load stays") << 0 << 1 << 1 << QStringLiteral("\u2109");
    QTest::newRow("Celsius set before load stays") << 1 << 0 << 0 << QStringLiteral("\u2103");
    QTest::newRow("-1 set before load counts as unset") << 1 << -1 << 1 << QStringLiteral("\u2109");
}

// The unit is -1 until a load or setUnit() decides it. A unit chosen before the load wins over the
// shot's own, except -1, which leaves the choice to the shot.
void tst_ImageFile::unit()
{
    QFETCH(int, unitByte);
    QFETCH(int, setBefore);
    QFETCH(int, unit);
    QFETCH(QString, text);
    ShotSpec spec = gradientSpec();
    spec.unitFlag = quint8(unitByte);
    ImageFile file(QFileInfo(writeFile(ShotWriter::build(spec))));
    QCOMPARE(file.unit(), -1);
    QSignalSpy spy(&file, &ImageFile::updateUnit);
    if (setBefore != -2)
        file.setUnit(setBefore);
    QVERIFY(file.load());
    QCOMPARE(file.unit(), unit);
    QCOMPARE(file.data()->unitText, text);
    // The row that sets -1 expects a signal as well: the call emits even though the unit stays
    // unset.
    QCOMPARE(spy.count(), setBefore != -2 ? 1 : 0); // load itself does not emit

    // Switching afterwards changes the text and nothing else.
    const QVector<double> celsius = file.data()->tempsC;
    const QVector<double> fahrenheit = file.data()->tempsF;
    file.setUnit(unit == 0 ? 1 : 0);
    QCOMPARE(
        file.data()->unitText, unit == 0 ? QStringLiteral("\u2109") : QStringLiteral("\u2103"));
    // unitFlag goes on telling what the file holds; what the user chose is in unit() and unitText.
    QCOMPARE(file.data()->unitFlag, quint8(unitByte));
    QCOMPARE(file.data()->tempsC, celsius);
    QCOMPARE(file.data()->tempsF, fahrenheit);
}

// There is no comparison with the previous unit, so setting 1 twice emits twice, and a slot that
// calls setUnit() in answer to the signal would never come to rest.
void tst_ImageFile::setUnitEmitsOnEveryCall()
{
    ImageFile file(QFileInfo(writeFile(ShotWriter::build(gradientSpec()))));
    QSignalSpy spy(&file, &ImageFile::updateUnit);
    file.setUnit(1); // before any load
    QCOMPARE(file.unit(), 1);
    QCOMPARE(file.data()->unitText, QStringLiteral("\u2109"));
    file.setUnit(1);
    file.setUnit(0);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    QCOMPARE(spy.at(2).at(0).toInt(), 0);
    QCOMPARE(file.data()->unitText, QStringLiteral("\u2103"));
    // Choosing a unit sets the text but does not read the file.
    QVERIFY(file.data()->tempsC.isEmpty());
}

void tst_ImageFile::secondLoadReadsOnlyAChangedShot()
{
    ShotSpec spec = gradientSpec();
    spec.highTemp = 400;
    const QString path = writeFile(ShotWriter::build(spec));
    ImageFile file { QFileInfo(path) };
    QVERIFY(file.load());
    const ThermalImageData* record = file.data();
    QVERIFY(file.load());
    QCOMPARE(file.data(), record);

    // A shot replaced since it was read is read again, never shown as it was.
    spec.highTemp = 999;
    // The new file has the same path and length and differs in content, so its size alone cannot
    // give the change away.
    QVERIFY(ShotWriter::write(path, spec));
    QVERIFY(file.load());
    QCOMPARE(file.data()->highTemp, qint16(999));

    // One that no longer decodes is refused.
    QVERIFY(ShotWriter::write(path, spec, 17));
    QVERIFY(!file.load());
}

void tst_ImageFile::fileGoneAfterLoad_data()
{
    QTest::addColumn<QString>("renameTo"); // empty: deleted
    QTest::newRow("deleted") << QString();
    QTest::newRow("renamed to another suffix") << QStringLiteral("gone.txt");
    QTest::newRow("moved away, same suffix") << QStringLiteral("moved.bmp");
}

// Neither a rename nor a move is followed: the object stays with the path it was built from, even
// when the shot lies in the same folder under another name.
void tst_ImageFile::fileGoneAfterLoad()
{
    QFETCH(QString, renameTo);
    const QString path = writeFile(ShotWriter::build(gradientSpec()));
    ImageFile file { QFileInfo(path) };
    QVERIFY(file.load());
    if (renameTo.isEmpty())
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(QFile::rename(path, m_dir.filePath(renameTo)));
    // The validity check comes first; the record stays filled.
    QVERIFY(!file.load());
    // isValid() keeps the answer from construction, so true does not mean that the file is still
    // there.
    QVERIFY(file.isValid());
    QCOMPARE(file.data()->tempsC.size(), 76800);
    QCOMPARE(file.data()->width, 320);
}

void tst_ImageFile::failedLoadLeavesRecordEmpty()
{
    const QString path = writeFile(ShotWriter::build(gradientSpec(), 230996));
    ImageFile file { QFileInfo(path) };
    file.setUnit(1);
    QVERIFY(!file.load());
    // Taken once and read again after the later successful load, so the record must be refilled in
    // place and not replaced by a new one.
    const ThermalImageData* d = file.data();
    QVERIFY(d->fileBytes.isEmpty());
    QVERIFY(d->rawLevels.isEmpty());
    QVERIFY(d->levels.isEmpty());
    QVERIFY(d->pixels.isEmpty());
    QCOMPARE(d->width, 0);
    QCOMPARE(d->unitText, QStringLiteral("\u2109"));

    // Unloaded, so a repaired file is read on the next call.
    QVERIFY(ShotWriter::write(path, gradientSpec()));
    QVERIFY(file.load());
    QCOMPARE(d->tempsC.size(), 76800);
    QCOMPARE(file.unit(), 1);
}

// The last suffix decides, in either case, and the path has to exist. The rows share one folder,
// so each name has its own number.
void tst_ImageFile::validityAtConstruction_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("loads");
    QTest::newRow("lower case") << "v1.bmp" << true << true << true;
    QTest::newRow("upper case") << "V2.BMP" << true << true << true;
    QTest::newRow("mixed case") << "v3.bMp" << true << true << true;
    QTest::newRow("two suffixes") << "v4.jpg.bmp" << true << true << true;
    QTest::newRow("suffix after bmp") << "v5.bmp.txt" << true << false << false;
    QTest::newRow("no suffix") << "v6bmp" << true << false << false;
    QTest::newRow("missing") << "v7.bmp" << false << false << false;
    // Existence and suffix are enough for validity, so a folder passes and is refused by load().
    QTest::newRow("folder named like a shot") << "v8.bmp" << false << true << false;
}

void tst_ImageFile::validityAtConstruction()
{
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(bool, valid);
    QFETCH(bool, loads);
    const QString path = m_dir.filePath(name);
    if (create)
        QVERIFY(ShotWriter::write(path, gradientSpec()));
    else if (valid)
        QVERIFY(QDir().mkpath(path));
    // Built after the file or folder has been made, because validity is settled in the
    // constructor.
    ImageFile file { QFileInfo(path) };
    QCOMPARE(file.isValid(), valid);
    QCOMPARE(file.load(), loads);
    QCOMPARE(file.fileInfo().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
}

void tst_ImageFile::casts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("answer"); // 0 null, 1 the object, 2 its IImageFile part
    QTest::newRow("class name") << QByteArray("ImageFile") << 1;
    QTest::newRow("interface name") << QByteArray("IImageFile") << 2;
    QTest::newRow("interface identifier") << QByteArray("com.qv.IImageFile") << 2;
    QTest::newRow("QObject") << QByteArray("QObject") << 1;
    QTest::newRow("store's identifier") << QByteArray("com.qv.IShotStore") << 0;
    QTest::newRow("unknown") << QByteArray("ShotStore") << 0;
}

void tst_ImageFile::casts()
{
    QFETCH(QByteArray, name);
    QFETCH(int, answer);
    // No test creates x.bmp; the casts need no file behind the object.
    ImageFile file { QFileInfo(m_dir.filePath("x.bmp")) };
    // The two bases may lie at different addresses within the object, so the pointer is converted
    // to the base first and to void* after that. Going straight to void* would lose the adjustment
    // and compare the wrong address.
    void* expected = answer == 0 ? nullptr
        : answer == 1            ? static_cast<void*>(static_cast<QObject*>(&file))
                                 : static_cast<void*>(static_cast<IImageFile*>(&file));
    QCOMPARE(file.qt_metacast(name.constData()), expected);
    QCOMPARE(file.object(), static_cast<QObject*>(&file));
}

// Runs with a QCoreApplication and so needs no display; QColor works without a GUI application.
QTEST_GUILESS_MAIN(tst_ImageFile)
#include "tst_imagefile.moc"
