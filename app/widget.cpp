#include "widget.h"
#include "ui_viewerpage.h"
#include "ui_widget.h"

#include "backgroundfill.h"
#include "detailsort.h"
#include "infotable.h"
#include "missingplugins.h"
#include "optionsfile.h"
#include "programtexts.h"
#include "recentfolders.h"
#include "toolbarfit.h"
#include "toolicon.h"
#include "windowtexts.h"
#include "selmodel.h"
#include "shotsession.h"
#include "reportcontroller.h"
#include "viewmenucontroller.h"

#include <QAbstractNativeEventFilter>
#include <QActionGroup>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStackedLayout>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

Widget::Widget(QWidget* parent)
    : Widget(PluginBinder::defaultFolder(), OptionsFile::defaultPath(), parent)
{
}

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
    qRegisterMetaType<SelParam*>("SelParam*");
    qRegisterMetaType<IImageFile*>("IImageFile*");

    ui->setupUi(this);
    setUpFormIcons();
    setWindowIcon(ToolIcon::icon(QStringLiteral("Kelvo")));

    // Without its plug-ins the program cannot work: main() reports what is missing and ends.
    m_bound = loadPlugins();
    if (m_bound) {
        createMeasurementModel();
        completeLayout();
    }

    setWindowTitle(WindowTexts::title(QString()));
    if (!m_bound)
        return;

    connectSignals();
    m_uDisk->refreshDisks();
}

Widget::~Widget()
{
    // A window destroyed without being closed leaves no walk behind over its lists.
    if (m_browse)
        m_browse->stopThumbnails();
    if (m_bound)
        m_dmm->closeDevice();
    delete m_page;
    delete ui;
}

bool Widget::loadPlugins()
{
    PluginBinder binder;
    const BoundPlugins bound = binder.bind(m_pluginFolder);
    m_pluginRecords = binder.records();
    m_missingPlugins = MissingPlugins::describe(bound, m_pluginRecords, m_pluginFolder);

    m_serialDevice = bound.serialDevice;
    m_virtualPort = bound.virtualPort;
    m_dmm = bound.dmm;
    m_myDmm = bound.myDmm;
    m_shotStore = bound.shotStore;
    m_viewer = bound.viewer;
    m_viewer2 = bound.viewer2;
    m_viewerFrame = bound.viewerFrame;
    m_lister = bound.lister;
    m_listerWidget = bound.listerWidget;
    m_uDisk = bound.uDisk;
    m_uDiskFilter = bound.uDiskFilter;
    m_dirViewer = bound.dirViewer;
    m_dirViewerWidget = bound.dirViewerWidget;
    m_plate = bound.plate;
    m_plate2 = bound.plate2;
    m_plateFrame = bound.plateFrame;
    m_lister2 = bound.lister2;
    m_lister2Widget = bound.lister2Widget;
    return bound.isComplete();
}

void Widget::createMeasurementModel()
{
    // The measurement table lives as long as the window.
    m_measure = new MeasureController(m_viewer, this);
    m_browse = new BrowseController(
        { m_shotStore, m_lister, m_listerWidget, m_lister2, m_lister2Widget }, this);
    connect(m_browse, &BrowseController::folderOpened, this, &Widget::folderOpened);
    connect(m_browse, &BrowseController::recentFoldersChanged, this, &Widget::updateRecentMenu);
    m_session = new ShotSession({ m_viewer, m_viewer2, m_plate, m_plate2, m_measure->model() },
        AnnotationStore::defaultFolder(), this);
    connect(m_session, &ShotSession::message, this,
        [this](const QString& text) { statusBar()->showMessage(text); });
    connect(m_session, &ShotSession::remarkRestored, this,
        [this](const QString& remark) { viewerPage()->editRemarks->setPlainText(remark); });
    connect(m_session, &ShotSession::shapesRestored, this,
        [this] { viewerPage()->tblImageSels->clearSelection(); });
    m_report = new ReportController(m_session, this);
    m_report->setShotOpener([this](IImageFile* file) { return openInViewer(file); });
    connect(m_report, &ReportController::failed, this, &Widget::showFailure);
    connect(m_report, &ReportController::message, this,
        [this](const QString& text) { statusBar()->showMessage(text); });
    m_view = new ViewMenuController(m_viewerFrame, m_viewer2, m_plate2, this);
    connect(m_session, &ShotSession::paletteRestored, m_view, &ViewMenuController::applyPalette);

    // The drive watcher learns of drive changes through the application's native events.
    if (m_uDiskFilter)
        QCoreApplication::instance()->installNativeEventFilter(m_uDiskFilter);
    // The context menus of the event filter tell the two listers apart by these names.
    m_listerWidget->setObjectName(QStringLiteral("Lister"));
    m_lister2Widget->setObjectName(QStringLiteral("Lister2"));
}

