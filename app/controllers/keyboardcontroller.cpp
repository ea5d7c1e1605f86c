/*
 * Gives the window's actions their shortcuts, adds two actions of its own for stepping through the
 * shots, and writes the tool tips. The constructor does all this once; afterwards the stepping
 * actions only turn a key press into stepRequested(1) or stepRequested(-1) and leave the choice of
 * the shot to the receiver. The actions handed in are used without a null check, so the struct
 * must be complete.
 */
#include "keyboardcontroller.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

KeyboardController::KeyboardController(const Actions& actions, QWidget* viewerTab, QObject* parent)
    : QObject(parent)
    , m_actions(actions)
{
    // The order matters: the tips quote the shortcuts, and the last call also describes the two
    // actions that makeStepping() creates.
    setShortcuts();
    makeStepping(viewerTab);
    describeActions();
}

void KeyboardController::setShortcuts()
{
    // The tools' letters work while the viewer's tool bar shows, that is while a shot is open;
    // a text field that has the focus keeps its letters.
    const MeasureController::Tools& tools = m_actions.tools;
    tools.select->setShortcut(Qt::Key_S);
    tools.dot->setShortcut(Qt::Key_D);
    tools.line->setShortcut(Qt::Key_L);
    tools.rectangle->setShortcut(Qt::Key_R);
    tools.circle->setShortcut(Qt::Key_C);
    // A standard key leaves the binding to the platform; where there is none the sequence is empty
    // and describe() leaves out the brackets.
    tools.eraser->setShortcut(QKeySequence::Delete);
    m_actions.exportReport->setShortcut(Qt::CTRL + Qt::Key_E);
    m_actions.directory->setShortcut(QKeySequence::Open);
    m_actions.manual->setShortcut(QKeySequence::HelpContents);
    m_actions.close->setShortcut(Qt::CTRL + Qt::Key_Q);
    m_actions.options->setShortcut(Qt::CTRL + Qt::Key_Comma);
}

void KeyboardController::makeStepping(QWidget* viewerTab)
{
    // Stepping belongs to the Viewer tab: on the Photos tab the arrow keys move in the lists.
    m_nextShot = new QAction(QCoreApplication::translate("Widget", "Next shot"), viewerTab);
    m_nextShot->setObjectName(QStringLiteral("actNextShot"));
    // The first key is the primary one, which shortcut() returns, so the tip names the arrow key
    // and not the page key.
    m_nextShot->setShortcuts({ QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageDown) });
    m_previousShot = new QAction(QCoreApplication::translate("Widget", "Previous shot"), viewerTab);
    m_previousShot->setObjectName(QStringLiteral("actPreviousShot"));
    m_previousShot->setShortcuts({ QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_PageUp) });
    // Qt matches an action's shortcut through the widgets it was added to; having viewerTab as
    // parent alone would leave the keys dead.
    viewerTab->addAction(m_nextShot);
    viewerTab->addAction(m_previousShot);
    connect(m_nextShot, &QAction::triggered, this, [this] { emit stepRequested(1); });
    connect(m_previousShot, &QAction::triggered, this, [this] { emit stepRequested(-1); });
}

void KeyboardController::describeActions()
{
    const MeasureController::Tools& tools = m_actions.tools;
    describe(tools.select, QCoreApplication::translate("Widget", "click a shape to select it"));
    describe(tools.dot, QCoreApplication::translate("Widget", "click to measure one point"));
    describe(tools.line, QCoreApplication::translate("Widget", "drag to measure along a line"));
    describe(tools.rectangle, QCoreApplication::translate("Widget", "drag to measure an area"));
    describe(tools.circle, QCoreApplication::translate("Widget", "drag to measure a round area"));
    describe(
        tools.palette, QCoreApplication::translate("Widget", "choose the colour of the shapes"));
    describe(tools.eraser, QCoreApplication::translate("Widget", "remove the selected shape"));
    describe(tools.removeAll, QCoreApplication::translate("Widget", "remove every shape"));
    describe(m_actions.exportReport,
        QCoreApplication::translate("Widget", "save the shot as a PDF report"));
    describe(m_actions.removable,
        QCoreApplication::translate("Widget", "open the camera's card from the list of drives"));
    describe(m_actions.directory, QCoreApplication::translate("Widget", "open a folder of shots"));
    describe(m_actions.manual, QCoreApplication::translate("Widget", "open the user manual"));
    describe(m_actions.close, QCoreApplication::translate("Widget", "close Kelvo"));
    describe(m_actions.options, QCoreApplication::translate("Widget", "choose the language"));
    describe(m_actions.about, QCoreApplication::translate("Widget", "show the version of Kelvo"));
    // Both carry the text "List": their tips say which is which.
    m_actions.showThumbnails->setToolTip(
        QCoreApplication::translate("Widget", "Show the shots as thumbnails"));
    m_actions.showTable->setToolTip(
        QCoreApplication::translate("Widget", "Show the shots as a table"));
    describe(m_nextShot, QCoreApplication::translate("Widget", "show the next shot of the list"));
    describe(m_previousShot,
        QCoreApplication::translate("Widget", "show the previous shot of the list"));
}

// Builds the tip from the action's text and shortcut as they stand now; a later change of either
// leaves the tip as it is until this is called again.
void KeyboardController::describe(QAction* action, const QString& what, QString name)
{
    if (name.isEmpty())
        name = action->text();
    // The text may carry a mnemonic mark: "&Open" becomes "Open".
    name.remove(QLatin1Char('&'));
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    // Without a shortcut the brackets go too: "Palette: choose the colour of the shapes". One
    // arg() call fills all places in a single pass, so a "%2" inside a name is not taken for a
    // place.
    action->setToolTip(keys.isEmpty() ? QStringLiteral("%1: %2").arg(name, what)
                                      : QStringLiteral("%1 (%2): %3").arg(name, keys, what));
}
