/*
 * Builds the main window and passes signals between the plug-ins, the form and the controllers.
 * Construction sets up the form, binds the plug-ins and, only if the set is complete, creates the
 * controllers in order of dependence and then connects the plug-ins; otherwise the controller
 * pointers stay null. The slots mostly hand their arguments to one controller, calling
 * viewerPage() first where the panel or the tables are needed, since the Viewer tab is built on
 * first need. The options are read at the first show into the same controllers that writeOptions()
 * asks again at close.
 */
#include "widget.h"
#include "ui_viewerpage.h"
#include "ui_widget.h"

#include "contextmenucontroller.h"
#include "detailsort.h"
#include "infotable.h"
#include "keptfilenotice.h"
#include "keyboardcontroller.h"
#include "languagecode.h"
#include "missingplugins.h"
#include "openingcontroller.h"
#include "optionsfile.h"
#include "remarkfield.h"
#include "shotsession.h"
#include "toolicon.h"
#include "viewerpanel.h"
#include "viewmenucontroller.h"
#include "windowlayout.h"
#include "windowtexts.h"

#include <QAbstractNativeEventFilter>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

Widget::Widget(QWidget* parent)
    : Widget(PluginBinder::defaultFolder(), OptionsFile::defaultPath(), parent)
{
}

// The two paths are const members and must be set in this list. construct() runs in the body, when
// the in-class defaults (null controllers, m_bound false) already hold.
Widget::Widget(const QString& pluginFolder, const QString& optionsPath, QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::Widget)
    , m_pluginFolder(pluginFolder)
    , m_optionsPath(optionsPath)
{
    construct();
}

void Widget::construct()
{
    // Plug-in signals may be queued when a plug-in emits from a thread of its own.
    qRegisterMetaType<const DmmData*>("const DmmData*");
    // The registered names must match the parameter types in the SIGNAL and SLOT texts below, or
    // Qt cannot queue the arguments and drops the call with a run-time warning.
    qRegisterMetaType<SelParam*>("SelParam*");
    qRegisterMetaType<IImageFile*>("IImageFile*");

    ui->setupUi(this);
    WindowLayout::setUpFormIcons(ui);
    setWindowIcon(ToolIcon::icon(QStringLiteral("Kelvo")));

    // Without its plug-ins the program cannot work: main() reports what is missing and ends.
    bindPlugins();
    if (m_bound) {
        // Each step uses what earlier ones made: the menus need m_measure, the opening needs
        // m_browse, m_session, m_layout and m_report, and the device needs m_browse and the
        // layout's drive list. Another order would hand out null pointers.
        createShotControllers();
        createWindowControllers();
        createOpening();
        createDevice();
    }

    // Set before the bound test, so an unbound window gets its title too.
    setWindowTitle(WindowTexts::title(QString()));
    if (!m_bound)
        return;

    connectSignals();
    // Comes after connectSignals(), so that a disksFresh() emitted during this first call already
    // reaches slotDisksFresh() and fills the drive list.
    m_plugins.uDisk->refreshDisks();
}

Widget::~Widget()
{
    // A window destroyed without being closed leaves no walk behind over its lists.
    if (m_browse)
        m_browse->stopThumbnails();
    // Closed while the form and the controllers still exist, because a closed() signal from the
    // device would run slotDmmClosed(), which uses m_device.
    if (m_bound)
        m_plugins.dmm->closeDevice();
    // The layout was given both form structures, so it goes before them. The structures hold plain
    // pointers; the widgets they name are children of the window and are destroyed later by the
    // base classes.
    delete m_layout;
    delete m_page;
    delete ui;
}

void Widget::bindPlugins()
{
    PluginBinder binder;
    // The binder lives only in this function, so its records are fetched after bind() and kept in
    // a member for pluginRecords().
    m_plugins = binder.bind(m_pluginFolder);
    m_pluginRecords = binder.records();
    m_missingPlugins = MissingPlugins::describe(m_plugins, m_pluginRecords, m_pluginFolder);
    // When this is false, construct() creates no controller and viewerPage() returns null. Code
    // that can run in an unbound window must test this flag or the controller pointer first.
    m_bound = m_plugins.isComplete();
}