void Widget::setUpFormIcons()
{
    // The form's actions take their drawings here, where each is read when first shown.
    const std::pair<QAction*, const char*> icons[] = { { ui->actionConnect, "connect" },
        { ui->actionDisconnect, "disconnect" }, { ui->actionOption, "options" },
        { ui->actionClose, "exit" }, { ui->actionStart, "play" }, { ui->actionStop, "stop" },
        { ui->actionManual, "help" }, { ui->actionExport, "export" },
        { ui->actionImport, "import" }, { ui->actRemoveShape, "delete" },
        { ui->actImageShowIcon, "icon" }, { ui->actImageShowList, "list2" },
        { ui->actView, "VIEW" }, { ui->actView2, "VIEW" }, { ui->actionAbout, "about" } };
    for (const auto& [action, name] : icons)
        action->setIcon(ToolIcon::icon(QLatin1String(name)));
}

void Widget::setUpColours()
{
    // The window's grey, and the lighter grey of the source and file panels, behind what they
    // hold: a style sheet on the window would be set out over each of its hundreds of widgets,
    // a good part of the start-up. The source panel's sheet, over its few widgets, also gives
    // its frame the shades of its grey; the tab captions keep theirs, on the tab bar alone.
    new BackgroundFill(this, QColor(172, 172, 172));
    new BackgroundFill(ui->widgetFile, QColor(192, 192, 192));
    ui->widgetDir->setStyleSheet(
        QStringLiteral("QFrame#widgetDir{background-color:rgb(192,192,192)}"));
    ui->tabWidget->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab{color:rgb(255,0,0);font-weight:bold;min-width:330px}"));
}

QWidget* Widget::newToolBarSpacer()
{
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return spacer;
}

void Widget::completeLayout()
{
    setUpColours();
    setUpSources();
    setUpTabs();
    setUpSourcePanel();
    setUpListerPane();
    ui->widgetHeader->hide();
    setUpKeyboard();
    setUpOpening();
    setUpDevice();
}

void Widget::setUpDevice()
{
    m_device = new DeviceController({ m_dmm, m_serialDevice, m_virtualPort, m_uDisk, m_browse },
        { ui->actionConnect, ui->actionDisconnect, ui->actionStart, ui->actionStop,
            ui->actionOption, ui->actionClose, ui->actionAbout, ui->listWidget, lstDriver },
        this);
    connect(m_device, &DeviceController::languageChosen, this,
        [this](const QString& code) { m_language = code; });
    connect(m_device, &DeviceController::driveChosen, this,
        [this](const QString& drive) { loadFolder(drive, false); });
    connect(m_device, &DeviceController::openDriveChanged, this,
        [this] { resetCollection(QString(), false); });
}

void Widget::setUpSources()
{
    lstDriver = new QListWidget;
    lstDriver->setObjectName(QStringLiteral("lstDriver"));

    // Source actions: a drive from the list or a folder from the folder dialog.
    grpSource = new QActionGroup(this);
    actRemovable
        = new QAction(ToolIcon::icon(QStringLiteral("SDCard")), tr("Removable"), grpSource);
    actRemovable->setObjectName(QStringLiteral("actRemovable"));
    actRemovable->setData(0);
    actDirectory = new QAction(ToolIcon::icon(QStringLiteral("dir")), tr("Directory"), grpSource);
    actDirectory->setObjectName(QStringLiteral("actDirectory"));
    actDirectory->setData(1);
}

