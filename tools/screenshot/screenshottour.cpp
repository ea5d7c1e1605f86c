#include "screenshottour.h"

#include "diplaythumbnailthread.h"
#include "guidriver.h"
#include "pluginbinder.h"
#include "pluginlibrary.h"
#include "widget.h"

#include "iimagelister.h"
#include "iimageviewer.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImageWriter>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QWindow>

using namespace GuiDriver;

namespace {
// Waits for pictures and windows are generous: a loaded machine or a sanitizer build is slow.
constexpr int longWait = 120000;
constexpr int shortWait = 20000;

// The shot of the viewer picture: a motor whose bearing runs hot, and where its measurements
// go, in picture pixels.
const QString shownShot = QStringLiteral("IR_0006.bmp");
const QPoint dotPixel(256, 125);
const QPoint linePixels[2] = { QPoint(20, 100), QPoint(300, 100) };
const QPoint rectanglePixels[2] = { QPoint(75, 85), QPoint(205, 165) };
const QPoint circlePixels[2] = { QPoint(250, 125), QPoint(290, 125) };
const QString remark = QStringLiteral("Conveyor 3 drive: fan-end bearing runs hot.\n"
                                      "Grease it, check again in a week.");

// The library in folder whose instance supplies iid (the very instance the window bound: a
// library is loaded once per path).
QObject* boundPart(const QString& folder, const char* iid)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList(
        { QStringLiteral("*.") + kelvo::pluginSuffix() }, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QString skipped;
        if (QObject* root = kelvo::loadPlugin(dir.filePath(file), iid, &skipped))
            return root;
    }
    return nullptr;
}

// Clicks the button a tool bar shows for action, once the bar has laid it out (a bar fits its
// buttons to its width after each change of size).
bool clickToolButton(QToolBar* toolBar, QAction* action)
{
    QWidget* button = toolBar && action ? toolBar->widgetForAction(action) : nullptr;
    if (!button || !waitUntil([button] { return button->isVisible(); }, shortWait))
        return false;
    click(button, button->rect().center());
    return true;
}
}

ScreenshotTour::ScreenshotTour(const QString& card, const QString& outputFolder, QSize windowSize)
    : m_card(card)
    , m_outputFolder(outputFolder)
    , m_windowSize(windowSize)
{
}

ScreenshotTour::~ScreenshotTour()
{
    if (m_window)
        m_window->close(); // stops the thumbnail walk; the options go to the work folder
}

bool ScreenshotTour::run()
{
    if (!m_work.isValid())
        return fail(QStringLiteral("no temporary folder"));
    if (!QDir().mkpath(m_outputFolder))
        return fail(QStringLiteral("cannot create %1").arg(m_outputFolder));
    const bool done = makeWindow() && openCard() && save(QStringLiteral("photos.png"))
        && showTable() && save(QStringLiteral("table.png")) && openShot() && measure()
        && typeRemark() && save(QStringLiteral("viewer.png")) && exportReport() && showAnalysis()
        && save(QStringLiteral("analysis.png"));
    // What the window showed when a step failed, to see why.
    if (!done && m_window && m_window->isVisible()) {
        const QString error = m_error;
        save(QStringLiteral("failed.png"));
        m_error = error;
    }
    return done;
}

bool ScreenshotTour::makeWindow()
{
    const QString lib = PluginBinder::defaultFolder();
    m_window = std::make_unique<Widget>(lib, m_work.filePath(QStringLiteral("options.xml")));
    if (!m_window->isBound())
        return fail(QStringLiteral("the plug-ins of %1 are not all there").arg(lib));
    QObject* viewer = boundPart(lib, IImageViewer_iid);
    m_viewer = viewer ? static_cast<IImageViewer*>(viewer->qt_metacast(IImageViewer_iid)) : nullptr;
    m_viewerFrame = m_viewer ? qobject_cast<QFrame*>(m_viewer->object()) : nullptr;
    if (!m_viewerFrame)
        return fail(QStringLiteral("no viewer in %1").arg(lib));

    m_window->show();
    if (!waitUntil([this] { return m_window->windowHandle()->isExposed(); }, shortWait))
        return fail(QStringLiteral("the window did not come up"));
    // The window maximizes itself when shown; without a window manager that keeps the size of
    // its form, so the size is set here.
    m_window->setWindowState(Qt::WindowNoState);
    m_window->setGeometry(QRect(QPoint(0, 0), m_windowSize));
    if (!waitUntil([this] { return m_window->size() == m_windowSize; }, shortWait))
        return fail(QStringLiteral("the window keeps the size %1x%2")
                        .arg(m_window->width())
                        .arg(m_window->height()));
    return true;
}

