/*
 * Feeds one shot store to a thumbnail list and a detail table and keeps the two on the same shot.
 * Each row carries its shot as item data, in the table on column 1, and nearly every lookup here
 * goes through that data rather than through row numbers shared by both views. startThumbnails
 * runs a thread over both widgets whose signals come back as row updates, and a row change asks
 * that thread for a missing picture before it selects the shot in the other view. The walk has to
 * be stopped before the rows under it change.
 */
#include "browsecontroller.h"

#include "diplaythumbnailthread.h"
#include "optionsfile.h"
#include "recentfolders.h"
#include "shotstep.h"

#include "iimagefile.h"
#include "iimagelister.h"
#include "ishotstore.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QTableWidget>

#include <algorithm>

BrowseController::BrowseController(const Parts& parts, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
{
    // Enter opens the current row as a double click does. Taken here rather than from the
    // views' activated(), which a double click sends besides itemDoubleClicked().
    for (QObject* lister :
        { static_cast<QObject*>(parts.listerWidget), static_cast<QObject*>(parts.lister2Widget) }) {
        if (lister)
            lister->installEventFilter(this);
    }
}

bool BrowseController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The Enter key of the number pad arrives with KeypadModifier set; masking it lets that key
    // count as unmodified, while Ctrl+Enter or Shift+Enter still goes to the view.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || modifiers != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    IImageFile* file = nullptr;
    if (watched == m_parts.listerWidget) {
        file = fileOfRow(m_parts.listerWidget, m_parts.listerWidget->currentRow());
    } else if (watched == m_parts.lister2Widget) {
        // The table's shot is held by its name column.
        const QTableWidgetItem* name
            = m_parts.lister2Widget->item(m_parts.lister2Widget->currentRow(), 1);
        file = name ? ListerRole::imageFileOf(name->data(ListerRole::ImageFile)) : nullptr;
    }
    if (!file)
        return QObject::eventFilter(watched, event);
    emit openRequested(file);
    // Returning true keeps the key from the view, which would otherwise act on it as well. With no
    // shot on the current row the key is passed on instead.
    return true;
}

BrowseController::~BrowseController()
{
    // No walk is left behind over the lists.
    stopThumbnails();
}

void BrowseController::setRecentFolders(const QStringList& folders)
{
    m_recentFolders = RecentFolders::cleaned(folders);
    emit recentFoldersChanged();
}

void BrowseController::forgetFolder(const QString& folder)
{
    // Compares the text exactly, so folder must be spelled as the list holds it; a trailing slash
    // more or less leaves the entry in place.
    m_recentFolders.removeAll(folder);
    emit recentFoldersChanged();
}

void BrowseController::remember(const QString& folder)
{
    m_recentFolders = RecentFolders::remember(m_recentFolders, folder);
    emit recentFoldersChanged();
}

// Does not stop a running walk itself, so stopThumbnails() belongs before this call and
// startThumbnails() after it. The store is set first because the listers are then handed that same
// store, and the folder fields are set before folderOpened() so that its receivers read the new
// values.
void BrowseController::setCollection(const QString& folder, bool topLevelOnly)
{
    m_parts.shotStore->setFolder(folder, topLevelOnly);
    m_parts.lister->setCollection(m_parts.shotStore);
    m_parts.lister2->setCollection(m_parts.shotStore);
    m_openFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    m_openTopLevelOnly = topLevelOnly;
    emit folderOpened();
}

// Records the choice only; the shots themselves come with setCollection().
void BrowseController::folderChosen(const QString& folder, bool rememberIt)
{
    m_dirMode = FolderMode;
    m_preDir = folder;
    if (rememberIt)
        remember(folder);
}

IImageFile* BrowseController::shotOfPath(const QString& path) const
{
    // Canonical paths resolve links, "." and "..", so a shot is found even when path is spelled
    // differently from the store's own entry.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QList<IImageFile*> files = m_parts.shotStore->files();
    for (IImageFile* file : files) {
        if (file && file->fileInfo().canonicalFilePath() == wanted)
            return file;
    }
    return nullptr;
}

void BrowseController::selectInListers(IImageFile* file)
{
    m_parts.lister->selectImageFile(file);
    m_parts.lister2->selectImageFile(file);
}

IImageFile* BrowseController::fileOfRow(const QListWidget* list, int row)
{
    const QListWidgetItem* item = list->item(row);
    return item ? ListerRole::imageFileOf(item->data(ListerRole::ImageFile)) : nullptr;
}

IImageFile* BrowseController::fileOfRow(const QTableWidget* table, int row)
{
    const QTableWidgetItem* name = table->item(row, 1);
    return name ? ListerRole::imageFileOf(name->data(ListerRole::ImageFile)) : nullptr;
}

IImageFile* BrowseController::step(int step, IImageFile* shown)
{
    // The thumbnail list's order is the order the user sees (the detail table sorts both).
    QListWidget* list = m_parts.listerWidget;
    // The current row wins over shown, which is searched for only when the list has no current
    // row. If shown is not in the list either, current stays at -1 and ShotStep::target decides
    // where to go.
    int current = list->currentRow();
    if (current < 0 && shown) {
        for (int row = 0; row < list->count(); ++row) {
            if (fileOfRow(list, row) == shown) {
                current = row;
                break;
            }
        }
    }
    const int row = ShotStep::target(list->count(), current, step);
    // A negative target means there is no shot to step to; the current row then stays where it
    // was.
    if (row < 0)
        return nullptr;
    list->setCurrentRow(row);
    return fileOfRow(list, row);
}