void Widget::setUpTabs()
{
    m_listerWidget->setFrameShape(QFrame::NoFrame);
    ui->listWidget->installEventFilter(this);

    // Connect waits for the camera's port, looked for once the window is on screen.
    ui->actionConnect->setEnabled(false);

    ui->tabWidget->setTabText(0, tr("Photos"));
    ui->tabWidget->setTabIcon(0, ToolIcon::icon(QStringLiteral("list")));
    ui->tabWidget->setTabText(1, tr("Viewer"));
    ui->tabWidget->setTabIcon(1, ToolIcon::icon(QStringLiteral("image")));
    ui->tabWidget->setCurrentIndex(0);
    // The Viewer tab is never shown without its widgets.
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, [this](int index) {
        if (ui->tabWidget->widget(index) == ui->tabViewer)
            viewerPage();
    });

    ui->listWidget->hide();
    // One line per message: the list lays out its thousands of lines without measuring each.
    ui->listWidget->setUniformItemSizes(true);
}

void Widget::setUpSourcePanel()
{
    // The two sources one above the other, each with its text beside the icon: the panel's
    // width holds the longer text, where side by side they would not fit (German, or a large
    // font) and one would hide behind the bar's extension button.
    ui->toolBarGroup->setOrientation(Qt::Vertical);
    ui->toolBarGroup->setIconSize(QSize(32, 16));
    ui->toolBarGroup->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ui->toolBarGroup->addAction(actRemovable);
    ui->toolBarGroup->addAction(actDirectory);

    layDirStack = new QStackedLayout;
    layDirStack->setContentsMargins(0, 0, 0, 0);
    layDirStack->setSpacing(0);

    // The source panel: the drive list, and the directory tree on a page nothing selects.
    const auto newPage = [](QWidget* content) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(content);
        return page;
    };
    layDirStack->addWidget(newPage(lstDriver));
    layDirStack->addWidget(newPage(m_dirViewerWidget));
    ui->widget_3->setLayout(layDirStack);
    layDirStack->setCurrentIndex(0);
}

void Widget::setUpListerPane()
{
    ui->actImageShowIcon->setData(0);
    ui->actImageShowList->setData(1);

    ui->toolBarListerMode->addWidget(newToolBarSpacer());
    ui->toolBarListerMode->addAction(ui->actImageShowIcon);
    ui->toolBarListerMode->addAction(ui->actImageShowList);

    layListerStack = new QStackedLayout;
    layListerStack->setContentsMargins(0, 0, 0, 0);
    layListerStack->setSpacing(0);
    layListerStack->addWidget(m_listerWidget);
    layListerStack->addWidget(m_lister2Widget);
    ui->layImageLister->addLayout(layListerStack, 0);
    layListerStack->setCurrentIndex(0);

    ui->mainToolBar->addWidget(newToolBarSpacer());
    ui->mainToolBar->addAction(ui->actionOption);
    ui->mainToolBar->addAction(ui->actionAbout);
    ui->mainToolBar->addAction(ui->actionManual);
    ui->mainToolBar->addAction(ui->actionClose);

    m_listerWidget->installEventFilter(this);
    m_lister2Widget->installEventFilter(this);
    ui->mainToolBar->installEventFilter(this);
    // Several shots are chosen as in a file manager: Ctrl adds one, Shift a run.
    m_listerWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lister2Widget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    actReportSelection = new QAction(tr("Report of selection"), this);
    actReportSelection->setObjectName(QStringLiteral("actReportSelection"));
    connect(actReportSelection, &QAction::triggered, this, &Widget::slotReportSelectionTriggered);
}

Ui::ViewerPage* Widget::viewerPage()
{
    if (!m_page && m_bound)
        completeViewerPage();
    return m_page;
}

void Widget::completeViewerPage()
{
    m_page = new Ui::ViewerPage;
    m_page->setupUi(ui->tabViewer);
    connect(m_page->cbUnit, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &Widget::slotCbUnitCurrentIndexChanged);
    connect(m_page->editRemarks, &QPlainTextEdit::textChanged, this,
        [this] { m_session->setRemark(m_page->editRemarks->toPlainText()); });

    setUpViewerToolBar();

    m_page->layImageViewer->addWidget(m_viewerFrame, 1, 0);
    m_plateFrame->setFrameShape(QFrame::Box);
    m_plateFrame->setFrameShadow(QFrame::Sunken);
    m_page->gridLayout_4->addWidget(m_plateFrame);
    m_page->frameImageInfo->hide();
    setUpImageInfoTable();
    m_view->setUp(m_page->formLayout_3, m_page->cbUnit->minimumWidth(), m_page->layImageViewer);
    m_session->setRangeEditor(m_view->rangeEditor());

    QHeaderView* selsHeader = m_page->tblImageSels->horizontalHeader();
    selsHeader->setSectionResizeMode(QHeaderView::ResizeToContents);
    selsHeader->setSectionsClickable(false);
    m_page->tblImageSels->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_page->tblImageSels->setSelectionMode(QAbstractItemView::SingleSelection);
    m_page->tblImageSels->setFrameShape(QFrame::NoFrame);
    m_measure->setTables(m_page->tblImageSels, m_page->tblImageInfo);
    m_page->tblImageSels->installEventFilter(this);
    m_page->tblImageInfo->installEventFilter(this);
    keep(m_page->tblImageSels, SIGNAL(clicked(QModelIndex)),
        SLOT(slotTblImageSelsClicked(QModelIndex)));
}

