#pragma once

#include "measurecontroller.h"

#include <QObject>

class QAction;
class QWidget;

// The keyboard: the shortcuts of the tool bars' actions, tool tips that name each action with
// its shortcut and say what it does, and the keys that step through the shots on the Viewer tab.
class KeyboardController : public QObject
{
    Q_OBJECT

public:
    // The window's actions that take a shortcut or a tip.
    struct Actions
    {
        MeasureController::Tools tools;
        QAction* exportReport = nullptr;
        QAction* removable = nullptr;
        QAction* directory = nullptr;
        QAction* manual = nullptr;
        QAction* close = nullptr;
        QAction* options = nullptr;
        QAction* about = nullptr;
        QAction* showThumbnails = nullptr;
        QAction* showTable = nullptr;
    };

    // viewerTab: where the stepping keys work; the Photos tab's lists keep their arrow keys.
    KeyboardController(const Actions& actions, QWidget* viewerTab, QObject* parent = nullptr);

    QAction* nextShot() const { return m_nextShot; }
    QAction* previousShot() const { return m_previousShot; }

    // "Rectangle (R): drag to measure an area": the action's name (its text unless given), its
    // shortcut as this system writes it, and what it does.
    static void describe(QAction* action, const QString& what, QString name = QString());

signals:
    // The shot step shots away in the list's order is to be shown.
    void stepRequested(int step);

private:
    void setShortcuts();
    void makeStepping(QWidget* viewerTab);
    void describeActions();

    const Actions m_actions;
    QAction* m_nextShot = nullptr;
    QAction* m_previousShot = nullptr;
};
