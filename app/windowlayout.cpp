#include "windowlayout.h"
#include "ui_viewerpage.h"
#include "ui_widget.h"

#include "backgroundfill.h"
#include "toolbarfit.h"
#include "toolicon.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QListWidget>
#include <QStackedLayout>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
QWidget* newToolBarSpacer()
{
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return spacer;
}
}

WindowLayout::WindowLayout(QMainWindow* window, Ui::Widget* ui, const PluginWidgets& widgets)
    : m_window(window)
    , m_ui(ui)
    , m_widgets(widgets)
{
    setUpColours();
    setUpSources();
    setUpTabs();
    setUpSourcePanel();
    setUpListerPane();
    m_ui->widgetHeader->hide();
}

void WindowLayout::setUpFormIcons(Ui::Widget* ui)
{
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

void WindowLayout::setUpColours()
{
    // The window's grey, and the lighter grey of the source and file panels, behind what they
    // hold: a style sheet on the window would be set out over each of its hundreds of widgets,
    // a good part of the start-up. The source panel's sheet, over its few widgets, also gives
    // its frame the shades of its grey; the tab captions keep theirs, on the tab bar alone.
    new BackgroundFill(m_window, QColor(172, 172, 172));
    new BackgroundFill(m_ui->widgetFile, QColor(192, 192, 192));
    m_ui->widgetDir->setStyleSheet(
        QStringLiteral("QFrame#widgetDir{background-color:rgb(192,192,192)}"));
    m_ui->tabWidget->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab{color:rgb(255,0,0);font-weight:bold;min-width:330px}"));
}

void WindowLayout::setUpSources()
{
    m_driveList = new QListWidget;
    m_driveList->setObjectName(QStringLiteral("lstDriver"));

    // Source actions: a drive from the list or a folder from the folder dialog.
    m_sources = new QActionGroup(m_window);
    m_removable = new QAction(ToolIcon::icon(QStringLiteral("SDCard")),
        QCoreApplication::translate("Widget", "Removable"), m_sources);
    m_removable->setObjectName(QStringLiteral("actRemovable"));
    m_removable->setData(0);
    m_directory = new QAction(ToolIcon::icon(QStringLiteral("dir")),
        QCoreApplication::translate("Widget", "Directory"), m_sources);
    m_directory->setObjectName(QStringLiteral("actDirectory"));
    m_directory->setData(1);
}

void WindowLayout::setUpTabs()
{
    m_widgets.lister->setFrameShape(QFrame::NoFrame);

    // Connect waits for the camera's port, looked for once the window is on screen.
    m_ui->actionConnect->setEnabled(false);

    m_ui->tabWidget->setTabText(0, QCoreApplication::translate("Widget", "Photos"));
    m_ui->tabWidget->setTabIcon(0, ToolIcon::icon(QStringLiteral("list")));
    m_ui->tabWidget->setTabText(1, QCoreApplication::translate("Widget", "Viewer"));
    m_ui->tabWidget->setTabIcon(1, ToolIcon::icon(QStringLiteral("image")));
    m_ui->tabWidget->setCurrentIndex(0);

    m_ui->listWidget->hide();
    // One line per message: the list lays out its thousands of lines without measuring each.
    m_ui->listWidget->setUniformItemSizes(true);
}

void WindowLayout::setUpSourcePanel()
{
    // The two sources one above the other, each with its text beside the icon: the panel's
    // width holds the longer text, where side by side they would not fit (German, or a large
    // font) and one would hide behind the bar's extension button.
    m_ui->toolBarGroup->setOrientation(Qt::Vertical);
    m_ui->toolBarGroup->setIconSize(QSize(32, 16));
    m_ui->toolBarGroup->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ui->toolBarGroup->addAction(m_removable);
    m_ui->toolBarGroup->addAction(m_directory);

    auto* stack = new QStackedLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The source panel: the drive list, and the directory tree on a page nothing selects.
    const auto newPage = [](QWidget* content) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(content);
        return page;
    };
    stack->addWidget(newPage(m_driveList));
    stack->addWidget(newPage(m_widgets.dirViewer));
    m_ui->widget_3->setLayout(stack);
    stack->setCurrentIndex(0);
}

