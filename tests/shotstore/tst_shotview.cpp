/*
 * Writes shot files of known content to a temporary folder, reads them back through the lean view,
 * and holds the result against the full decoder and the values first put in. Broken copies, cut or
 * with a patched header, must be refused by view, decoder and ImageFile alike. Pipes, folders and
 * devices are read on a second thread, so that a read that hangs becomes a failed test. The tests
 * share one folder and keep apart by file name.
 */
#include "imagefile.h"
#include "shotdecoder.h"
#include "shotview.h"
#include "shotwriter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The lean view of a shot that batch work reads, next to the full decoder built from the same
// parts: both take and refuse the same files, and the view tells why.
class tst_ShotView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot first because of its name, and skips the other tests if it fails. A
    // slot ending in _data fills the rows its namesake is called with.
    void initTestCase();
    void agreesWithTheFullDecoder_data();
    void agreesWithTheFullDecoder();
    void refusalsNameTheFault_data();
    void refusalsNameTheFault();
    void specialFilesAreRefusedWithoutBlocking_data();
    void specialFilesAreRefusedWithoutBlocking();
    void buffersAreReusedAcrossShots();
    void pictureIsTheBitmapPart_data();
    void pictureIsTheBitmapPart();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

namespace {
void putLe32(QByteArray& bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

// The unequal factors and the x * y term make a turned or mirrored picture differ from the right
// one: (1, 0) gets 5, (0, 1) gets 11 and (1, 1) gets 17.
ShotSpec patternSpec(int width = 320, int height = 240)
{
    return ShotWriter::makeSpec(
        width, height, [](int x, int y) { return quint8((x * 5 + y * 11 + x * y) % 256); });
}

// Truncate matters when the rows of a test reuse a name: a shorter file must not keep the tail of
// a longer one. Leaving the function closes and flushes the file.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// Runs read on another thread; if it has not returned after a few seconds it is stuck in an
// open() of the pipe, which opening the pipe's other end releases before the test fails.
template <typename Read> bool returnsWithoutBlocking(const QString& fifo, Read read)
{
    // The launch policy forces a real thread. With a deferred call wait_for would return at once
    // without running read, and that would look like a block.
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    // O_NONBLOCK keeps this open from waiting in its turn: with no reader on the pipe it fails at
    // once and writer is -1.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    done.wait();
    if (writer >= 0)
        ::close(writer);
    return false;
}
}

void tst_ShotView::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_ShotView::agreesWithTheFullDecoder_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<bool>("longVariant");
    QTest::addColumn<QSize>("size");
    // The writer stores 1 turned a quarter turn, 5 and 9 reversed and the others as they are, so
    // each stored order occurs with both file lengths.
    for (const int code : { 0, 1, 2, 3, 5, 9, 200 }) {
        QTest::addRow("model %d, short", code) << code << false << QSize(320, 240);
        QTest::addRow("model %d, long", code) << code << true << QSize(320, 240);
    }
    // Small pictures still come in files of full length: 7 x 3 needs 153657 + 21 + 538 = 154216
    // bytes and the writer adds zeros up to 231013. Its bitmap rows are padded to 8 bytes, the
    // levels in the trailer are not.
    QTest::newRow("model 1, 100 x 50") << 1 << false << QSize(100, 50);
    QTest::newRow("model 5, 7 x 3") << 5 << true << QSize(7, 3);
}

