#include "programtexts.h"

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QtTest>

// The pictures compiled into the program under /image.
class tst_Resources : public QObject
{
    Q_OBJECT

private slots:
    void programTexts();
    void picture_data();
    void picture();
    void windowIcon();
    void paletteIsBlackOnTransparency();
};

void tst_Resources::programTexts()
{
    // The texts live with the registration of the pictures, which happens before main runs.
    QCOMPARE(ProgramTexts::applicationName, QStringLiteral("Kelvo"));
    QCOMPARE(ProgramTexts::version, QStringLiteral("1.03"));
}

void tst_Resources::picture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size"); // empty: any

    const QSize icon(32, 32);
    for (const char* name : { "connect.png", "disconnect.png", "options.png", "exit.png",
             "play.png", "stop.png", "help.png", "export.png", "import.png", "delete.png",
             "icon.png", "list2.png", "VIEW.png", "about.png", "SDCard.png", "dir.png",
             "cursor.png", "dot.png", "line.png", "rectangle.png", "circle.png", "palette.png",
             "eraser.png", "deleteAll.png", "list.png", "image.png" })
        QTest::newRow(name) << QString::fromLatin1(name) << icon;
    QTest::newRow("ovo_header.png") << QStringLiteral("ovo_header.png") << QSize();
    QTest::newRow("ovo_logo.png") << QStringLiteral("ovo_logo.png") << QSize();
}

void tst_Resources::picture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // Both spellings the program uses find the same file.
    const QImage image(QStringLiteral(":/image/") + name);
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(QImage(QStringLiteral(":image/") + name), image);
    if (size.isValid()) {
        // Icons are drawn on transparency.
        QCOMPARE(image.size(), size);
        QVERIFY(image.hasAlphaChannel());
    }
}

void tst_Resources::windowIcon()
{
    const QIcon icon(QStringLiteral(":image/Kelvo.ico"));
    QVERIFY(!icon.isNull());
    QImageReader reader(QStringLiteral(":/image/Kelvo.ico"));
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QList<int> sizes;
    do {
        sizes.append(reader.size().width());
    } while (reader.jumpToNextImage());
    for (int wanted : { 16, 32, 48, 256 })
        QVERIFY2(sizes.contains(wanted), qPrintable(QString::number(wanted)));
}

void tst_Resources::paletteIsBlackOnTransparency()
{
    // The palette action paints the shape colour through a mask of the pure black pixels.
    const QImage palette
        = QImage(QStringLiteral(":/image/palette.png")).convertToFormat(QImage::Format_ARGB32);
    int black = 0;
    for (int y = 0; y < palette.height(); ++y) {
        for (int x = 0; x < palette.width(); ++x) {
            const QRgb pixel = palette.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            QVERIFY2(pixel == qRgba(0, 0, 0, 255),
                qPrintable(QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(pixel, 8, 16)));
            ++black;
        }
    }
    QVERIFY(black > palette.width() * palette.height() / 4);
}

QTEST_MAIN(tst_Resources)
#include "tst_resources.moc"