void WindowLayout::setUpListerPane()
{
    m_ui->actImageShowIcon->setData(0);
    m_ui->actImageShowList->setData(1);

    m_ui->toolBarListerMode->addWidget(newToolBarSpacer());
    m_ui->toolBarListerMode->addAction(m_ui->actImageShowIcon);
    m_ui->toolBarListerMode->addAction(m_ui->actImageShowList);

    m_listerStack = new QStackedLayout;
    m_listerStack->setContentsMargins(0, 0, 0, 0);
    m_listerStack->setSpacing(0);
    m_listerStack->addWidget(m_widgets.lister);
    m_listerStack->addWidget(m_widgets.lister2);
    m_ui->layImageLister->addLayout(m_listerStack, 0);
    m_listerStack->setCurrentIndex(0);

    m_ui->mainToolBar->addWidget(newToolBarSpacer());
    m_ui->mainToolBar->addAction(m_ui->actionOption);
    m_ui->mainToolBar->addAction(m_ui->actionAbout);
    m_ui->mainToolBar->addAction(m_ui->actionManual);
    m_ui->mainToolBar->addAction(m_ui->actionClose);

    // Several shots are chosen as in a file manager: Ctrl adds one, Shift a run.
    m_widgets.lister->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_widgets.lister2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_reportSelection
        = new QAction(QCoreApplication::translate("Widget", "Report of selection"), m_window);
    m_reportSelection->setObjectName(QStringLiteral("actReportSelection"));
}

int WindowLayout::shownLister() const
{
    return m_listerStack->currentIndex();
}

void WindowLayout::showLister(int index)
{
    m_listerStack->setCurrentIndex(index);
}

void WindowLayout::fitSourcePanel()
{
    // Both buttons are as wide, their texts one under the other.
    QToolBar* bar = m_ui->toolBarGroup;
    int widest = 0;
    for (QAction* action : { m_removable, m_directory })
        widest = std::max(widest, bar->widgetForAction(action)->sizeHint().width());
    for (QAction* action : { m_removable, m_directory })
        bar->widgetForAction(action)->setMinimumWidth(widest);
    const int needed = bar->sizeHint().width() + 2 * m_ui->widgetDir->frameWidth();
    m_ui->widgetDir->setMinimumWidth(std::max(m_ui->widgetDir->minimumWidth(), needed));
}

void WindowLayout::completeViewerPage(
    Ui::ViewerPage* page, const MeasureController::Tools& tools, QAction* exportReport)
{
    setUpViewerToolBar(page, tools, exportReport);

    page->layImageViewer->addWidget(m_widgets.viewer, 1, 0);
    m_widgets.plate->setFrameShape(QFrame::Box);
    m_widgets.plate->setFrameShadow(QFrame::Sunken);
    page->gridLayout_4->addWidget(m_widgets.plate);
    page->frameImageInfo->hide();

    QHeaderView* selsHeader = page->tblImageSels->horizontalHeader();
    selsHeader->setSectionResizeMode(QHeaderView::ResizeToContents);
    selsHeader->setSectionsClickable(false);
    page->tblImageSels->setSelectionBehavior(QAbstractItemView::SelectRows);
    page->tblImageSels->setSelectionMode(QAbstractItemView::SingleSelection);
    page->tblImageSels->setFrameShape(QFrame::NoFrame);
}

void WindowLayout::setUpViewerToolBar(
    Ui::ViewerPage* page, const MeasureController::Tools& tools, QAction* exportReport)
{
    QToolBar* bar = page->toolBarImageViewer;
    bar->setIconSize(QSize(32, 16));
    bar->hide();
    bar->addWidget(newToolBarSpacer());
    bar->addActions({ tools.select, tools.dot, tools.line, tools.rectangle, tools.circle,
        tools.palette, tools.eraser, tools.removeAll });
    bar->addSeparator();
    bar->addAction(exportReport);
    bar->addWidget(newToolBarSpacer());
    // Where the texts do not all fit (German, a large font, a narrow window) the shape tools,
    // recognised by their pictures, show their icons alone first, then the other tools, Export
    // last; every button stays in view.
    new ToolBarTextFit(bar,
        { { tools.select, tools.dot, tools.line, tools.rectangle, tools.circle },
            { tools.palette, tools.eraser, tools.removeAll }, { exportReport } });
}