void Widget::setUpViewerToolBar()
{
    m_page->toolBarImageViewer->setIconSize(QSize(32, 16));
    m_page->toolBarImageViewer->hide();
    m_page->toolBarImageViewer->addWidget(newToolBarSpacer());
    const MeasureController::Tools& tools = m_measure->tools();
    m_page->toolBarImageViewer->addActions({ tools.select, tools.dot, tools.line, tools.rectangle,
        tools.circle, tools.palette, tools.eraser, tools.removeAll });
    m_page->toolBarImageViewer->addSeparator();
    m_page->toolBarImageViewer->addAction(ui->actionExport);
    m_page->toolBarImageViewer->addWidget(newToolBarSpacer());
    // Where the texts do not all fit (German, a large font, a narrow window) the shape tools,
    // recognised by their pictures, show their icons alone first, then the other tools, Export
    // last; every button stays in view.
    new ToolBarTextFit(m_page->toolBarImageViewer,
        { { tools.select, tools.dot, tools.line, tools.rectangle, tools.circle },
            { tools.palette, tools.eraser, tools.removeAll }, { ui->actionExport } });
}

void Widget::setUpImageInfoTable()
{
    InfoTable::setUp(m_page->tblImageInfo);
}

void Widget::keep(QObject* sender, const char* signal, const char* slot)
{
    m_connections.append(connect(sender, signal, this, slot));
}

void Widget::connectSignals()
{
    // Every connection is made by signature, the plug-ins' and the window's own alike, so each
    // one can be checked (and is kept) by the same means.
    m_connections.clear();
    QObject* dmm = m_dmm->object();
    keep(dmm, SIGNAL(opened()), SLOT(slotDmmOpened()));
    keep(dmm, SIGNAL(closed()), SLOT(slotDmmClosed()));
    keep(dmm, SIGNAL(message(QString)), SLOT(slotMessage(QString)));
    keep(dmm, SIGNAL(display(const DmmData*)), SLOT(slotDmmDisplay(const DmmData*)));
    keep(m_serialDevice->object(), SIGNAL(usbRefreshed()), SLOT(slotUSBRefreshed()));
    keep(lstDriver, SIGNAL(itemClicked(QListWidgetItem*)),
        SLOT(slotLstDriverItemClicked(QListWidgetItem*)));

    for (QAction* action : { ui->actionConnect, ui->actionDisconnect, ui->actionOption,
             ui->actionClose, ui->actionAbout })
        keep(action, SIGNAL(triggered(bool)), SLOT(slotAction()));
    for (QAction* action : { actRemovable, actDirectory })
        keep(action, SIGNAL(triggered(bool)), SLOT(slotActGroupToggled(bool)));
    for (QAction* action : { ui->actImageShowIcon, ui->actImageShowList })
        keep(action, SIGNAL(triggered(bool)), SLOT(slotActShowModeTriggered(bool)));
    const MeasureController::Tools& tools = m_measure->tools();
    for (QAction* action : { tools.select, tools.dot, tools.line, tools.rectangle, tools.circle })
        keep(action, SIGNAL(toggled(bool)), SLOT(slotActImageViewerToggled(bool)));
    for (QAction* action : { tools.eraser, tools.removeAll, tools.palette })
        keep(action, SIGNAL(triggered(bool)), SLOT(slotActImageViewerToggled(bool)));
    connectBrowsing();
}

