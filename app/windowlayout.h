#pragma once

#include "measurecontroller.h"

class QAction;
class QActionGroup;
class QFrame;
class QListWidget;
class QMainWindow;
class QStackedLayout;
class QTableWidget;
class QTreeView;
class QWidget;

namespace Ui {
class ViewerPage;
class Widget;
}

// Builds the window's panes around its form and the plug-ins' widgets: the colours, the source
// panel (drive list or directory tree), the two tabs, the lister column with its two lists, the
// tool bars' contents; later the Viewer tab around the viewer and the plate. It hands back what
// the window wires and keeps nothing but the pointers.
class WindowLayout
{
public:
    // The plug-ins' widgets the panes hold.
    struct PluginWidgets
    {
        QWidget* viewer = nullptr;
        QFrame* plate = nullptr;
        QListWidget* lister = nullptr;
        QTableWidget* lister2 = nullptr;
        QTreeView* dirViewer = nullptr;
    };

    WindowLayout(QMainWindow* window, Ui::Widget* ui, const PluginWidgets& widgets);

    // The form's actions take their drawings here, where each is read when first shown; bound
    // or not.
    static void setUpFormIcons(Ui::Widget* ui);

    QListWidget* driveList() const { return m_driveList; }
    QAction* removable() const { return m_removable; }
    QAction* directory() const { return m_directory; }
    QAction* reportSelection() const { return m_reportSelection; }
    // The list in view: 0 the thumbnails, 1 the table.
    int shownLister() const;
    void showLister(int index);

    // Makes the source panel wide enough for the longer of its two button texts, in any
    // language and font; run once the window shows.
    void fitSourcePanel();
    // Places the viewer, the plate, the tool bar (the shape tools and Export) and the
    // measurement table's look on the Viewer tab's widgets.
    void completeViewerPage(
        Ui::ViewerPage* page, const MeasureController::Tools& tools, QAction* exportReport);

private:
    void setUpColours();
    void setUpSources();
    void setUpTabs();
    void setUpSourcePanel();
    void setUpListerPane();
    void setUpViewerToolBar(
        Ui::ViewerPage* page, const MeasureController::Tools& tools, QAction* exportReport);

    QMainWindow* const m_window;
    Ui::Widget* const m_ui;
    const PluginWidgets m_widgets;
    QListWidget* m_driveList = nullptr;
    QActionGroup* m_sources = nullptr;
    QAction* m_removable = nullptr;
    QAction* m_directory = nullptr;
    QAction* m_reportSelection = nullptr;
    QStackedLayout* m_listerStack = nullptr;
};
