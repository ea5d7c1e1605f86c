#include "shotwriter.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// The writer's files are the fixtures of every other test: their bitmap part must be a real
// picture and their trailer must sit where the camera puts it.
class tst_ShotWriter : public QObject
{
    Q_OBJECT

private slots:
    void bitmapPartIsARealPicture();
    void lengthsAndTrailerPositions_data();
    void lengthsAndTrailerPositions();
    void storedOrder_data();
    void storedOrder();
};

void tst_ShotWriter::bitmapPartIsARealPicture()
{
    const ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int x, int) { return quint8(x % 256); });
    QTemporaryDir dir;
    const QString path = dir.filePath("IR_0001.bmp");
    QVERIFY(ShotWriter::write(path, spec));

    QImage picture(path);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(320, 240));
    // Column 200 has level 200: its colour is palette entry 200 without the low bits.
    const quint16 word = spec.palette.at(200);
    const QColor expected((word >> 11) << 3, ((word >> 5) & 63) << 2, (word & 31) << 3);
    QCOMPARE(picture.pixelColor(200, 17), expected);
}

void tst_ShotWriter::lengthsAndTrailerPositions_data()
{
    QTest::addColumn<bool>("longVariant");
    QTest::addColumn<int>("length");
    QTest::newRow("short variant") << false << 230995;
    QTest::newRow("long variant") << true << 231013;
}

void tst_ShotWriter::lengthsAndTrailerPositions()
{
    QFETCH(bool, longVariant);
    QFETCH(int, length);
    ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int, int) { return quint8(7); });
    spec.longVariant = longVariant;
    spec.modelCode = 9;
    spec.highTemp = -105;
    const QByteArray file = ShotWriter::build(spec);
    QCOMPARE(file.size(), length);
    const int p = 153657 + 320 * 240;
    QCOMPARE(quint8(file.at(p + 522)), quint8(9));
    QCOMPARE(qint16(quint8(file.at(p + 513)) | (quint8(file.at(p + 514)) << 8)), qint16(-105));
}

void tst_ShotWriter::storedOrder_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<QByteArray>("stored");
    // Picture a b c / d e f (3 x 2): the camera's stored orders.
    QTest::newRow("model 1 turned a quarter turn") << 1 << QByteArray("cfbead");
    QTest::newRow("model 5 reversed") << 5 << QByteArray("fedcba");
    QTest::newRow("model 2 as is") << 2 << QByteArray("abcdef");
}

void tst_ShotWriter::storedOrder()
{
    QFETCH(int, modelCode);
    QFETCH(QByteArray, stored);
    QCOMPARE(ShotWriter::storedLevels("abcdef", 3, 2, modelCode), stored);
}

QTEST_GUILESS_MAIN(tst_ShotWriter)
#include "tst_shotwriter.moc"
