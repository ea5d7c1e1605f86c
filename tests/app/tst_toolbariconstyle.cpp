/*
 * Checks a tool bar style in two ways. One test shows a window with tool bars under that style and
 * looks in the process's own memory map for image-format libraries before and after. The other
 * draws icons through the style and through a plain Fusion style and compares them pixel by pixel,
 * with one table row per picture, direction and size.
 */
#include "toolbariconstyle.h"

#include <QFile>
#include <QMainWindow>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QtTest>

// The style that reads the tool bars' extension pictures itself: the same pictures as the style it
// follows, without loading an image-format plug-in.
class tst_ToolBarIconStyle : public QObject
{
    Q_OBJECT

private slots:
    // Must stay the first slot: Qt Test runs slots in declaration order, and a picture read by a
    // later test could map a plug-in before this one looks.
    void toolBarsLoadNoImagePlugin();
    void samePicturesAsTheStyle_data();
    void samePicturesAsTheStyle();

private:
    static bool imagePluginLoaded();
};

bool tst_ToolBarIconStyle::imagePluginLoaded()
{
    // A loaded library appears here with its path, and Qt keeps these plug-ins in a folder named
    // imageformats. An unreadable map also gives false, so the caller first checks that the file
    // exists.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("/imageformats/");
}

void tst_ToolBarIconStyle::toolBarsLoadNoImagePlugin()
{
    // First in this process: nothing has read a picture yet.
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("This system does not show a process's libraries in /proc/self/maps");
    QVERIFY(!imagePluginLoaded());
    // The current style's name is read before setStyle replaces that style; the application then
    // owns the new one.
    QApplication::setStyle(new ToolBarIconStyle(QApplication::style()->objectName()));
    QMainWindow window;
    // A top bar is horizontal and a left bar vertical, so both extension pictures are involved.
    for (Qt::ToolBarArea area : { Qt::TopToolBarArea, Qt::LeftToolBarArea }) {
        auto* bar = new QToolBar(&window);
        bar->addAction(QStringLiteral("Directory"));
        window.addToolBar(area, bar);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!imagePluginLoaded());
}

void tst_ToolBarIconStyle::samePicturesAsTheStyle_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("size");
    for (int size : { 8, 10, 16, 20, 32, 48 }) {
        const QByteArray at = QByteArray::number(size) + " px";
        QTest::newRow("horizontal, " + at)
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight << size;
        QTest::newRow("horizontal, right to left, " + at)
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft << size;
        QTest::newRow("vertical, " + at)
            << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight << size;
    }
    QTest::newRow("another picture is the style's")
        << int(QStyle::SP_DialogOkButton) << Qt::LeftToRight << 16;
}

void tst_ToolBarIconStyle::samePicturesAsTheStyle()
{
    QFETCH(int, which);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, size);
    const auto standard = QStyle::StandardPixmap(which);
    QScopedPointer<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));
    ToolBarIconStyle ours(QStringLiteral("Fusion"));
    QStyleOption option;
    option.direction = direction;
    const QIcon expected = style->standardIcon(standard, &option);
    const QIcon shown = ours.standardIcon(standard, &option);
    for (QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled }) {
        const QImage expectedImage = expected.pixmap(size, size, mode).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        // Two null images would compare equal and pass unnoticed.
        QVERIFY(!expectedImage.isNull());
        QCOMPARE(shown.actualSize(QSize(size, size), mode), expected.actualSize(QSize(size, size), mode));
        // Images of different formats do not compare equal, so both sides are converted to one.
        QCOMPARE(shown.pixmap(size, size, mode).toImage().convertToFormat(
                     QImage::Format_ARGB32_Premultiplied),
            expectedImage);
    }
}

QTEST_MAIN(tst_ToolBarIconStyle)
#include "tst_toolbariconstyle.moc"