void tst_ShotView::agreesWithTheFullDecoder()
{
    QFETCH(int, modelCode);
    QFETCH(bool, longVariant);
    QFETCH(QSize, size);
    ShotSpec spec = patternSpec(size.width(), size.height());
    spec.modelCode = quint8(modelCode);
    spec.longVariant = longVariant;
    spec.storedMarks = { 10, 20, 30, 40, 50, 60 };
    // Tests the sign: -105 is stored as the bytes 97 ff and would come back as 65431 if read as
    // unsigned. The pair called high is the colder one here, -10.5 degrees at level 17 against
    // 73.1 at level 230.
    spec.highTemp = -105;
    spec.lowTemp = 731;
    spec.highLevel = 17;
    spec.lowLevel = 230;
    const int length = longVariant ? ShotFormat::longLength : ShotFormat::shortLength;
    const QByteArray bytes = ShotWriter::build(spec, length);
    QVERIFY(writeBytes(path("agree.bmp"), bytes));

    ThermalImageData record;
    QVERIFY(ShotDecoder::decode(bytes, &record));
    ShotView view;
    QString reason;
    QVERIFY2(view.read(QFile::encodeName(path("agree.bmp")), &reason), qPrintable(reason));
    const ShotFacts& f = view.facts();
    QCOMPARE(f.fileSize, qint64(length));
    QCOMPARE(f.width, record.width);
    QCOMPARE(f.height, record.height);
    QCOMPARE(f.modelCode, record.modelCode);
    QCOMPARE(f.unitFlag, record.unitFlag);
    QCOMPARE(f.highTemp, record.highTemp);
    QCOMPARE(f.lowLevel, record.lowLevel);
    QCOMPARE(f.centerTemp, record.centerTemp);
    QCOMPARE(f.emissivity, record.emissivity);
    const std::array<qint32, 6> marks = { record.mark1X, record.mark1Y, record.mark2X,
        record.mark2Y, record.mark3X, record.mark3Y };
    QCOMPARE(f.marks, marks);
    // Level 0 is an ordinary value, so the length is given instead of letting QByteArray stop at
    // the first zero byte.
    const QByteArray levels(reinterpret_cast<const char*>(view.levels()), f.pixelCount());
    QCOMPARE(levels, record.levels);
    QCOMPARE(levels, spec.levels); // and both are the picture the writer was given

    std::array<double, 256> celsius;
    std::array<double, 256> fahrenheit;
    ShotParts::levelTemperatures(f, &celsius, &fahrenheit);
    for (int i = 0; i < f.pixelCount(); ++i) {
        const uchar level = view.levels()[i];
        // Bit for bit: the same formula in the same order.
        QCOMPARE(qint64(qFloatDistance(celsius[level], record.tempsC.at(i))), qint64(0));
        // QCOMPARE on two doubles accepts a small relative difference; a distance of 0 does not.
        QCOMPARE(qint64(qFloatDistance(fahrenheit[level], record.tempsF.at(i))), qint64(0));
        QCOMPARE(QColor::fromRgb(ShotParts::rgbOf(view.paletteWord(level))), record.pixels.at(i));
    }
}

void tst_ShotView::refusalsNameTheFault_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");

    // A whole shot of 230995 bytes, so each row cut or patched from it is refused for the one
    // thing changed. A reason may be just a piece of the message, since the test looks for it
    // inside the text.
    const QByteArray good = ShotWriter::build(patternSpec());
    QTest::newRow("too short") << good.left(1000) << int(ShotFault::WrongLength)
                               << "not a shot: 1000 bytes, a shot has 230995 or 231013 bytes";
    QTest::newRow("one byte too many")
        << good + '\0' << int(ShotFault::WrongLength) << "not a shot: 230996 bytes";
    QTest::newRow("a megabyte: told by its length, not by what was read")
        << QByteArray(1 << 20, 'x') << int(ShotFault::WrongLength) << "not a shot: 1048576 bytes";
    // The copy separates from good on its first write, so good stays whole for the next case.
    // Offsets 18 and 22 hold the bitmap header's width and height.
    QByteArray bytes = good;
    putLe32(bytes, 18, 0);
    QTest::newRow("zero width") << bytes << int(ShotFault::NoPictureSize)
                                << "not a shot: its picture header gives the size 0 x 240";
    bytes = good;
    // In a bitmap header a negative height marks rows stored from the top; the cast keeps its
    // two's complement bits.
    putLe32(bytes, 22, quint32(-240));
    QTest::newRow("top-down bitmap")
        << bytes << int(ShotFault::NoPictureSize) << "its picture header gives the size 320 x -240";
    bytes = good;
    // The trailer would have to end at 153657 + 240000 + 538 = 394195, far past the 230995 bytes
    // there are.
    putLe32(bytes, 18, 1000);
    QTest::newRow("picture larger than the file")
        << bytes << int(ShotFault::TrailerOutsideFile)
        << "not a shot: its picture size 1000 x 240 does not fit the file";
    // In 32 bits this product wraps round to 1, which would look like a one-pixel picture that
    // fits; only a wider product shows that it is too large.
    bytes = good;
    putLe32(bytes, 18, 0x7fffffff);
    putLe32(bytes, 22, 0x7fffffff);
    QTest::newRow("2^62 pixels") << bytes << int(ShotFault::TrailerOutsideFile)
                                 << "its picture size 2147483647 x 2147483647 does not fit";
}

void tst_ShotView::refusalsNameTheFault()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, fault);
    QFETCH(QString, reason);

    ThermalImageData record;
    ShotFault found = ShotFault::None;
    QVERIFY(!ShotDecoder::decode(bytes, &record, nullptr, &found));
    QCOMPARE(int(found), fault);
    QCOMPARE(record.width, 0); // the record is left untouched

    QVERIFY(writeBytes(path("refused.bmp"), bytes));
    ShotView view;
    QString text;
    QVERIFY(!view.read(QFile::encodeName(path("refused.bmp")), &text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY(!ImageFile(QFileInfo(path("refused.bmp"))).load());
}

void tst_ShotView::specialFilesAreRefusedWithoutBlocking_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("pipe") << "fifo"
                          << "not a regular file";
    QTest::newRow("folder") << "folder"
                            << "not a regular file";
    // /dev/zero never reaches an end, so a reader that did not check the file's type first could
    // read on forever.
    QTest::newRow("device") << "device"
                            << "not a regular file";
    QTest::newRow("missing") << "missing"
                             << "the file no longer exists";
}