void BrowseController::markUndecodable(IImageFile* file, const QString& reason)
{
    const QColor refused(0xc0, 0x1c, 0x28);
    QListWidget* list = m_parts.listerWidget;
    // Runs through all rows without stopping at the first match, so a shot listed more than once
    // is marked in each place.
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (ListerRole::imageFileOf(item->data(ListerRole::ImageFile)) == file) {
            item->setForeground(refused);
            item->setToolTip(reason);
        }
    }
    QTableWidget* table = m_parts.lister2Widget;
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem* name = table->item(row, 1);
        if (!name || ListerRole::imageFileOf(name->data(ListerRole::ImageFile)) != file)
            continue;
        // Starts at column 1, so column 0 keeps its look and has no tip. Cells without an item are
        // passed over.
        for (int column = 1; column < table->columnCount(); ++column) {
            if (QTableWidgetItem* cell = table->item(row, column)) {
                cell->setForeground(refused);
                cell->setToolTip(reason);
            }
        }
    }
}

// Overwrites m_walk without looking at the old value, so an earlier walk must have been stopped
// first or nothing here could reach it any more.
void BrowseController::startThumbnails()
{
    // The walk reads the lists on this thread and only loads and scales pictures on its own.
    m_walk = new DiplayThumbnailThread(m_parts.listerWidget, m_parts.lister2Widget);
    // Connected before the start, so no signal of the walk is lost.
    connect(m_walk, &DiplayThumbnailThread::addLabel, this, &BrowseController::addTableLabel);
    connect(
        m_walk, &DiplayThumbnailThread::refreshLister1, this, &BrowseController::refreshListRow);
    if (!m_walk->isRunning())
        m_walk->start(QThread::InheritPriority);
}

void BrowseController::stopThumbnails()
{
    // Waits at most 5000 ms; a thread still running then is disposed of once it finishes, and
    // its late results are dropped.
    DiplayThumbnailThread::stopAndDispose(m_walk, DiplayThumbnailThread::defaultStopTimeoutMs);
}

void BrowseController::addTableLabel(int row, QLabel* label)
{
    ThumbnailRows::addTableLabel(m_parts.lister2Widget, row, label);
}

void BrowseController::refreshListRow(int row)
{
    ThumbnailRows::refreshListRow(m_parts.listerWidget, row, m_walk);
}

void BrowseController::listerRowChanged(int row)
{
    // Qt reports row -1 when the list has no current row, for example after it is cleared.
    if (row < 0)
        return;
    QListWidgetItem* item = m_parts.listerWidget->item(row);
    if (!item)
        return;
    // A row without its picture gets it next, from the thumbnail walk, off this thread.
    if (!item->data(ListerRole::HasPicture).toBool() && m_walk)
        m_walk->showRowSoon(false, row);
    if (IImageFile* file = ListerRole::imageFileOf(item->data(ListerRole::ImageFile)))
        m_parts.lister2->selectImageFile(file);
}

void BrowseController::lister2RowChanged(const QModelIndex& current)
{
    if (!current.isValid())
        return;
    const int row = current.row();
    QTableWidgetItem* item = m_parts.lister2Widget->item(row, 1);
    if (!item)
        return;
    // The first argument tells the walk which view the row belongs to: true for the table here,
    // false for the thumbnail list in listerRowChanged(). The rows of the two views need not
    // match, since the table can be sorted on its own.
    if (!item->data(ListerRole::HasPicture).toBool() && m_walk)
        m_walk->showRowSoon(true, row);
    if (IImageFile* file = ListerRole::imageFileOf(item->data(ListerRole::ImageFile)))
        m_parts.lister->selectImageFile(file);
}

// Qt gives no promise that selected items come in row order, so each shot is paired with its row
// and sorted by it. Rows picked in the order 5, 2, 9 come back as the shots of rows 2, 5, 9.
QVector<IImageFile*> BrowseController::selectedFiles(bool tableShown) const
{
    QVector<QPair<int, IImageFile*>> rows;
    if (!tableShown) {
        for (QListWidgetItem* item : m_parts.listerWidget->selectedItems()) {
            rows.append({ m_parts.listerWidget->row(item),
                ListerRole::imageFileOf(item->data(ListerRole::ImageFile)) });
        }
    } else {
        // selectedRows(1) gives one index per fully selected row, already on column 1 where the
        // shot is kept, so no row is counted once per cell.
        for (const QModelIndex& index : m_parts.lister2Widget->selectionModel()->selectedRows(1)) {
            rows.append(
                { index.row(), ListerRole::imageFileOf(index.data(ListerRole::ImageFile)) });
        }
    }
    std::sort(
        rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QVector<IImageFile*> files;
    for (const auto& row : qAsConst(rows)) {
        // Rows that hold no shot are dropped, so callers get no null pointers and the result may
        // be shorter than the selection.
        if (row.second)
            files.append(row.second);
    }
    return files;
}

void BrowseController::applyOptions(const OptionValues& values)
{
    // A value that is not set leaves the present setting alone, so a partly filled set of options
    // can be applied over the defaults.
    if (values.preDir)
        setPreDir(*values.preDir);
    if (values.recentFolders)
        setRecentFolders(*values.recentFolders);
    if (values.reopenLastFolder)
        setReopenLastFolder(*values.reopenLastFolder);
}