void Widget::createShotControllers()
{
    const BoundPlugins& p = m_plugins;
    // Made before the session, which takes the shape model from it.
    m_measure = new MeasureController(p.viewer, this);
    m_browse = new BrowseController(
        { p.shotStore, p.lister, p.listerWidget, p.lister2, p.lister2Widget }, this);
    m_session = new ShotSession({ p.viewer, p.viewer2, p.plate, p.plate2, m_measure->model() },
        AnnotationStore::defaultFolder(), this);
    connect(m_session, &ShotSession::message, this,
        [this](const QString& text) { statusBar()->showMessage(text); });
    // Goes through viewerPage() and not m_page, so a remark restored before the Viewer tab was
    // ever built creates the tab instead of hitting a null pointer.
    connect(m_session, &ShotSession::remarkRestored, this,
        [this](const QString& remark) { viewerPage()->editRemarks->setPlainText(remark); });
    connect(m_session, &ShotSession::shapesRestored, m_measure,
        &MeasureController::showViewerSelection);
    new KeptFileNotice(m_session, statusBar(), this);
    m_report = new ReportController(m_session, this);
    connect(m_report, &ReportController::failed, this, &Widget::showFailure);
    connect(m_report, &ReportController::message, this,
        [this](const QString& text) { statusBar()->showMessage(text); });
    m_view = new ViewMenuController(p.viewerFrame, p.viewer2, p.plate2, this);
    m_view->followIsothermOnPlate(p.plate3);
    // A palette restored with a shot takes the same path as one chosen in the options, so the menu
    // controller stays the one holder of the current palette name that paletteName() reports.
    connect(m_session, &ShotSession::paletteRestored, m_view, &ViewMenuController::applyPalette);

    // The drive watcher learns of drive changes through the application's native events.
    if (p.uDiskFilter)
        QCoreApplication::instance()->installNativeEventFilter(p.uDiskFilter);
    // The context menus tell the two listers apart by these names.
    p.listerWidget->setObjectName(QStringLiteral("Lister"));
    p.lister2Widget->setObjectName(QStringLiteral("Lister2"));
}

void Widget::createWindowControllers()
{
    const BoundPlugins& p = m_plugins;
    // Must be the first object made here: the context menus take its report action and ask it
    // which lister is shown.
    m_layout = new WindowLayout(this, ui,
        { p.viewerFrame, p.plateFrame, p.listerWidget, p.lister2Widget, p.dirViewerWidget });
    // The Viewer tab is never shown without its widgets.
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, [this](int index) {
        if (ui->tabWidget->widget(index) == ui->tabViewer)
            viewerPage();
    });
    // The function in this list is evaluated when the menu controller calls it, not now, so its
    // answer follows the lister shown and the selection at that moment.
    m_menus = new ContextMenuController(
        m_measure, p.shotStore,
        { ui->actRemoveShape, ui->actView, ui->actView2, m_layout->reportSelection() },
        [this] { return !m_browse->selectedFiles(m_layout->shownLister() == 1).isEmpty(); }, this);
    for (QWidget* widget : { static_cast<QWidget*>(ui->listWidget),
             static_cast<QWidget*>(p.listerWidget), static_cast<QWidget*>(p.lister2Widget) })
        m_menus->watch(widget);
    m_menus->silence(ui->mainToolBar);
    connect(m_layout->reportSelection(), &QAction::triggered, this,
        &Widget::slotReportSelectionTriggered);
}