void tst_ShotView::specialFilesAreRefusedWithoutBlocking()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString shot = path(kind + ".bmp");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(shot).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(shot));
    else if (kind == "device")
        QVERIFY(QFile::link("/dev/zero", shot)); // reached through a link, as on a card

    ShotView view;
    QString text;
    // Starts as true, so that the check below passes only if the call itself reports a refusal.
    bool read = true;
    QVERIFY2(
        returnsWithoutBlocking(shot, [&] { read = view.read(QFile::encodeName(shot), &text); }),
        "the view waited on the file");
    QVERIFY(!read);
    QCOMPARE(text, reason);

    ImageFile file { QFileInfo(shot) };
    bool loaded = true;
    QVERIFY2(returnsWithoutBlocking(shot, [&] { loaded = file.load(); }),
        "ImageFile::load waited on the file");
    QVERIFY(!loaded);

    QByteArray bitmap;
    QVERIFY2(returnsWithoutBlocking(shot,
                 [&] { read = ShotParts::readPicture(QFile::encodeName(shot), &bitmap, &text); }),
        "the picture's read waited on the file");
    QVERIFY(!read);
    QCOMPARE(text, reason);
}

void tst_ShotView::buffersAreReusedAcrossShots()
{
    // A long shot, then a short one, then a refused one: each read sees only its own bytes.
    ShotSpec first = patternSpec();
    first.longVariant = true;
    first.modelCode = 1;
    ShotSpec second = ShotWriter::makeSpec(320, 240, [](int x, int) { return quint8(x); });
    second.modelCode = 9;
    QVERIFY(ShotWriter::write(path("first.bmp"), first));
    QVERIFY(ShotWriter::write(path("second.bmp"), second));
    QVERIFY(ShotWriter::write(path("third.bmp"), second, 230994));

    // One view serves all three reads; a new one for each would hide contents left from the shot
    // before.
    ShotView view;
    QString reason;
    QVERIFY(view.read(QFile::encodeName(path("first.bmp")), &reason));
    QCOMPARE(view.facts().fileSize, qint64(231013));
    QVERIFY(view.read(QFile::encodeName(path("second.bmp")), &reason));
    QCOMPARE(view.facts().fileSize, qint64(230995));
    QCOMPARE(view.facts().modelCode, 9);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(view.levels()), 76800), second.levels);
    QVERIFY(!view.read(QFile::encodeName(path("third.bmp")), &reason));
    QCOMPARE(reason, QString("not a shot: 230994 bytes, a shot has 230995 or 231013 bytes"));
}

void tst_ShotView::pictureIsTheBitmapPart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("length"); // of the part read: -1 refused, -2 the whole file
    QTest::newRow("shot") << "shot" << ShotLayout::trailerOffset;
    QTest::newRow("long shot") << "long shot" << ShotLayout::trailerOffset;
    QTest::newRow("plain bitmap, whole") << "plain" << -2;
    // An empty file is not a failure: the read succeeds and gives no bytes.
    QTest::newRow("empty file") << "empty" << 0;
    QTest::newRow("too large") << "large" << -1;
}

// Of a shot only the bitmap before the trailer is read; any other file whole, within a bound.
void tst_ShotView::pictureIsTheBitmapPart()
{
    QFETCH(QString, kind);
    QFETCH(int, length);
    const QString file = path("picture-" + kind + ".bmp");
    if (kind.endsWith("shot")) {
        ShotSpec spec = patternSpec();
        spec.longVariant = kind == "long shot";
        QVERIFY(ShotWriter::write(file, spec));
    } else if (kind == "plain") {
        QVERIFY(QImage(40, 30, QImage::Format_RGB32).save(file, "BMP"));
    } else {
        QVERIFY(writeBytes(file, QByteArray()));
        if (kind == "large")
            QVERIFY(QFile::resize(file, ShotParts::maxPictureBytes + 1)); // sparse
    }
    QByteArray bytes;
    if (kind != "large") {
        QFile whole(file);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        bytes = whole.readAll();
    }
    if (length == -2)
        length = bytes.size();

    // Filled beforehand to show that a successful read replaces what the caller's buffer held; the
    // empty file must leave it empty.
    QByteArray bitmap("left over");
    QString reason;
    const bool read = ShotParts::readPicture(QFile::encodeName(file), &bitmap, &reason);
    QCOMPARE(read, length >= 0);
    if (read)
        QCOMPARE(bitmap, bytes.left(length));
    else
        QCOMPARE(reason, QString("the picture is too large"));
}

QTEST_GUILESS_MAIN(tst_ShotView)
#include "tst_shotview.moc"