bool ScreenshotTour::openCard()
{
    // As a drive is opened: the card with all its folders.
    m_window->loadFolder(m_card, false);
    auto* list = m_window->findChild<QListWidget*>(QStringLiteral("Lister"));
    if (!list || list->count() == 0)
        return fail(QStringLiteral("no shots listed from %1").arg(m_card));
    const auto walkOver = [this] {
        return m_window->thumbnailThread() && m_window->thumbnailThread()->isWalkOver();
    };
    if (!waitUntil(walkOver, longWait))
        return fail(QStringLiteral("the thumbnails did not all arrive"));
    // The list lays its items out in batches.
    QListWidgetItem* last = list->item(list->count() - 1);
    if (!waitUntil([&] { return !list->visualItemRect(last).isEmpty(); }, shortWait))
        return fail(QStringLiteral("the thumbnail list was not laid out"));
    list->scrollToTop();
    return true;
}

bool ScreenshotTour::showTable()
{
    auto* modes = m_window->findChild<QToolBar*>(QStringLiteral("toolBarListerMode"));
    auto* table = m_window->findChild<QTableWidget*>(QStringLiteral("Lister2"));
    if (!table
        || !clickToolButton(
            modes, m_window->findChild<QAction*>(QStringLiteral("actImageShowList")))
        || !waitUntil([table] { return table->isVisible(); }, shortWait)) {
        return fail(QStringLiteral("the detail table did not show"));
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->item(row, 1)->data(ListerRole::HasPicture).toBool())
            continue; // a shot whose picture does not load keeps an empty cell
        if (!table->cellWidget(row, 0))
            return fail(QStringLiteral("row %1 of the detail table has no picture").arg(row));
    }
    table->scrollToTop();
    return true;
}

bool ScreenshotTour::openShot()
{
    auto* modes = m_window->findChild<QToolBar*>(QStringLiteral("toolBarListerMode"));
    auto* list = m_window->findChild<QListWidget*>(QStringLiteral("Lister"));
    if (!clickToolButton(modes, m_window->findChild<QAction*>(QStringLiteral("actImageShowIcon")))
        || !waitUntil([list] { return list->isVisible(); }, shortWait)) {
        return fail(QStringLiteral("the thumbnails did not show again"));
    }
    QListWidgetItem* item = list->findItems(shownShot, Qt::MatchExactly).value(0);
    if (!item)
        return fail(QStringLiteral("%1 is not on the card").arg(shownShot));
    list->scrollToItem(item);
    const auto laidOut = [&] { return !list->visualItemRect(item).isEmpty(); };
    if (!waitUntil(laidOut, shortWait))
        return fail(QStringLiteral("%1 is not shown in the list").arg(shownShot));
    // The first click makes the row current, which may lay the list out anew.
    click(list->viewport(), list->visualItemRect(item).center());
    if (!waitUntil(laidOut, shortWait))
        return fail(QStringLiteral("%1 is not shown in the list").arg(shownShot));
    doubleClick(list->viewport(), list->visualItemRect(item).center());

    auto* tabs = m_window->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    const auto opened = [this, tabs] {
        return m_window->currentFile() && tabs->currentIndex() == 1 && m_viewerFrame->isVisible()
            && m_viewerFrame->width() > 200;
    };
    if (!waitUntil(opened, shortWait))
        return fail(QStringLiteral("%1 did not open in the viewer").arg(shownShot));
    return true;
}

bool ScreenshotTour::measure()
{
    auto* tools = m_window->findChild<QToolBar*>(QStringLiteral("toolBarImageViewer"));
    const auto chooseTool = [this, tools](const char* name) {
        return clickToolButton(tools, m_window->findChild<QAction*>(QString::fromLatin1(name)));
    };
    // The Dot tool is chosen when a shot opens.
    moveTo(m_viewerFrame, viewPoint(dotPixel));
    click(m_viewerFrame, viewPoint(dotPixel));
    if (!chooseTool("actLine"))
        return fail(QStringLiteral("no Line button"));
    drag(m_viewerFrame, viewPoint(linePixels[0]), viewPoint(linePixels[1]));
    if (!chooseTool("actRectangle"))
        return fail(QStringLiteral("no Rectangle button"));
    drag(m_viewerFrame, viewPoint(rectanglePixels[0]), viewPoint(rectanglePixels[1]));
    if (!chooseTool("actCircle"))
        return fail(QStringLiteral("no Circle button"));
    drag(m_viewerFrame, viewPoint(circlePixels[0]), viewPoint(circlePixels[1]));

    auto* table = m_window->findChild<QTableView*>(QStringLiteral("tblImageSels"));
    if (!table || table->model()->rowCount() != 4 || m_viewer->shapes().size() != 4)
        return fail(QStringLiteral("the four measurements are not all listed"));
    // The readout shows the hottest spot, where the user's mouse rests.
    moveTo(m_viewerFrame, viewPoint(dotPixel));
    return true;
}

bool ScreenshotTour::typeRemark()
{
    auto* remarks = m_window->findChild<QPlainTextEdit*>(QStringLiteral("editRemarks"));
    if (!remarks || !remarks->isVisible())
        return fail(QStringLiteral("no remarks field"));
    click(remarks->viewport(), remarks->viewport()->rect().center());
    typeText(remarks, remark);
    if (remarks->toPlainText() != remark)
        return fail(QStringLiteral("the remark was not typed in"));
    remarks->moveCursor(QTextCursor::Start); // the first line in view, as after a scroll up
    return true;
}