void Widget::createOpening()
{
    m_keyboard = new KeyboardController(
        { m_measure->tools(), ui->actionExport, m_layout->removable(), m_layout->directory(),
            ui->actionManual, ui->actionClose, ui->actionOption, ui->actionAbout,
            ui->actImageShowIcon, ui->actImageShowList },
        ui->tabViewer, this);
    m_opening = new OpeningController({ m_plugins.shotStore, m_browse, m_session },
        { this, statusBar(), ui->tabWidget, ui->layImageLister, m_layout->directory(),
            ui->toolBarGroup, m_measure->tools().dot },
        this);
    // Key steps and the browser's open requests both end in the opening controller, the same one
    // that the double-click slots call.
    connect(
        m_keyboard, &KeyboardController::stepRequested, m_opening, &OpeningController::stepShot);
    connect(m_opening, &OpeningController::refused, this,
        [this](const QString& reason) { QMessageBox::warning(this, QString(), reason); });
    // The page's readout goes with the shot; the page comes first, so the typed range is there
    // when the shot opens.
    connect(m_opening, &OpeningController::shotOpening, this, [this] {
        viewerPage();
        m_panel->clearCursorReadout();
    });
    // Set here and not where m_report is made, because m_opening did not exist yet. The lambda
    // reads the member at each call.
    m_report->setShotOpener([this](IImageFile* file) { return m_opening->openInViewer(file); });
    connect(
        m_browse, &BrowseController::openRequested, m_opening, &OpeningController::openInViewer);
}

void Widget::createDevice()
{
    const BoundPlugins& p = m_plugins;
    m_device = new DeviceController({ p.dmm, p.serialDevice, p.virtualPort, p.uDisk, m_browse },
        { ui->actionConnect, ui->actionDisconnect, ui->actionStart, ui->actionStop,
            ui->actionOption, ui->actionClose, ui->actionAbout, ui->listWidget,
            m_layout->driveList() },
        this);
    // The choice is only stored: later reports and device actions receive it, and writeOptions()
    // saves it.
    connect(m_device, &DeviceController::languageChosen, this,
        [this](const QString& code) { m_language = code; });
    // False takes in the sub-folders of a drive, while slotDirViewerDirChanged() passes true and
    // stays on the folder's own level.
    connect(m_device, &DeviceController::driveChosen, this,
        [this](const QString& drive) { loadFolder(drive, false); });
    connect(m_device, &DeviceController::openDriveChanged, this,
        [this] { m_opening->resetCollection(QString(), false); });
}

// Builds the page at the first call and returns the same one afterwards. Slots that use m_panel
// call this first, because completeViewerPage() creates the panel too.
Ui::ViewerPage* Widget::viewerPage()
{
    if (!m_page && m_bound)
        completeViewerPage();
    return m_page;
}

void Widget::completeViewerPage()
{
    // m_page is set before the widgets are built, so a nested viewerPage() call returns this page
    // instead of building a second one.
    m_page = new Ui::ViewerPage;
    m_page->setupUi(ui->tabViewer);
    // Connected by hand: the page's setupUi() matches slots by name on the tab widget it is given,
    // not on this window.
    connect(m_page->cbUnit, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &Widget::slotCbUnitCurrentIndexChanged);
    connect(new RemarkField(m_page->editRemarks, m_session, this), &RemarkField::message,
        statusBar(), [this](const QString& text) { statusBar()->showMessage(text); });
    m_layout->completeViewerPage(m_page, m_measure->tools(), ui->actionExport);
    InfoTable::setUp(m_page->tblImageInfo);
    m_view->setUp(m_page->formLayout_3, m_page->cbUnit->minimumWidth(), m_page->layImageViewer);
    // The view controller is set up on the page first; its range editor is then handed to the
    // session, before the panel that uses both is made.
    m_session->setRangeEditor(m_view->rangeEditor());
    m_panel = new ViewerPanel({ m_session, m_plugins.viewer, m_measure, m_view },
        { m_page->lblCursorInfo, m_page->frameImageInfo, m_page->tblImageInfo,
            m_page->toolBarImageViewer, m_plugins.plateFrame, m_page->cbUnit },
        this);
    m_measure->setTables(m_page->tblImageSels, m_page->tblImageInfo);
    // These two tables did not exist when createWindowControllers() registered the lists, so their
    // context menus are added here.
    m_menus->watch(m_page->tblImageSels);
    m_menus->watch(m_page->tblImageInfo);
    // connectSignals() empties the list when it starts, so the page has to be built after it for
    // this connection to stay in signalConnections().
    keep(m_page->tblImageSels, SIGNAL(clicked(QModelIndex)),
        SLOT(slotTblImageSelsClicked(QModelIndex)));
}

