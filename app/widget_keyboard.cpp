// The keyboard: shortcuts of the tool bars' actions, tool tips that name them and say what the
// action does, and stepping through the shots in the viewer.

#include "widget.h"
#include "ui_widget.h"

#include <QAction>
#include <QListWidget>
#include <QTableWidget>

namespace {
// "Rectangle (R): drag to measure an area": the action's name, its shortcut as this system
// writes it, and one line on what it does.
void describe(QAction* action, const QString& what, QString name = QString())
{
    if (name.isEmpty())
        name = action->text();
    name.remove(QLatin1Char('&'));
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    action->setToolTip(keys.isEmpty() ? QStringLiteral("%1: %2").arg(name, what)
                                      : QStringLiteral("%1 (%2): %3").arg(name, keys, what));
}
}

void Widget::setUpKeyboard()
{
    // The tools' letters work while the viewer's tool bar shows, that is while a shot is open;
    // a text field that has the focus keeps its letters.
    const MeasureController::Tools& tools = m_measure->tools();
    tools.select->setShortcut(Qt::Key_S);
    tools.dot->setShortcut(Qt::Key_D);
    tools.line->setShortcut(Qt::Key_L);
    tools.rectangle->setShortcut(Qt::Key_R);
    tools.circle->setShortcut(Qt::Key_C);
    tools.eraser->setShortcut(QKeySequence::Delete);
    ui->actionExport->setShortcut(Qt::CTRL + Qt::Key_E);
    actDirectory->setShortcut(QKeySequence::Open);
    ui->actionManual->setShortcut(QKeySequence::HelpContents);
    ui->actionClose->setShortcut(Qt::CTRL + Qt::Key_Q);
    ui->actionOption->setShortcut(Qt::CTRL + Qt::Key_Comma);

    // Stepping belongs to the Viewer tab: on the Photos tab the arrow keys move in the lists.
    actNextShot = new QAction(tr("Next shot"), this);
    actNextShot->setObjectName(QStringLiteral("actNextShot"));
    actNextShot->setShortcuts({ QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageDown) });
    actPreviousShot = new QAction(tr("Previous shot"), this);
    actPreviousShot->setObjectName(QStringLiteral("actPreviousShot"));
    actPreviousShot->setShortcuts({ QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_PageUp) });
    ui->tabViewer->addAction(actNextShot);
    ui->tabViewer->addAction(actPreviousShot);
    connect(actNextShot, &QAction::triggered, this, [this] { stepShot(1); });
    connect(actPreviousShot, &QAction::triggered, this, [this] { stepShot(-1); });

    describeActions();
}

void Widget::describeActions()
{
    const MeasureController::Tools& tools = m_measure->tools();
    describe(tools.select, tr("click a shape to select it"));
    describe(tools.dot, tr("click to measure one point"));
    describe(tools.line, tr("drag to measure along a line"));
    describe(tools.rectangle, tr("drag to measure an area"));
    describe(tools.circle, tr("drag to measure a round area"));
    describe(tools.palette, tr("choose the colour of the shapes"));
    describe(tools.eraser, tr("remove the selected shape"));
    describe(tools.removeAll, tr("remove every shape"));
    describe(ui->actionExport, tr("save the shot as a PDF report"));
    describe(actRemovable, tr("open the camera's card from the list of drives"));
    describe(actDirectory, tr("open a folder of shots"));
    describe(ui->actionManual, tr("open the user manual"));
    describe(ui->actionClose, tr("close Kelvo"));
    describe(ui->actionOption, tr("choose the language"));
    describe(ui->actionAbout, tr("show the version of Kelvo"));
    // Both carry the text "List": their tips say which is which.
    ui->actImageShowIcon->setToolTip(tr("Show the shots as thumbnails"));
    ui->actImageShowList->setToolTip(tr("Show the shots as a table"));
    describe(actNextShot, tr("show the next shot of the list"));
    describe(actPreviousShot, tr("show the previous shot of the list"));
}

void Widget::stepShot(int step)
{
    if (IImageFile* file = m_browse->step(step, currentFile()))
        openInViewer(file);
}