void Widget::connectBrowsing()
{
    keep(m_listerWidget, SIGNAL(itemDoubleClicked(QListWidgetItem*)),
        SLOT(slotImageListerItemDoubleClicked(QListWidgetItem*)));
    keep(m_listerWidget, SIGNAL(currentRowChanged(int)),
        SLOT(slotImageListerCurrentRowChanged(int)));
    keep(m_lister2Widget->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)),
        SLOT(slotImageLister2CurrentRowChanged(QModelIndex, QModelIndex)));
    keep(m_lister2Widget, SIGNAL(itemDoubleClicked(QTableWidgetItem*)),
        SLOT(slotImageLister2ItemDoubleClicked(QTableWidgetItem*)));

    keep(m_uDisk->object(), SIGNAL(disksFresh(int)), SLOT(slotDisksFresh(int)));
    keep(
        m_dirViewer->object(), SIGNAL(dirChanged(QString)), SLOT(slotDirViewerDirChanged(QString)));
    keep(m_plate->object(), SIGNAL(rangeChanged(int, int)),
        SLOT(slotImagePlateRangeChanged(int, int)));

    QObject* viewer = m_viewer->object();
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
    const OptionValues values = OptionsFile(m_optionsPath).read();
    if (values.state)
        restoreState(*values.state, 0);
    if (values.language)
        m_language = *values.language;
    if (values.shapeColor && m_measure)
        m_measure->applyShapeColor(*values.shapeColor);
    if (values.preDir && m_browse)
        m_browse->setPreDir(*values.preDir);
    if (values.preExportDir && m_report)
        m_report->setExportFolder(*values.preExportDir);
    if (values.palette)
        applyPalette(*values.palette);
    if (values.recentFolders && m_browse)
        m_browse->setRecentFolders(*values.recentFolders);
    if (values.reopenLastFolder && m_browse)
        m_browse->setReopenLastFolder(*values.reopenLastFolder);
    // The detail table sorts (and the thumbnails follow) when its header's indicator is set.
    const auto sort = DetailSort::parse(values.detailSort.value_or(QString()));
    if (sort && m_bound)
        m_lister2Widget->horizontalHeader()->setSortIndicator(sort->column, sort->order);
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
    const QString palette = paletteName();
    if (!palette.isEmpty() && palette != QLatin1String("camera"))
        data.palette = palette;
    data.recentFolders = recentFolders();
    data.reopenLastFolder = reopenLastFolder();
    if (m_bound) {
        const QHeaderView* header = m_lister2Widget->horizontalHeader();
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
    return m_session ? m_session->annotationFolder() : AnnotationStore::defaultFolder();
}

void Widget::showFailure(const QString& text, const QString& reason)
{
    // The system's reason under the failure, so the user knows what to mend.
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, this);
    box.setInformativeText(reason);
    box.exec();
}

void Widget::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Read once per start: the window holds the choices made since, until it writes them.
    if (!m_optionsRead) {
        m_optionsRead = true;
        readOptions();
    }
    setWindowState(Qt::WindowMaximized);
    // The source panel holds the longer of its two button texts, in any language and font;
    // both buttons are as wide, their texts one under the other.
    if (m_bound) {
        int widest = 0;
        for (QAction* action : { actRemovable, actDirectory })
            widest
                = std::max(widest, ui->toolBarGroup->widgetForAction(action)->sizeHint().width());
        for (QAction* action : { actRemovable, actDirectory })
            ui->toolBarGroup->widgetForAction(action)->setMinimumWidth(widest);
        const int needed = ui->toolBarGroup->sizeHint().width() + 2 * ui->widgetDir->frameWidth();
        ui->widgetDir->setMinimumWidth(std::max(ui->widgetDir->minimumWidth(), needed));
    }
}

void Widget::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // Looking for the camera's port walks every tty of the system: done after the first paint,
    // so the window shows without waiting for it.
    if (!m_portCheckPosted && m_bound) {
        m_portCheckPosted = true;
        QTimer::singleShot(0, this, &Widget::slotUSBRefreshed);
        // Queued, so that it comes before any key or click that follows the paint.
        QMetaObject::invokeMethod(this, &Widget::viewerPage, Qt::QueuedConnection);
    }
}

void Widget::closeEvent(QCloseEvent* event)
{
    if (m_bound) {
        m_browse->stopThumbnails();
        m_dmm->closeDevice();
        // The status bar goes with the window: a failure to keep the annotations is told here.
        if (!m_session->save())
            QMessageBox::warning(this, QString(), statusBar()->currentMessage(), QMessageBox::Ok);
    }
    writeOptions();
    QMainWindow::closeEvent(event);
}