bool ScreenshotTour::exportReport()
{
    const QString pdf = m_work.filePath(QStringLiteral("report.pdf"));
    m_window->setSaveFileDialog(
        [pdf](QWidget*, const QString&, const QString&, const QString&) { return pdf; });
    UrlCatcher opened(QStringLiteral("file"));
    {
        ModalAnswerer answerer;
        auto* tools = m_window->findChild<QToolBar*>(QStringLiteral("toolBarImageViewer"));
        if (!clickToolButton(tools, m_window->findChild<QAction*>(QStringLiteral("actionExport"))))
            return fail(QStringLiteral("no Export button"));
        if (answerer.seen() != QStringList { Widget::tr("Data export successful: %1").arg(pdf) })
            return fail(QStringLiteral("the export said: %1").arg(answerer.seen().join(" | ")));
    }
    if (opened.urls() != QList<QUrl> { QUrl::fromLocalFile(pdf) })
        return fail(QStringLiteral("the report was not handed over to be opened"));

    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
        { "-png", "-r", "80", "-singlefile", "-f", "1", "-l", "1", pdf,
            QDir(m_outputFolder).filePath(QStringLiteral("report")) });
    if (!pdftoppm.waitForFinished(longWait) || pdftoppm.exitStatus() != QProcess::NormalExit
        || pdftoppm.exitCode() != 0) {
        return fail(QStringLiteral("pdftoppm failed: %1")
                        .arg(pdftoppm.errorString()
                            + QString::fromLocal8Bit(pdftoppm.readAllStandardError())));
    }
    return true;
}

bool ScreenshotTour::showAnalysis()
{
    // The line's profile under the picture, an isotherm over the hot bearing, the spots marked,
    // and the picture zoomed onto the bearing.
    auto* table = m_window->findChild<QTableView*>(QStringLiteral("tblImageSels"));
    const QModelIndex lineRow = table->model()->index(1, 0);
    click(table->viewport(), table->visualRect(lineRow).center());
    for (const char* name : { "actAnalysis", "actSpots" }) {
        QAction* action = m_window->viewMenu()->findChild<QAction*>(QLatin1String(name));
        if (!action || !action->isEnabled())
            return fail(QStringLiteral("no %1 in the View menu").arg(QLatin1String(name)));
        action->setChecked(true);
    }
    auto* panel = m_window->findChild<QTabWidget*>(QStringLiteral("analysisPanel"));
    auto* mode = m_window->findChild<QComboBox*>(QStringLiteral("isothermMode"));
    auto* low = m_window->findChild<QLineEdit*>(QStringLiteral("isothermLow"));
    if (!panel || !mode || !low)
        return fail(QStringLiteral("no analysis panel"));
    low->setText(QLocale().toString(55.0, 'f', 1));
    emit low->editingFinished();
    mode->setCurrentIndex(1); // Above
    if (!waitUntil([this] { return m_viewerFrame->height() > 200; }, shortWait))
        return fail(QStringLiteral("the viewer has no room left"));
    const QPoint bearing = viewPoint(QPoint(236, 125));
    for (int notch = 0; notch < 2; ++notch)
        wheel(m_viewerFrame, bearing, 120);
    panel->setCurrentIndex(0);
    auto* chart = panel->findChild<QWidget*>(QStringLiteral("profileChart"));
    if (!chart || !waitUntil([chart] { return chart->isVisible(); }, shortWait))
        return fail(QStringLiteral("the profile is not shown"));
    moveTo(chart, QPoint(chart->width() * 62 / 100, chart->height() / 2));
    moveTo(m_viewerFrame, bearing);
    return true;
}

bool ScreenshotTour::save(const QString& name)
{
    // What the window shows once its bars have fitted their buttons to their widths (a user
    // sees it a moment later), without the alpha channel a grab may carry: smaller files.
    waitUntil(
        [this] {
            const QList<QToolBar*> bars = m_window->findChildren<QToolBar*>();
            for (QToolBar* bar : bars) {
                auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
                if (bar->isVisible() && more && more->isVisible())
                    return false;
            }
            return true;
        },
        shortWait / 10);
    QApplication::processEvents();
    const QImage picture = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(QDir(m_outputFolder).filePath(name), "png");
    writer.setQuality(0); // the strongest compression; PNG stays lossless
    if (picture.isNull() || !writer.write(picture))
        return fail(QStringLiteral("cannot write %1: %2").arg(name, writer.errorString()));
    return true;
}

bool ScreenshotTour::fail(const QString& message)
{
    m_error = message;
    return false;
}

QPoint ScreenshotTour::viewPoint(QPoint pixel) const
{
    const ThermalImageData* data = m_window->currentFile()->data();
    return pictureToView(m_viewerFrame->contentsRect(), QSize(data->width, data->height), pixel);
}
