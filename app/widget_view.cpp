// The viewer's View menu (the picture's context menu) and the palette setting: the palette of
// the viewer and the plate, zoom and the pixel grid.
// The viewer and the plate offer these as Qt properties and invokable methods of their
// frames, so their plug-in contracts stay as they are; a plug-in without them leaves the
// menu's entries without effect.

#include "widget.h"
#include "ui_viewerpage.h"
#include "ui_widget.h"

#include "flowrow.h"
#include "rangeeditor.h"
#include "shotsession.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QMenu>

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
}

QString Widget::paletteTitle(const QString& name)
{
    if (name == QLatin1String("camera"))
        return tr("Camera");
    if (name == QLatin1String("whitehot"))
        return tr("White hot");
    if (name == QLatin1String("blackhot"))
        return tr("Black hot");
    if (name == QLatin1String("rainbow"))
        return tr("Rainbow");
    if (name == QLatin1String("highcontrast"))
        return tr("High contrast");
    return name;
}

QWidget* Widget::analysisPanel(bool create)
{
    if (m_analysisPanel || !create)
        return m_analysisPanel;
    QWidget* panel = nullptr;
    QMetaObject::invokeMethod(m_viewerFrame, "analysisPanel", Q_RETURN_ARG(QWidget*, panel));
    if (!panel)
        return nullptr;
    // Under the picture on a splitter, so the user shares the height out; hidden, the splitter
    // shows the picture alone, as before.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("viewerSplitter"));
    splitter->setChildrenCollapsible(false);
    viewerPage()->layImageViewer->removeWidget(m_viewerFrame);
    splitter->addWidget(m_viewerFrame);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    panel->hide();
    viewerPage()->layImageViewer->addWidget(splitter, 1, 0);
    // Made after the window was shown: a new child shows only when told.
    splitter->show();
    m_analysisPanel = panel;
    return panel;
}