// A signature that matches nothing is found only at run time: connect() then returns an invalid
// connection, which is stored all the same so that a check of the list can find it. The slot must
// be declared in this class under a slots section.
void Widget::keep(QObject* sender, const char* signal, const char* slot)
{
    m_connections.append(connect(sender, signal, this, slot));
}

void Widget::connectSignals()
{
    // Every connection is made by signature, the plug-ins' and the window's own alike, so each
    // one can be checked (and is kept) by the same means.
    m_connections.clear();
    // Calls go through the plug-in's interface, signals through the QObject that object() returns.
    // The signal names are plain text here, so a renamed signal still compiles.
    QObject* dmm = m_plugins.dmm->object();
    keep(dmm, SIGNAL(opened()), SLOT(slotDmmOpened()));
    keep(dmm, SIGNAL(closed()), SLOT(slotDmmClosed()));
    keep(dmm, SIGNAL(message(QString)), SLOT(slotMessage(QString)));
    keep(dmm, SIGNAL(display(const DmmData*)), SLOT(slotDmmDisplay(const DmmData*)));
    keep(m_plugins.serialDevice->object(), SIGNAL(usbRefreshed()), SLOT(slotUSBRefreshed()));
    keep(m_layout->driveList(), SIGNAL(itemClicked(QListWidgetItem*)),
        SLOT(slotLstDriverItemClicked(QListWidgetItem*)));

    // These actions share one slot, which tells them apart by sender().
    for (QAction* action : { ui->actionConnect, ui->actionDisconnect, ui->actionOption,
             ui->actionClose, ui->actionAbout })
        keep(action, SIGNAL(triggered(bool)), SLOT(slotAction()));
    for (QAction* action : { m_layout->removable(), m_layout->directory() })
        keep(action, SIGNAL(triggered(bool)), SLOT(slotActGroupToggled(bool)));
    for (QAction* action : { ui->actImageShowIcon, ui->actImageShowList })
        keep(action, SIGNAL(triggered(bool)), SLOT(slotActShowModeTriggered(bool)));
    const MeasureController::Tools& tools = m_measure->tools();
    // The shape tools use toggled(), which also fires when code or an exclusive group changes the
    // state, so a tool that is switched off is reported with false. The commands in the next loop
    // use triggered(), which comes once for each activation.
    for (QAction* action : { tools.select, tools.dot, tools.line, tools.rectangle, tools.circle })
        keep(action, SIGNAL(toggled(bool)), SLOT(slotActImageViewerToggled(bool)));
    for (QAction* action : { tools.eraser, tools.removeAll, tools.palette })
        keep(action, SIGNAL(triggered(bool)), SLOT(slotActImageViewerToggled(bool)));
    connectBrowsing();
    connectViewer();
}

void Widget::connectBrowsing()
{
    const BoundPlugins& p = m_plugins;
    keep(p.listerWidget, SIGNAL(itemDoubleClicked(QListWidgetItem*)),
        SLOT(slotImageListerItemDoubleClicked(QListWidgetItem*)));
    keep(p.listerWidget, SIGNAL(currentRowChanged(int)),
        SLOT(slotImageListerCurrentRowChanged(int)));
    // Tied to the selection model the table has at this moment. If the table were given another
    // model or selection model, this connection would stay with the old one and row changes would
    // no longer arrive.
    keep(p.lister2Widget->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)),
        SLOT(slotImageLister2CurrentRowChanged(QModelIndex, QModelIndex)));
    keep(p.lister2Widget, SIGNAL(itemDoubleClicked(QTableWidgetItem*)),
        SLOT(slotImageLister2ItemDoubleClicked(QTableWidgetItem*)));

    keep(p.uDisk->object(), SIGNAL(disksFresh(int)), SLOT(slotDisksFresh(int)));
    keep(
        p.dirViewer->object(), SIGNAL(dirChanged(QString)), SLOT(slotDirViewerDirChanged(QString)));
    keep(p.plate->object(), SIGNAL(rangeChanged(int, int)),
        SLOT(slotImagePlateRangeChanged(int, int)));
}

