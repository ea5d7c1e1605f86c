#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

class BrowseController;
class IImageFile;
class IShotStore;
class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QWidget;
class ShotSession;

// What is open and how it gets opened: a folder or drive into the listers, a shot into the
// viewer, a path from the command line or a drop, the folders opened last; and what the window
// says about it: its title, the status bar's account of the folder and the hints of an empty
// Photos tab.
class OpeningController : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        IShotStore* shotStore = nullptr;
        BrowseController* browse = nullptr;
        ShotSession* session = nullptr;
    };
    // The window's widgets it works in; the status label, the recent folders' menu and the hint
    // it makes itself.
    struct Views
    {
        QWidget* window = nullptr; // titled, and the parent of the folder dialog
        QStatusBar* statusBar = nullptr;
        QTabWidget* tabs = nullptr; // the Photos tab first, the Viewer tab second
        QBoxLayout* listerColumn = nullptr; // the hint goes above the lists
        QAction* directory = nullptr; // its menu lists the recent folders
        QToolBar* sourceBar = nullptr; // the bar that holds the Directory action
        QAction* defaultTool = nullptr; // the shape tool a newly opened shot starts with
    };

    OpeningController(const Parts& parts, const Views& views, QObject* parent = nullptr);

    // Opens a folder (only its own level when topLevelOnly) or a drive (with its sub-folders)
    // into the collection and both listers, and starts a thumbnail walk over them.
    void loadFolder(const QString& folder, bool topLevelOnly);
    // Drops the open content (thumbnail walk, measurement rows, viewer, plate) and hands the
    // listers the folder's shots; an empty folder leaves the collection empty.
    void resetCollection(const QString& folder, bool topLevelOnly);
    // Opens a folder (its own shots) or a shot (its folder, then the shot in the viewer). A
    // path that is not there, cannot be read or is neither is refused(); false then.
    bool openPath(const QString& path);
    // The first of paths when there is one, else the last folder when it is to be reopened and
    // is still there.
    void openAtStart(const QStringList& paths);
    // Asks for a folder with the folder dialog and opens it.
    void chooseFolder();
    // Loads file and shows it in the viewer; a shot that cannot be read is named in the status
    // bar and marked in the listers, false then.
    bool openInViewer(IImageFile* file);
    // Shows the shot step shots away in the list's order, when there is one.
    void stepShot(int step);
    // The title names the shot on the Viewer tab, else the open folder.
    void updateTitle();

protected:
    // A folder or shot dropped on the window opens.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A path was refused, and why.
    void refused(const QString& reason);
    // A shot is about to be shown: what was read off the one before goes.
    void shotOpening();

private:
    void makeStatusAndMenu();
    void makeListerHint();
    void folderOpened();
    void updateRecentMenu();
    void updateListerHint();
    bool openShotOfCollection(const QString& shotPath);

    const Parts m_parts;
    const Views m_views;
    QLocale m_locale;
    QLabel* m_statusFolder = nullptr;
    QMenu* m_recentMenu = nullptr;
    QWidget* m_listerHint = nullptr;
    QLabel* m_listerHintText = nullptr;
    QPushButton* m_openWithSubFolders = nullptr;
};