void Widget::setUpViewMenu()
{
    m_viewMenu = new QMenu(this);
    m_viewMenu->setObjectName(QStringLiteral("viewMenu"));

    QMenu* palettes = m_viewMenu->addMenu(tr("Palette", "colour scale of the picture"));
    palettes->setObjectName(QStringLiteral("paletteMenu"));
    m_paletteGroup = new QActionGroup(this);
    m_paletteGroup->setExclusive(true);
    const QStringList names = m_viewerFrame->property("paletteNames").toStringList();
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

    QAction* grid = newMenuAction(m_viewMenu, tr("Pixel grid"));
    grid->setObjectName(QStringLiteral("actPixelGrid"));
    grid->setCheckable(true);
    connect(grid, &QAction::toggled, this,
        [this](bool on) { m_viewerFrame->setProperty("pixelGrid", on); });

    QAction* spots = newMenuAction(m_viewMenu, tr("Hot and cold spots"));
    spots->setObjectName(QStringLiteral("actSpots"));
    spots->setCheckable(true);
    connect(spots, &QAction::toggled, this,
        [this](bool on) { m_viewerFrame->setProperty("showSpots", on); });

    // The viewer's panel of profile, histogram and isotherm, under the picture when wanted.
    // Made when first asked for: its charts would cost every start-up a good part of its time.
    QAction* analysis = newMenuAction(m_viewMenu, tr("Analysis tools"));
    analysis->setObjectName(QStringLiteral("actAnalysis"));
    analysis->setCheckable(true);
    analysis->setEnabled(m_viewerFrame->metaObject()->indexOfMethod("analysisPanel()") >= 0);
    connect(analysis, &QAction::toggled, this, [this](bool on) {
        if (QWidget* panel = analysisPanel(on))
            panel->setVisible(on);
    });

    m_viewMenu->addSeparator();
    const struct
    {
        const char* objectName;
        QString text;
        QKeySequence shortcut;
        const char* method;
    } zoomActions[] = {
        { "actZoomIn", tr("Zoom in"), QKeySequence(Qt::CTRL + Qt::Key_Plus), "zoomIn" },
        { "actZoomOut", tr("Zoom out"), QKeySequence(Qt::CTRL + Qt::Key_Minus), "zoomOut" },
        { "actZoomFit", tr("Fit to window"), QKeySequence(Qt::CTRL + Qt::Key_0), "zoomToFit" },
        { "actZoomOne", tr("Actual pixels"), QKeySequence(Qt::CTRL + Qt::Key_1), "zoomOneToOne" },
    };
    for (const auto& entry : zoomActions) {
        QAction* action = newMenuAction(m_viewMenu, entry.text, entry.shortcut);
        action->setObjectName(QLatin1String(entry.objectName));
        const QByteArray method(entry.method);
        connect(action, &QAction::triggered, this,
            [this, method] { QMetaObject::invokeMethod(m_viewerFrame, method.constData()); });
        // Shortcuts work while the menu is closed, as long as the viewer is shown.
        m_viewerFrame->addAction(action);
    }
    // Ctrl+= zooms in too: on many keyboards "+" needs Shift.
    if (QAction* zoomIn = m_viewMenu->findChild<QAction*>(QStringLiteral("actZoomIn")))
        zoomIn->setShortcuts(
            { QKeySequence(Qt::CTRL + Qt::Key_Plus), QKeySequence(Qt::CTRL + Qt::Key_Equal) });

    // The menu is the picture's context menu.
    m_viewerFrame->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_viewerFrame, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { m_viewMenu->exec(m_viewerFrame->mapToGlobal(pos)); });

    // The palette is a setting of its own beside the unit, where it is seen.
    m_paletteBox = new QComboBox(this);
    m_paletteBox->setObjectName(QStringLiteral("cbPalette"));
    m_paletteBox->setMinimumWidth(m_page->cbUnit->minimumWidth());
    for (const QString& name : names)
        m_paletteBox->addItem(paletteTitle(name), name);
    m_paletteBox->setCurrentIndex(std::max(0, names.indexOf(m_paletteName)));
    m_paletteBox->setEnabled(!names.isEmpty());
    connect(m_paletteBox, QOverload<int>::of(&QComboBox::activated), this,
        [this](int index) { applyPalette(m_paletteBox->itemData(index).toString()); });
    auto* paletteLabel = new QLabel(tr("Palette", "colour scale of the picture"), this);
    paletteLabel->setObjectName(QStringLiteral("paletteLabel"));
    m_page->formLayout_3->addRow(paletteLabel, m_paletteBox);

    // The two tools a user turns on and off most, in sight below the palette; on two lines
    // when their texts are too long for one.
    auto* toolRow = new FlowRow(this);
    toolRow->setObjectName(QStringLiteral("showRow"));
    for (QAction* action : { spots, analysis }) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(false);
        toolRow->addWidget(button);
    }
    // The whole panel's width: the buttons say what they show.
    m_page->formLayout_3->addRow(toolRow);
    setUpRangeEditor();
}

void Widget::setUpRangeEditor()
{
    m_rangeEditor = new RangeEditor(this);
    auto* label = new QLabel(tr("Range", "display range of the picture"), this);
    label->setObjectName(QStringLiteral("rangeLabel"));
    label->setBuddy(m_rangeEditor);
    // Below the palette, whose colours it spreads.
    m_page->formLayout_3->insertRow(2, label, m_rangeEditor);
    m_session->setRangeEditor(m_rangeEditor);
}

void Widget::applyPalette(const QString& name)
{
    const QStringList names = m_viewerFrame->property("paletteNames").toStringList();
    if (!names.contains(name))
        return;
    m_paletteName = name;
    m_viewerFrame->setProperty("paletteName", name);
    m_plateFrame->setProperty("paletteName", name);
    // The menu and the box come with the Viewer tab, from m_paletteName.
    if (m_paletteGroup) {
        for (QAction* action : m_paletteGroup->actions())
            action->setChecked(action->data().toString() == name);
    }
    if (m_paletteBox)
        m_paletteBox->setCurrentIndex(std::max(0, m_paletteBox->findData(name)));
}