void Widget::connectViewer()
{
    QObject* viewer = m_plugins.viewer->object();
    keep(viewer, SIGNAL(shapeParamUpdate(QObject*, SelParam*)),
        SLOT(slotImageViewerShapeParamUpdate(QObject*, SelParam*)));
    keep(viewer, SIGNAL(fileUpdated(IImageFile*)), SLOT(slotImageViewerFileUpdated(IImageFile*)));
    keep(viewer, SIGNAL(selectedShape(const QObject*)),
        SLOT(slotImageViewerSelectedShape(const QObject*)));
    keep(viewer, SIGNAL(cursorInfo(const QPoint&, double, const QString&)),
        SLOT(slotImageViewerCursorInfo(const QPoint&, double, const QString&)));
    keep(viewer, SIGNAL(removedShape(const QObject*)),
        SLOT(slotImageViewerRemovedShape(const QObject*)));
    keep(viewer, SIGNAL(updateUnit(int)), SLOT(slotUpdateUnit(int)));
}

void Widget::readOptions()
{
    // The file is read once into values, and each optional entry is applied only if present, so a
    // missing one leaves the window's own default.
    const OptionValues values = OptionsFile(m_optionsPath).read();
    // The 0 is the state version and must equal the one in writeOptions(); with another number
    // restoreState() refuses the data and the tool bars keep the form's layout.
    if (values.state)
        restoreState(*values.state, 0);
    m_language = LanguageCode::chosen(values.language, QLocale::system());
    // Placed before the bound test, which works because applyPalette() ignores the call while
    // there is no view controller.
    if (values.palette)
        applyPalette(*values.palette);
    if (!m_bound)
        return;
    // From here on the values go to controllers and plug-in widgets, which exist only in a bound
    // window.
    if (values.shapeColor)
        m_measure->applyShapeColor(*values.shapeColor);
    m_browse->applyOptions(values);
    if (values.preExportDir)
        m_report->setExportFolder(*values.preExportDir);
    // The detail table sorts (and the thumbnails follow) when its header's indicator is set.
    if (const auto sort = DetailSort::parse(values.detailSort.value_or(QString())))
        m_plugins.lister2Widget->horizontalHeader()->setSortIndicator(sort->column, sort->order);
}

void Widget::writeOptions()
{
    OptionsData data;
    data.geometry = saveGeometry();
    data.state = saveState(0);
    data.language = m_language;
    data.shapeColor = shapeColor();
    data.preDir = preDir();
    data.preExportDir = preExportDir();
    // The name is empty while unbound, and "camera" is left out as well. In both cases no palette
    // is stored, so the next readOptions() applies none; other names are stored as they are.
    const QString palette = paletteName();
    if (!palette.isEmpty() && palette != QLatin1String("camera"))
        data.palette = palette;
    data.recentFolders = recentFolders();
    data.reopenLastFolder = reopenLastFolder();
    if (m_bound) {
        // The header belongs to a plug-in's table, hence the bound test. readOptions() sets
        // section and order back on the same header.
        const QHeaderView* header = m_plugins.lister2Widget->horizontalHeader();
        data.detailSort
            = DetailSort::text(header->sortIndicatorSection(), header->sortIndicatorOrder());
    }
    QString error;
    // The file and the system's reason, so the user knows what to mend.
    if (!OptionsFile(m_optionsPath).write(data, &error)) {
        showFailure(tr("Can not open file."),
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_optionsPath), error));
    }
}

