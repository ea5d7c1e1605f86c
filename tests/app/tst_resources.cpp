#include "programtexts.h"
#include "toolicon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QtTest>

// The pictures compiled into the program: the icons drawn from their SVG sources, on a screen
// at twice the scale (see main below), and the About dialog's pictures.
class tst_Resources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programTexts();
    void iconDrawnAtDeviceSize_data();
    void iconDrawnAtDeviceSize();
    void missingDrawingIsNull();
    void windowIconForLargeRequests();
    void paletteTintedInTheShapeColour();
    void aboutPictures();
};

void tst_Resources::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void tst_Resources::programTexts()
{
    // The texts live with the registration of the pictures, which happens before main runs.
    QCOMPARE(ProgramTexts::applicationName, QStringLiteral("Kelvo"));
    QCOMPARE(ProgramTexts::version, QStringLiteral("1.03"));
}

void tst_Resources::iconDrawnAtDeviceSize_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : { "connect", "disconnect", "options", "exit", "play", "stop", "help",
             "export", "import", "delete", "icon", "list2", "VIEW", "about", "SDCard", "dir",
             "cursor", "dot", "line", "rectangle", "circle", "palette", "eraser", "deleteAll",
             "list", "image" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_Resources::iconDrawnAtDeviceSize()
{
    QFETCH(QString, name);
    const QIcon icon = ToolIcon::icon(name);
    QVERIFY2(!icon.isNull(), qPrintable(ToolIcon::path(name)));

    // A bar's 16 pixel icon is drawn with 32 device pixels, and a 32 pixel one with 64: the
    // drawing itself at that size, not a smaller picture blown up.
    for (int logical : { 16, 32 }) {
        const QPixmap pixmap = icon.pixmap(QSize(logical, logical));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.size(), QSize(2 * logical, 2 * logical));
    }
    const QImage sharp = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    const QImage blownUp = icon.pixmap(QSize(16, 16))
                               .toImage()
                               .scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(sharp != blownUp);
    QVERIFY(sharp.hasAlphaChannel());

    // Drawn when first shown, and then exactly as Qt's own SVG icon engine draws the file, in
    // every mode a button shows.
    const QIcon qtDrawn(ToolIcon::path(name));
    QVERIFY(!qtDrawn.isNull());
    for (QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected }) {
        for (const QSize size : { QSize(16, 16), QSize(32, 16), QSize(24, 24) }) {
            QCOMPARE(icon.actualSize(size, mode), qtDrawn.actualSize(size, mode));
            QCOMPARE(icon.pixmap(size, mode).toImage(), qtDrawn.pixmap(size, mode).toImage());
        }
    }
}

void tst_Resources::missingDrawingIsNull()
{
    QVERIFY(ToolIcon::icon(QStringLiteral("no such drawing")).isNull());
    QVERIFY(ToolIcon::icon(QStringLiteral("no such drawing")).pixmap(QSize(16, 16)).isNull());
}

void tst_Resources::windowIconForLargeRequests()
{
    // A desktop asks for the window icon up to 256 pixels; the drawing serves every size.
    const QIcon icon = ToolIcon::icon(QStringLiteral("Kelvo"));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixmap(QSize(256, 256)).size(), QSize(512, 512));
    QCOMPARE(icon.pixmap(QSize(16, 16)).size(), QSize(32, 32));
}

void tst_Resources::paletteTintedInTheShapeColour()
{
    // The palette button paints the shape colour through a mask of the drawing's black pixels:
    // every pixel shown has that colour, and the glyph covers a good part of the icon.
    const QPixmap tinted
        = ToolIcon::tinted(QStringLiteral("palette"), QSize(32, 32), QColor(0, 255, 0));
    QCOMPARE(tinted.size(), QSize(64, 64));
    const QImage image = tinted.toImage().convertToFormat(QImage::Format_ARGB32);
    int glyph = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            QVERIFY2(pixel == qRgba(0, 255, 0, 255),
                qPrintable(QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(pixel, 8, 16)));
            ++glyph;
        }
    }
    QVERIFY(glyph > image.width() * image.height() / 4);
}

void tst_Resources::aboutPictures()
{
    // Both spellings the program uses find the same file.
    for (const char* name : { "ovo_header.png", "ovo_logo.png" }) {
        const QImage image(QStringLiteral(":/image/") + QLatin1String(name));
        QVERIFY2(!image.isNull(), name);
        QCOMPARE(QImage(QStringLiteral(":image/") + QLatin1String(name)), image);
    }
}

int main(int argc, char* argv[])
{
    // A screen at twice the scale, with the attributes Kelvo starts with.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    tst_Resources test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resources.moc"
