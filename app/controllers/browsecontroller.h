#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class DiplayThumbnailThread;
class IImageFile;
class IImageLister;
class IImageLister2;
class IShotStore;
class QLabel;
class QListWidget;
class QModelIndex;
class QTableWidget;

struct OptionValues;

// Browsing: the open folder and how it was opened, the folders opened last, the collection in
// the two listers with the thumbnail walk over them, the listers kept on the same shot, and
// stepping through the shots in the order the user sees.
class BrowseController : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        IShotStore* shotStore = nullptr;
        IImageLister* lister = nullptr;
        QListWidget* listerWidget = nullptr;
        IImageLister2* lister2 = nullptr;
        QTableWidget* lister2Widget = nullptr;
    };
    // How the open folder was opened: a drive (or nothing) from the drive list, or a folder
    // (folder dialog, command line, drop, recent folders).
    enum DirMode { DriveMode = 0, FolderMode = 1 };

    explicit BrowseController(const Parts& parts, QObject* parent = nullptr);
    ~BrowseController() override;

    int dirMode() const { return m_dirMode; }
    void setDirMode(int mode) { m_dirMode = mode; }
    // The folder whose shots the listers hold (empty when none), and whether only its own level.
    QString openFolder() const { return m_openFolder; }
    bool openTopLevelOnly() const { return m_openTopLevelOnly; }
    // The folder the folder dialog starts in: the one chosen last.
    QString preDir() const { return m_preDir; }
    // The browsing settings kept in options.xml: start folder, recent folders, reopening.
    void applyOptions(const OptionValues& values);
    void setPreDir(const QString& folder) { m_preDir = folder; }
    // The folders opened last, newest first (at most eight), and whether the last is reopened
    // at start.
    QStringList recentFolders() const { return m_recentFolders; }
    void setRecentFolders(const QStringList& folders);
    void forgetFolder(const QString& folder);
    bool reopenLastFolder() const { return m_reopenLastFolder; }
    void setReopenLastFolder(bool reopen) { m_reopenLastFolder = reopen; }
    // The running thumbnail walk of the open folder, or null.
    const DiplayThumbnailThread* thumbnailThread() const { return m_walk; }

    // Hands the listers the shots of folder (only its own level when topLevelOnly); an empty
    // folder leaves the collection empty.
    void setCollection(const QString& folder, bool topLevelOnly);
    // A folder the user chose (not a drive): opened as a folder, remembered, the dialog's start.
    void folderChosen(const QString& folder, bool remember);
    // The shot of the collection at path, or null.
    IImageFile* shotOfPath(const QString& path) const;
    // Selects file in both listers.
    void selectInListers(IImageFile* file);
    // The shot step shots away from shown (or from the current row) in the thumbnail list's
    // order, made the current row; null at either end.
    IImageFile* step(int step, IImageFile* shown);
    // The shots selected in the list in view (the table when tableShown, else the thumbnails),
    // in its order.
    QVector<IImageFile*> selectedFiles(bool tableShown) const;
    // Marks a shot's thumbnail and rows as refused, reason in their tips.
    void markUndecodable(IImageFile* file, const QString& reason);

    // The thumbnail walk over the listers; stopped before they change.
    void startThumbnails();
    void stopThumbnails();

    static IImageFile* fileOfRow(const QListWidget* list, int row);
    // The detail table keeps the shot on its name column.
    static IImageFile* fileOfRow(const QTableWidget* table, int row);

public slots:
    // The current row of a lister moved: its picture comes next, the other lister follows.
    void listerRowChanged(int row);
    void lister2RowChanged(const QModelIndex& current);
    // The thumbnail walk's results.
    void addTableLabel(int row, QLabel* label);
    void refreshListRow(int row);

signals:
    void folderOpened();
    // Enter on a lister's current row asks for its shot in the viewer.
    void openRequested(IImageFile* file);
    void recentFoldersChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remember(const QString& folder);

    const Parts m_parts;
    int m_dirMode = DriveMode;
    QString m_openFolder;
    bool m_openTopLevelOnly = true;
    QString m_preDir;
    QStringList m_recentFolders;
    bool m_reopenLastFolder = true;
    DiplayThumbnailThread* m_walk = nullptr;
};