// What the window shows and holds, asked of the controllers (their defaults while unbound).

QString Widget::preDir() const
{
    return m_browse ? m_browse->preDir() : QString();
}

int Widget::dirMode() const
{
    return m_browse ? m_browse->dirMode() : 0;
}

const DiplayThumbnailThread* Widget::thumbnailThread() const
{
    return m_browse ? m_browse->thumbnailThread() : nullptr;
}

QStringList Widget::recentFolders() const
{
    return m_browse ? m_browse->recentFolders() : QStringList();
}

bool Widget::reopenLastFolder() const
{
    // An unbound window answers true, so that is also what writeOptions() would store for it.
    return m_browse ? m_browse->reopenLastFolder() : true;
}

QString Widget::openFolder() const
{
    return m_browse ? m_browse->openFolder() : QString();
}

QString Widget::preExportDir() const
{
    return m_report ? m_report->exportFolder() : QString();
}

QColor Widget::shapeColor() const
{
    return m_measure ? m_measure->shapeColor() : QColor(Qt::red);
}

QString Widget::paletteName() const
{
    return m_view ? m_view->paletteName() : QString();
}

QMenu* Widget::viewMenu() const
{
    return m_view ? m_view->menu() : nullptr;
}

void Widget::applyPalette(const QString& name)
{
    if (m_view)
        m_view->applyPalette(name);
}

IImageFile* Widget::currentFile() const
{
    return m_session ? m_session->currentFile() : nullptr;
}

QString Widget::annotationFolder() const
{
    // The fallback is the folder that createShotControllers() hands to the session.
    return m_session ? m_session->annotationFolder() : AnnotationStore::defaultFolder();
}

QString Widget::cursorReadout(
    const QPoint& cursor, double temper, const QString& unit, const QLocale& locale)
{
    return ViewerPanel::cursorReadout(cursor, temper, unit, locale);
}

void Widget::setSaveFileDialog(const SaveFileDialog& dialog)
{
    // Needs a bound window, as m_report is null otherwise.
    m_report->setSaveFileDialog(dialog);
}

// Opening: OpeningController.

void Widget::loadFolder(const QString& folder, bool topLevelOnly)
{
    // Needs a bound window too; openPath() and openAtStart() test for that themselves.
    m_opening->loadFolder(folder, topLevelOnly);
}

bool Widget::openPath(const QString& path)
{
    // The bound test comes first, so an unbound window returns false without touching m_opening,
    // which is null then.
    return m_bound && m_opening->openPath(path);
}

void Widget::openAtStart(const QStringList& paths)
{
    if (m_bound)
        m_opening->openAtStart(paths);
}

// The window's own events.

void Widget::showFailure(const QString& text, const QString& reason)
{
    // The system's reason under the failure, so the user knows what to mend.
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, this);
    box.setInformativeText(reason);
    // exec() runs an event loop of its own: the caller goes on only after the box is closed, while
    // timers and queued signals are still delivered.
    box.exec();
}

void Widget::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Read once per start: the window holds the choices made since, until it writes them.
    if (!m_optionsRead) {
        // Set before reading, so a show event raised while the options are applied does not read
        // them a second time.
        m_optionsRead = true;
        readOptions();
    }
    // Runs at every show, not just the first, and replaces the other state flags: a window shown
    // again after being minimised comes back maximised.
    setWindowState(Qt::WindowMaximized);
    if (m_bound)
        m_layout->fitSourcePanel();
}

void Widget::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // Looking for the camera's port walks every tty of the system: done after the first paint,
    // so the window shows without waiting for it.
    if (!m_portCheckPosted && m_bound) {
        // Set before anything is posted, since paint events keep coming and the work below must be
        // queued once. The bound test matters as well: slotUSBRefreshed() uses m_device without a
        // check.
        m_portCheckPosted = true;
        QTimer::singleShot(0, this, &Widget::slotUSBRefreshed);
        // Queued, so that it comes before any key or click that follows the paint.
        QMetaObject::invokeMethod(this, &Widget::viewerPage, Qt::QueuedConnection);
    }
}

