#pragma once

#include "applyrounds.h"
#include "thumbnailrowplanner.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTableWidget>
#include <QThread>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

// Gives the rows of the thumbnail list and of the detail table their pictures in the background,
// one row of each list in turn. Which rows, in which order and which give theirs up is the
// ThumbnailRowPlanner's (one per list); when the GUI thread applies finished rows is
// ApplyRounds'; reading and scaling a picture is ThumbnailPicture's; this class holds the widgets,
// hands rows to the workers and applies results. The worker threads (this one, and one or two more
// on a machine with cores to spare) only check files, load pictures and scale them as QImages;
// reading the rows, setting icons, pixmaps and the "has picture" mark, and emitting the two signals
// happen on the thread that owns this object (the GUI thread), in the order of the walk, a short
// slice at a time from its event loop. The walk therefore moves on only while that event loop runs:
// the GUI thread never blocks waiting for a walk to end, only for a stopped one (stopAndDispose()).
// The first rows are read when the object is made, the rest as results come back. One object walks
// once: a new folder gets a new object.
//
// Memory follows what is shown: each list's walk starts at its first visible row, and at most
// capacity() rows of each list hold a picture. Past that, a row scrolled into view takes the
// picture of the row shown least recently, which goes back to its placeholder (the list) or
// loses its label (the table), to be made again when it is shown again. A folder of no more
// rows than that gets every picture, in list order from the top.
//
// Rows may be sorted while the walk runs: a picture goes to the row that holds its file when it
// arrives (each planned row is followed through the lists' models), and the walk starts again
// from the rows shown after the sort.
class DiplayThumbnailThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int defaultStopTimeoutMs = 5000;
    // Rows of each list that hold a picture at most (about 130 MB of pictures).
    static constexpr int defaultCapacity = 2048;
    static const QSize thumbnailSize; // thumbnail list icons: fit into 144 x 192
    static const QSize labelSize; // detail table pictures: fit into 34 x 34

    // Both widgets belong to the GUI thread; either may be null (nothing to walk there).
    DiplayThumbnailThread(QListWidget* list, QTableWidget* table, QObject* parent = nullptr);
    // Stops and waits for a walk that still runs, so the object never dies under it.
    ~DiplayThumbnailThread() override;

    // GUI thread: ends the walk after the current row; results still on their way are dropped.
    void requestStop();
    // True once a stop was requested or the walk is over.
    bool isStopRequested() const;
    // GUI thread: true when no more rows will be served (stopped, or every result applied).
    bool isWalkOver() const;
    // GUI thread: true when nothing is on its way until the lists are scrolled (or over).
    bool isIdle() const;

    // GUI thread: how many rows of each list may hold a picture; set before the start.
    void setCapacity(int rows);
    int capacity() const { return m_capacity; }
    // GUI thread: the row of the list (or of the table) gets its picture before any other.
    void showRowSoon(bool table, int row);
    // GUI thread: true when the row of the list (or of the table) was on screen when the walk
    // last looked (at its start, and after each scroll, new size or sort).
    bool isRowOnScreen(bool table, int row) const;

    // Stops the thread, waits for it at most timeoutMs and disposes of it; thread is null
    // afterwards. A thread that has not finished by then is deleted once it finishes. Returns
    // false (after writing the debug line) when the wait ran out.
    static bool stopAndDispose(
        DiplayThumbnailThread*& thread, int timeoutMs = defaultStopTimeoutMs);

    // The picture of a shot file (its bitmap part); a null image when it does not load.
    static QImage readPicture(const QString& path);
    // ThumbnailPicture::read() and ThumbnailPicture::scaled(), what the workers do with a row.
    static bool readPicture(const QString& path, QImage* picture);
    static QImage scaledPicture(const QImage& picture, const QSize& box);

signals:
    void addLabel(int row, QLabel* label);
    void refreshLister1(int row);

protected:
    void run() override;
    // Worker threads: readPicture(path, picture); picture holds the previous picture of the same
    // worker, whose memory the next one reuses. Called from more than one thread at a time. A
    // subclass that overrides it must end the walk in its own destructor.
    virtual void loadPicture(const QString& path, QImage* picture);

private slots:
    // GUI thread: the worker has finished rows (invoked by name from the worker, so that no
    // data of ours travels through Qt's event queue).
    void scheduleApply();

