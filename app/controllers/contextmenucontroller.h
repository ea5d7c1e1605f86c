#pragma once

#include <QObject>

#include <functional>

class IShotStore;
class MeasureController;
class QAction;
class QPoint;
class QWidget;

// The context menus of the window's lists and tables: each watched widget's right-click gets
// the entries that apply there (view, report of the selection, remove, copy, ΔT reference).
class ContextMenuController : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        QAction* removeShape = nullptr;
        QAction* viewOfList = nullptr; // opens the thumbnail list's current shot
        QAction* viewOfTable = nullptr; // opens the detail table's current shot
        QAction* reportSelection = nullptr;
    };

    // hasSelection: whether shots are selected in the list in view. window: the menus' parent.
    ContextMenuController(MeasureController* measure, IShotStore* shotStore, const Actions& actions,
        std::function<bool()> hasSelection, QWidget* window);

    // Shows the menu of widget (told apart by its object name) at a right-click on it.
    void watch(QWidget* widget);
    // Keeps widget from offering a menu of its own.
    void silence(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(QObject* widget, const QPoint& globalPos);

    MeasureController* const m_measure;
    IShotStore* const m_shotStore;
    const Actions m_actions;
    const std::function<bool()> m_hasSelection;
    QWidget* const m_window;
    QWidget* m_silenced = nullptr;
};