void Widget::closeEvent(QCloseEvent* event)
{
    if (m_bound) {
        // The walk fills the listers, so it is stopped before the rest is shut down. The
        // destructor repeats this call and closeDevice() for a window that was never closed.
        m_browse->stopThumbnails();
        m_plugins.dmm->closeDevice();
        // The status bar goes with the window: a failure to keep the annotations is told here.
        if (!m_session->save())
            QMessageBox::warning(this, QString(), statusBar()->currentMessage(), QMessageBox::Ok);
    }
    // Reached whether or not the annotations could be saved: that warning does not keep the window
    // open. It runs while the controllers and the table header still hold the values to write.
    writeOptions();
    QMainWindow::closeEvent(event);
}

// The device link, serial port, drives and messages: DeviceController.

void Widget::slotAction()
{
    // sender() names the action only during a direct signal call; if the slot is called in another
    // way, the cast gives null and the controller receives a null action.
    m_device->trigger(qobject_cast<QAction*>(sender()), m_language);
}

void Widget::slotDmmOpened()
{
    m_device->linkOpened();
}

void Widget::slotDmmClosed()
{
    m_device->linkClosed();
}

void Widget::slotMessage(QString msg)
{
    m_device->addMessage(msg);
}

void Widget::slotDmmDisplay(const DmmData* data)
{
    // This window shows no readings.
    Q_UNUSED(data)
}

void Widget::slotUSBRefreshed()
{
    // Runs on each usbRefreshed() of the serial plug-in and once after the first paint.
    m_device->refreshPort();
}

void Widget::slotDisksFresh(int count)
{
    // Only the fact of a change is used; the controller lists the drives without being told their
    // number.
    Q_UNUSED(count)
    m_device->listDrives();
}

void Widget::slotLstDriverItemClicked(QListWidgetItem* item)
{
    m_device->openDrive(item);
}

// The on_..._triggered slots have no connect() here: setupUi() joins them by name to the form's
// action between the two underscores. Renaming either side cuts the link without a compile error,
// and signalConnections() does not list them.
void Widget::on_actionClearMsg_triggered()
{
    m_device->clearMessages();
}

void Widget::on_actionManual_triggered()
{
    m_device->openManual();
}

void Widget::on_actionTest_triggered() { }

// Browsing and the Viewer tab: BrowseController, OpeningController, ViewerPanel, ShotSession.

void Widget::slotActGroupToggled(bool b)
{
    Q_UNUSED(b)
    // Drives are opened from the drive list.
    if (sender() == m_layout->directory())
        m_opening->chooseFolder();
}

void Widget::slotDirViewerDirChanged(QString dir)
{
    loadFolder(dir, true);
}

void Widget::slotActShowModeTriggered(bool b)
{
    // The number of the lister to show travels in the action's data. Data that is missing or is no
    // number reads as 0.
    Q_UNUSED(b)
    if (auto* action = qobject_cast<QAction*>(sender()))
        m_layout->showLister(action->data().toInt());
}

void Widget::slotImageListerCurrentRowChanged(int row)
{
    m_browse->listerRowChanged(row);
}

void Widget::slotImageLister2CurrentRowChanged(QModelIndex current, QModelIndex previous)
{
    Q_UNUSED(previous)
    m_browse->lister2RowChanged(current);
}

void Widget::slotImageListerItemDoubleClicked(QListWidgetItem* item)
{
    // The list item carries its file under a role of its own, so no row lookup is needed here. The
    // table slot below goes by the row instead, because the click may have hit a cell in another
    // column.
    if (item)
        m_opening->openInViewer(ListerRole::imageFileOf(item->data(ListerRole::ImageFile)));
}

