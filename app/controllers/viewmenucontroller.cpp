#include "viewmenucontroller.h"

#include "flowrow.h"
#include "rangeeditor.h"

#include "iimageplate.h"
#include "iimageviewer.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>

// The texts keep the window's translation context, "Widget".

#include <algorithm>

namespace {

QAction* newMenuAction(QMenu* menu, const QString& text, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(text);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    return action;
}

} // namespace

ViewMenuController::ViewMenuController(
    QWidget* viewerFrame, IImageViewer2* viewer, IImagePlate2* plate, QWidget* window)
    : QObject(window)
    , m_viewerFrame(viewerFrame)
    , m_viewer(viewer)
    , m_plate(plate)
    , m_window(window)
    // The viewer's own palette until the options name another.
    , m_paletteName(viewer->paletteName())
{
}

void ViewMenuController::followIsothermOnPlate(IImagePlate3* plate)
{
    if (!plate || m_isothermPlate)
        return;
    m_isothermPlate = plate;
    // The viewer reports its isotherm among its view settings.
    connect(m_viewerFrame, SIGNAL(viewSettingsChanged()), this, SLOT(showIsothermOnPlate()));
    showIsothermOnPlate();
}

void ViewMenuController::showIsothermOnPlate()
{
    m_isothermPlate->setIsotherm(m_viewer->isothermRecord());
}

QString ViewMenuController::paletteTitle(const QString& name)
{
    if (name == QLatin1String("camera"))
        return QCoreApplication::translate("Widget", "Camera");
    if (name == QLatin1String("whitehot"))
        return QCoreApplication::translate("Widget", "White hot");
    if (name == QLatin1String("blackhot"))
        return QCoreApplication::translate("Widget", "Black hot");
    if (name == QLatin1String("rainbow"))
        return QCoreApplication::translate("Widget", "Rainbow");
    if (name == QLatin1String("highcontrast"))
        return QCoreApplication::translate("Widget", "High contrast");
    return name;
}

void ViewMenuController::applyPalette(const QString& name)
{
    if (!m_viewer->paletteNames().contains(name))
        return;
    m_paletteName = name;
    m_viewer->setPaletteName(name);
    m_plate->setPaletteName(name);
    // The menu and the box come with the Viewer tab, from m_paletteName.
    if (m_paletteGroup) {
        for (QAction* action : m_paletteGroup->actions())
            action->setChecked(action->data().toString() == name);
    }
    if (m_paletteBox)
        m_paletteBox->setCurrentIndex(std::max(0, m_paletteBox->findData(name)));
}

void ViewMenuController::setUp(
    QFormLayout* settings, int paletteBoxWidth, QGridLayout* viewerLayout)
{
    m_viewerLayout = viewerLayout;
    m_menu = new QMenu(m_window);
    m_menu->setObjectName(QStringLiteral("viewMenu"));
    const QStringList names = m_viewer->paletteNames();
    setUpPalettes(names);

    QAction* grid = newMenuAction(m_menu, QCoreApplication::translate("Widget", "Pixel grid"));
    grid->setObjectName(QStringLiteral("actPixelGrid"));
    grid->setCheckable(true);
    connect(grid, &QAction::toggled, this, [this](bool on) { m_viewer->setPixelGrid(on); });

    m_spots = newMenuAction(m_menu, QCoreApplication::translate("Widget", "Hot and cold spots"));
    m_spots->setObjectName(QStringLiteral("actSpots"));
    m_spots->setCheckable(true);
    connect(m_spots, &QAction::toggled, this, [this](bool on) { m_viewer->setShowSpots(on); });

    // The viewer's panel of profile, histogram and isotherm, under the picture when wanted.
    // Made when first asked for: its charts would cost every start-up a good part of its time.
    m_analysis = newMenuAction(m_menu, QCoreApplication::translate("Widget", "Analysis tools"));
    m_analysis->setObjectName(QStringLiteral("actAnalysis"));
    m_analysis->setCheckable(true);
    connect(m_analysis, &QAction::toggled, this, [this](bool on) {
        if (QWidget* panel = analysisPanel(on))
            panel->setVisible(on);
    });

    m_menu->addSeparator();
    setUpZoom();
    // The menu is the picture's context menu.
    m_viewerFrame->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_viewerFrame, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { m_menu->exec(m_viewerFrame->mapToGlobal(pos)); });
    setUpSettingsRows(names, settings, paletteBoxWidth);
}

void ViewMenuController::setUpPalettes(const QStringList& names)
{
    QMenu* palettes = m_menu->addMenu(
        QCoreApplication::translate("Widget", "Palette", "colour scale of the picture"));
    palettes->setObjectName(QStringLiteral("paletteMenu"));
    m_paletteGroup = new QActionGroup(m_window);
    m_paletteGroup->setExclusive(true);
    for (const QString& name : names) {
        QAction* action = palettes->addAction(paletteTitle(name));
        action->setCheckable(true);
        action->setData(name);
        action->setChecked(name == m_paletteName);
        m_paletteGroup->addAction(action);
    }
    palettes->setEnabled(!names.isEmpty());
    connect(m_paletteGroup, &QActionGroup::triggered, this,
        [this](QAction* action) { applyPalette(action->data().toString()); });
}