private:
    enum class Target { List, Table };
    // A row handed to the workers; path is empty when the row has no file. Results are applied in
    // the order of their ids (rows asked for soon get ids below all others).
    struct Job
    {
        Target target = Target::List;
        int row = 0;
        QString path;
        qint64 id = 0;
    };
    struct Result
    {
        Target target = Target::List;
        qint64 id = 0;
        bool fileExists = false;
        QImage picture;
    };
    // GUI side: what a planned row held, checked again before its result is applied. The index
    // follows the row through sorts and turns invalid when the row goes; row is where it was
    // last seen.
    struct Planned
    {
        qint64 id = 0;
        Target target = Target::List;
        int row = 0;
        QPersistentModelIndex index;
        quintptr file = 0;
        quintptr label = 0;
    };

    // One list's side of the walk, GUI thread only.
    struct Side
    {
        Target target = Target::List;
        ThumbnailRowPlanner planner;
        QHash<int, QPersistentModelIndex> shownDuringSort; // the shown rows while rows move
    };

    // GUI thread.
    void planPasses();
    bool planNext(Side& side, QVector<Job>* jobs);
    bool planRow(Side& side, int row, QVector<Job>* jobs);
    void planListRow(int row, QVector<Job>* jobs);
    void planTableRow(int row, QVector<Job>* jobs);
    void addJob(Planned planned, const QString& path, QVector<Job>* jobs);
    int rowCount(const Side& side) const;
    bool rowHasPicture(const Side& side, int row) const;
    // The rows of the side's list on screen now, first to last (last -1 when none).
    void findVisibleRows(const Side& side, int* first, int* last) const;
    // The row gives its picture up (the planner has dropped it).
    void evict(Side& side, int row);
    void viewMoved();
    void replan();
    // True when either list shows other rows than the walk last found.
    bool visibleRowsChanged() const;
    // Rows about to move (a sort) and moved: the walk's rows are followed to their new places.
    void rowsAboutToMove(Side& side);
    void rowsMoved(Side& side);
    QModelIndex indexOf(const Side& side, int row) const;
    // Moves the workers' finished rows to m_ready.
    void takeResults();
    void applyResults();
    void applyResult(Result& result);
    // True when the row got its picture.
    bool applyListResult(const Planned& planned, Result& result);
    bool applyTableResult(const Planned& planned, Result& result);

    // Worker threads.
    // What one worker keeps from job to job: the last file looked at and its picture.
    struct Loaded
    {
        QString path;
        bool exists = false;
        QImage picture;
    };
    void serve();
    Result work(const Job& job, Loaded* loaded);
    static int workerCount();

    // Shared, guarded by m_mutex (the stop request is atomic besides): the jobs for the worker
    // and the rows it has finished. The standard primitives, unlike Qt's, are understood by
    // ThreadSanitizer.
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_planningDone = false;
    QQueue<Result> m_results;
    bool m_applyPosted = false;

    // GUI thread only.
    QPointer<QListWidget> m_list;
    QPointer<QTableWidget> m_table;
    bool m_cancelled = false;
    int m_capacity = defaultCapacity;
    Side m_listSide;
    Side m_tableSide;
    bool m_walkPlanned = false;
    bool m_replanPosted = false;
    bool m_rowsMoved = false; // sorted since the last replan: the shown rows hold other files
    bool m_planPosted = false;
    QIcon m_placeholder; // what a list row showed before its picture
    qint64 m_lastId = 0;
    qint64 m_firstId = 0;
    std::map<qint64, Planned> m_planned; // handed to the workers, result not applied yet
    std::map<qint64, Result> m_ready; // taken from the workers, not applied yet
    ApplyRounds m_rounds;
};

// The window's side of the two signals.
namespace ThumbnailRows {
// The thumbnail list is laid out anew (its item hidden and shown) only at every tenth row and
// at its last row, not after every icon.
bool isNudgeRow(int row, int rowCount);
// refreshLister1: nudges the list at a nudge row; other rows are left alone. A nudge lays the
// whole list out again and repaints it, which shows nothing new for a row off screen: given the
// walk, only rows it found on screen are nudged.
void refreshListRow(QListWidget* list, int row, const DiplayThumbnailThread* walk = nullptr);
// addLabel: the label becomes the cell widget of column 0 of the row (the table owns it then),
// placed in its cell at once.
void addTableLabel(QTableWidget* table, int row, QLabel* label);
}