void Widget::slotImageLister2ItemDoubleClicked(QTableWidgetItem* item)
{
    if (item)
        m_opening->openInViewer(BrowseController::fileOfRow(m_plugins.lister2Widget, item->row()));
}

void Widget::on_actView_triggered()
{
    QListWidget* list = m_plugins.listerWidget;
    // Without a current row the index is invalid and nothing is opened.
    if (list->currentIndex().isValid())
        m_opening->openInViewer(BrowseController::fileOfRow(list, list->currentRow()));
}

void Widget::on_actView2_triggered()
{
    // The current cell may be in any column; only its row decides which shot opens.
    const QModelIndex current = m_plugins.lister2Widget->currentIndex();
    if (current.isValid())
        m_opening->openInViewer(
            BrowseController::fileOfRow(m_plugins.lister2Widget, current.row()));
}

void Widget::slotImagePlateRangeChanged(int minV, int maxV)
{
    m_session->followPlateRange(minV, maxV);
}

void Widget::slotImageViewerFileUpdated(IImageFile* file)
{
    // The viewer may report "no file" while it had none (a folder opened before any shot):
    // that is no change, and the panels keep the state the window started with.
    if (!m_session->followViewerFile(file))
        return;
    // Has to precede the next line, as m_panel is null until the page is built.
    viewerPage();
    m_panel->showFile(file);
    m_opening->updateTitle();
}

void Widget::slotImageViewerCursorInfo(const QPoint& cursor, double temper, const QString& unit)
{
    viewerPage();
    m_panel->showCursor(cursor, temper, unit);
}

void Widget::slotCbUnitCurrentIndexChanged(int index)
{
    m_panel->unitChosen(index);
}

void Widget::slotUpdateUnit(int unit)
{
    Q_UNUSED(unit) // the values come from the file
    viewerPage();
    // The panel is not given the unit number, so it has to take the new unit from elsewhere.
    m_panel->unitChanged();
}

// Measuring: MeasureController.

void Widget::slotActImageViewerToggled(bool b)
{
    // Serves both connection loops of connectSignals(): for a shape tool b tells on from off,
    // while for the commands it is just the checked flag of triggered().
    m_measure->useTool(qobject_cast<QAction*>(sender()), b);
}

void Widget::slotImageViewerShapeParamUpdate(QObject* shape, SelParam* param)
{
    viewerPage(); // the table shows the row
    m_measure->shapeParamUpdate(shape, param);
}

void Widget::slotImageViewerSelectedShape(const QObject* shape)
{
    viewerPage();
    m_measure->selectedShape(shape);
}

void Widget::slotImageViewerRemovedShape(const QObject* shape)
{
    // Unlike the two slots above, this one does not build the page; it only informs the measure
    // controller.
    m_measure->removedShape(shape);
}

void Widget::slotTblImageSelsClicked(QModelIndex index)
{
    m_measure->rowClicked(index);
}

void Widget::on_actRemoveShape_triggered()
{
    // The row goes when the viewer reports the removal.
    m_plugins.viewer->removeSelectedShape();
}

// The thumbnail walk's results: BrowseController.

void Widget::slotLister2AddLabel(int row, QLabel* label)
{
    m_browse->addTableLabel(row, label);
}

void Widget::slotRefreshLister1(int row)
{
    m_browse->refreshListRow(row);
}

// Reports: ReportController.

void Widget::on_actionExport_triggered()
{
    // Uses the language chosen last in the options, even if it was changed after the start.
    m_report->exportShown(m_language);
}

void Widget::slotReportSelectionTriggered()
{
    // The window shows the tab it showed before once every shot was shown in turn.
    const int tabBefore = ui->tabWidget->currentIndex();
    // The tab index is captured by value, so it stays valid even if the function is called after
    // this slot has returned. For example, a report started on tab 0 ends with tab 0 in front
    // again.
    m_report->reportOf(m_browse->selectedFiles(m_layout->shownLister() == 1), m_language,
        [this, tabBefore] { ui->tabWidget->setCurrentIndex(tabBefore); });
}