void ViewMenuController::setUpZoom()
{
    const struct
    {
        const char* objectName;
        QString text;
        QKeySequence shortcut;
        // A plain function, not a member pointer: GCC's ASan build warns of a member pointer
        // copied into a lambda as maybe uninitialised.
        void (*zoom)(IImageViewer2* viewer);
    } zoomActions[] = {
        { "actZoomIn", QCoreApplication::translate("Widget", "Zoom in"),
            QKeySequence(Qt::CTRL + Qt::Key_Plus),
            [](IImageViewer2* viewer) { viewer->zoomIn(); } },
        { "actZoomOut", QCoreApplication::translate("Widget", "Zoom out"),
            QKeySequence(Qt::CTRL + Qt::Key_Minus),
            [](IImageViewer2* viewer) { viewer->zoomOut(); } },
        { "actZoomFit", QCoreApplication::translate("Widget", "Fit to window"),
            QKeySequence(Qt::CTRL + Qt::Key_0),
            [](IImageViewer2* viewer) { viewer->zoomToFit(); } },
        { "actZoomOne", QCoreApplication::translate("Widget", "Actual pixels"),
            QKeySequence(Qt::CTRL + Qt::Key_1),
            [](IImageViewer2* viewer) { viewer->zoomOneToOne(); } },
    };
    for (const auto& entry : zoomActions) {
        QAction* action = newMenuAction(m_menu, entry.text, entry.shortcut);
        action->setObjectName(QLatin1String(entry.objectName));
        const auto zoom = entry.zoom;
        connect(action, &QAction::triggered, this, [this, zoom] { zoom(m_viewer); });
        // Shortcuts work while the menu is closed, as long as the viewer is shown.
        m_viewerFrame->addAction(action);
    }
    // Ctrl+= zooms in too: on many keyboards "+" needs Shift.
    if (QAction* zoomIn = m_menu->findChild<QAction*>(QStringLiteral("actZoomIn")))
        zoomIn->setShortcuts(
            { QKeySequence(Qt::CTRL + Qt::Key_Plus), QKeySequence(Qt::CTRL + Qt::Key_Equal) });
}

void ViewMenuController::setUpSettingsRows(
    const QStringList& names, QFormLayout* settings, int boxWidth)
{
    // The palette is a setting of its own beside the unit, where it is seen.
    m_paletteBox = new QComboBox(m_window);
    m_paletteBox->setObjectName(QStringLiteral("cbPalette"));
    m_paletteBox->setMinimumWidth(boxWidth);
    for (const QString& name : names)
        m_paletteBox->addItem(paletteTitle(name), name);
    m_paletteBox->setCurrentIndex(std::max(0, names.indexOf(m_paletteName)));
    m_paletteBox->setEnabled(!names.isEmpty());
    connect(m_paletteBox, QOverload<int>::of(&QComboBox::activated), this,
        [this](int index) { applyPalette(m_paletteBox->itemData(index).toString()); });
    auto* paletteLabel = new QLabel(
        QCoreApplication::translate("Widget", "Palette", "colour scale of the picture"), m_window);
    paletteLabel->setObjectName(QStringLiteral("paletteLabel"));
    settings->addRow(paletteLabel, m_paletteBox);

    // The two tools a user turns on and off most, in sight below the palette; on two lines
    // when their texts are too long for one.
    auto* toolRow = new FlowRow(m_window);
    toolRow->setObjectName(QStringLiteral("showRow"));
    for (QAction* action : { m_spots, m_analysis }) {
        auto* button = new QToolButton(m_window);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(false);
        toolRow->addWidget(button);
    }
    // The whole panel's width: the buttons say what they show.
    settings->addRow(toolRow);

    m_rangeEditor = new RangeEditor(m_window);
    auto* label = new QLabel(
        QCoreApplication::translate("Widget", "Range", "display range of the picture"), m_window);
    label->setObjectName(QStringLiteral("rangeLabel"));
    label->setBuddy(m_rangeEditor);
    // Below the palette, whose colours it spreads; its notes under the picture, whose colours
    // they explain, where a long one takes a line of the picture's room instead of pushing the
    // panel's tables out of sight.
    settings->insertRow(2, label, m_rangeEditor);
    if (m_viewerLayout) {
        m_viewerLayout->addWidget(m_rangeEditor->releaseHint(), 2, 0);
        m_viewerLayout->setRowStretch(1, 1); // the picture takes the room, not the note
    }
}

QWidget* ViewMenuController::analysisPanel(bool create)
{
    if (m_analysisPanel || !create)
        return m_analysisPanel;
    QWidget* panel = m_viewer->analysisPanel();
    if (!panel)
        return nullptr;
    // Under the picture on a splitter, so the user shares the height out; hidden, the splitter
    // shows the picture alone, as before.
    auto* splitter = new QSplitter(Qt::Vertical, m_window);
    splitter->setObjectName(QStringLiteral("viewerSplitter"));
    splitter->setChildrenCollapsible(false);
    m_viewerLayout->removeWidget(m_viewerFrame);
    splitter->addWidget(m_viewerFrame);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    panel->hide();
    m_viewerLayout->addWidget(splitter, 1, 0);
    // Made after the window was shown: a new child shows only when told.
    splitter->show();
    m_analysisPanel = panel;
    return panel;
}
