#include "diplaythumbnailthread.h"

#include "iimagefile.h"
#include "iimagelister.h"
#include "parallelfor.h"
#include "thumbnailpicture.h"

#include <QDebug>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QScrollBar>

#include <utility>
#include <vector>

namespace {
// Rows waiting for the worker: enough to keep it busy while the GUI thread lays out and paints
// the lists.
constexpr int jobsQueued = 1024;
// Rows handed out whose results are not applied yet; bounds the pictures held in between. A
// stop drops them unseen.
constexpr int jobsInFlight = 2048;
// Rows looked at in one go when they need no work (already marked), so that a long list of
// such rows does not hold up the event loop.
constexpr int rowsPerSlice = 1024;
// Rows of one file taken by a worker in one go (the list's and the table's): one load serves
// both.
constexpr int jobsPerFile = 4;

quintptr pointerData(const QVariant& value)
{
    return static_cast<quintptr>(value.toULongLong());
}

bool hasPicture(const QListWidgetItem* item)
{
    return item->data(ListerRole::HasPicture).toBool();
}

bool hasPicture(const QTableWidgetItem* item)
{
    return item->data(ListerRole::HasPicture).toBool();
}
}

const QSize DiplayThumbnailThread::thumbnailSize(144, 192);
const QSize DiplayThumbnailThread::labelSize(34, 34);

DiplayThumbnailThread::DiplayThumbnailThread(
    QListWidget* list, QTableWidget* table, QObject* parent)
    : QThread(parent)
    , m_list(list)
    , m_table(table)
    , m_rounds([this]() { applyResults(); })
{
    m_listSide.target = Target::List;
    m_tableSide.target = Target::Table;
    // A scroll or a new size shows other rows: they go first.
    if (m_list) {
        connect(
            m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewMoved(); });
        connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { viewMoved(); });
        connect(
            m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { viewMoved(); });
    }
    if (m_table) {
        connect(
            m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewMoved(); });
        connect(
            m_table->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { viewMoved(); });
    }
    // A sort moves rows under the walk.
    if (m_list) {
        connect(m_list->model(), &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { rowsAboutToMove(m_listSide); });
        connect(m_list->model(), &QAbstractItemModel::layoutChanged, this,
            [this] { rowsMoved(m_listSide); });
    }
    if (m_table) {
        connect(m_table->model(), &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { rowsAboutToMove(m_tableSide); });
        connect(m_table->model(), &QAbstractItemModel::layoutChanged, this,
            [this] { rowsMoved(m_tableSide); });
    }
    // The first rows are handed out at once, so the worker need not wait for the event loop.
    for (Side* side : { &m_listSide, &m_tableSide }) {
        side->planner.setCapacity(m_capacity);
        int first = 0;
        int last = -1;
        findVisibleRows(*side, &first, &last);
        side->planner.setVisibleRows(first, last);
    }
    planPasses();
}

DiplayThumbnailThread::~DiplayThumbnailThread()
{
    requestStop();
    wait();
    // The worker's last writes to the members happened before its last unlock.
    std::lock_guard<std::mutex> lock(m_mutex);
}

void DiplayThumbnailThread::requestStop()
{
    m_cancelled = true;
    m_ready.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_results.clear();
    m_wake.notify_all();
}

bool DiplayThumbnailThread::isStopRequested() const
{
    return m_stop;
}

bool DiplayThumbnailThread::isWalkOver() const
{
    return m_cancelled || (m_walkPlanned && m_planned.empty());
}

bool DiplayThumbnailThread::isIdle() const
{
    return isWalkOver() || (m_planned.empty() && !m_replanPosted && !m_planPosted);
}

void DiplayThumbnailThread::setCapacity(int rows)
{
    m_capacity = qMax(1, rows);
    m_listSide.planner.setCapacity(m_capacity);
    m_tableSide.planner.setCapacity(m_capacity);
}

bool DiplayThumbnailThread::stopAndDispose(DiplayThumbnailThread*& thread, int timeoutMs)
{
    if (!thread)
        return true;
    DiplayThumbnailThread* old = thread;
    thread = nullptr;

    bool finishedInTime = true;
    old->requestStop();
    if (old->isRunning()) {
        finishedInTime = old->wait(static_cast<unsigned long>(qMax(0, timeoutMs)));
        if (!finishedInTime)
            qDebug("Failed to close m_diplayThumbnailThread");
    }

    if (old->isRunning()) {
        // Never destroyed while it runs: it goes once its current picture is done. Asking for
        // the deletion twice is harmless, so a finish between the test and the connection
        // cannot leave it behind.
        connect(old, &QThread::finished, old, &QObject::deleteLater);
        if (!old->isRunning())
            old->deleteLater();
    } else {
        delete old;
    }
    return finishedInTime;
}

QImage DiplayThumbnailThread::readPicture(const QString& path)
{
    QImage picture;
    readPicture(path, &picture);
    return picture;
}

bool DiplayThumbnailThread::readPicture(const QString& path, QImage* picture)
{
    return ThumbnailPicture::read(path, picture);
}

QImage DiplayThumbnailThread::scaledPicture(const QImage& picture, const QSize& box)
{
    return ThumbnailPicture::scaled(picture, box);
}

int DiplayThumbnailThread::workerCount()
{
    // More workers where the machine has cores to spare beside the GUI thread, which applies
    // the pictures: a third keeps the GUI thread supplied while other programs take turns on
    // the cores; beyond that they would only wait for it.
    const int cores = QThread::idealThreadCount();
    return cores >= 6 ? 3 : cores >= 4 ? 2 : 1;
}

void DiplayThumbnailThread::run()
{
    if (m_stop)
        return;
    // The GUI thread handed out the first rows when the walk was made, and hands out more as
    // it applies the results.
    const int workers = workerCount();
    kelvo::parallelFor(workers, workers, [this](int) { serve(); });
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
}

void DiplayThumbnailThread::serve()
{
    Loaded loaded;
    std::vector<Job> jobs;
    std::vector<Result> results;
    for (;;) {
        jobs.clear();
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this]() { return !m_jobs.empty() || m_planningDone || m_stop; });
            if (m_stop || m_jobs.empty())
                break;
            // The rows of one file come one after the other: they go to one worker together.
            do {
                jobs.push_back(std::move(m_jobs.front()));
                m_jobs.pop_front();
            } while (!m_jobs.empty() && int(jobs.size()) < jobsPerFile
                && m_jobs.front().path == jobs.front().path);
        }
        results.clear();
        for (const Job& job : jobs)
            results.push_back(work(job, &loaded));
        bool notify = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                break;
            for (Result& result : results)
                m_results.enqueue(std::move(result));
            notify = !m_applyPosted;
            m_applyPosted = true;
        }
        // One notification for any number of finished rows: the GUI thread takes them all.
        if (notify)
            QMetaObject::invokeMethod(this, "scheduleApply", Qt::QueuedConnection);
    }
}

void DiplayThumbnailThread::loadPicture(const QString& path, QImage* picture)
{
    readPicture(path, picture);
}

DiplayThumbnailThread::Result DiplayThumbnailThread::work(const Job& job, Loaded* loaded)
{
    Result result;
    result.target = job.target;
    result.id = job.id;
    if (job.path.isEmpty())
        return result;
    // The list and the table ask for the same file one after the other: one look at the disk
    // and one load serve both.
    if (job.path != loaded->path) {
        loaded->path = job.path;
        // Asked afresh: the shot may have been deleted since the folder was read, or replaced
        // by something that is no file (a FIFO would block), which gets no picture either.
        loaded->exists = QFileInfo(job.path).isFile();
        if (loaded->exists)
            loadPicture(job.path, &loaded->picture);
        else
            loaded->picture = QImage();
    }
    result.fileExists = loaded->exists;
    if (result.fileExists) {
        result.picture = scaledPicture(
            loaded->picture, job.target == Target::List ? thumbnailSize : labelSize);
    }
    return result;
}

void DiplayThumbnailThread::planPasses()
{
    if (m_cancelled || m_walkPlanned)
        return;

    int wanted = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wanted = qMin(jobsQueued - int(m_jobs.size()), jobsInFlight - int(m_planned.size()));
    }
    QVector<Job> jobs;
    bool sliceUsed = false;
    int looked = 0;
    // One row of each list in turn, so that both fill at the same pace.
    while (jobs.size() < wanted) {
        const bool listLeft = planNext(m_listSide, &jobs);
        const bool tableLeft = planNext(m_tableSide, &jobs);
        looked += int(listLeft) + int(tableLeft);
        if (!listLeft && !tableLeft) {
            // Every row looked at: the walk is complete unless the capacity held it up.
            const auto settled = [](const Side& side) {
                return !side.planner.isWaitingForRoom() && !side.planner.hasRowsLoading();
            };
            if (settled(m_listSide) && settled(m_tableSide))
                m_walkPlanned = true;
            break;
        }
        if (looked >= rowsPerSlice) {
            sliceUsed = true;
            break;
        }
    }

    if (!jobs.isEmpty() || m_walkPlanned) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Job& job : jobs)
            m_jobs.push_back(std::move(job));
        m_planningDone = m_walkPlanned;
        m_wake.notify_all();
    }
    // Rows that needed no work used up the slice: go on in the next round of the event loop.
    if (sliceUsed && m_planned.empty() && !m_planPosted) {
        m_planPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this]() {
                m_planPosted = false;
                planPasses();
            },
            Qt::QueuedConnection);
    }
}

int DiplayThumbnailThread::rowCount(const Side& side) const
{
    if (side.target == Target::List)
        return m_list ? m_list->count() : 0;
    return m_table ? m_table->rowCount() : 0;
}

bool DiplayThumbnailThread::rowHasPicture(const Side& side, int row) const
{
    if (side.target == Target::List) {
        const QListWidgetItem* item = m_list->item(row);
        return !item || hasPicture(item);
    }
    const QTableWidgetItem* item = m_table->item(row, 1);
    return !item || hasPicture(item);
}

bool DiplayThumbnailThread::planNext(Side& side, QVector<Job>* jobs)
{
    // One row a pass, whether or not it needs work; the counts are read on every pass.
    const ThumbnailRowPlanner::Step step = side.planner.next(
        rowCount(side), [this, &side](int row) { return rowHasPicture(side, row); });
    if (step.kind == ThumbnailRowPlanner::Step::Stop)
        return false;
    if (step.dropped >= 0)
        evict(side, step.dropped);
    if (step.kind == ThumbnailRowPlanner::Step::Load)
        planRow(side, step.row, jobs);
    return true;
}

bool DiplayThumbnailThread::planRow(Side& side, int row, QVector<Job>* jobs)
{
    const int before = jobs->size();
    if (side.target == Target::List)
        planListRow(row, jobs);
    else
        planTableRow(row, jobs);
    if (jobs->size() == before)
        return false;
    side.planner.loading(row);
    return true;
}

void DiplayThumbnailThread::findVisibleRows(const Side& side, int* start, int* visibleLast) const
{
    *start = 0;
    *visibleLast = -1;
    const int count = rowCount(side);
    if (count == 0)
        return;
    if (side.target == Target::Table) {
        if (!m_table->isVisible())
            return;
        const int first = m_table->rowAt(0);
        const int last = m_table->rowAt(m_table->viewport()->height() - 1);
        *start = qMax(0, first);
        *visibleLast = last < 0 ? count - 1 : last;
        return;
    }
    if (!m_list->isVisible())
        return;
    // The grid's rows: the first line from the top and the first from the bottom that meet an
    // item (the edges may fall into the spacing between rows, or below the last).
    const QRect area = m_list->viewport()->rect();
    const auto rowsAcross = [this, &area](int y, int* first, int* last) {
        for (int x = 2; x < area.width(); x += 16) {
            const QModelIndex index = m_list->indexAt(QPoint(x, y));
            if (!index.isValid())
                continue;
            *first = *first < 0 ? index.row() : qMin(*first, index.row());
            *last = qMax(*last, index.row());
        }
    };
    int first = -1;
    int last = -1;
    for (int y = 2; y < area.height() && first < 0; y += 8)
        rowsAcross(y, &first, &last);
    if (first < 0)
        return;
    int bottomFirst = -1;
    for (int y = area.height() - 3; y >= 0 && bottomFirst < 0; y -= 8)
        rowsAcross(y, &bottomFirst, &last);
    *start = first;
    *visibleLast = last;
}

void DiplayThumbnailThread::evict(Side& side, int row)
{
    if (side.target == Target::List) {
        if (QListWidgetItem* item = m_list ? m_list->item(row) : nullptr) {
            item->setIcon(m_placeholder);
            item->setData(ListerRole::HasPicture, false);
        }
        return;
    }
    if (QTableWidgetItem* item = m_table ? m_table->item(row, 1) : nullptr) {
        // The table deletes the label; the row gets a new one when it is shown again.
        m_table->removeCellWidget(row, 0);
        item->setData(ListerRole::HasPicture, false);
    }
}

void DiplayThumbnailThread::viewMoved()
{
    if (m_cancelled || m_walkPlanned || m_replanPosted)
        return;
    // Once per round of the event loop, however many scroll steps came in it.
    m_replanPosted = true;
    QMetaObject::invokeMethod(
        this, [this]() { replan(); }, Qt::QueuedConnection);
}

void DiplayThumbnailThread::replan()
{
    m_replanPosted = false;
    if (m_cancelled || m_walkPlanned)
        return;
    // The lists lay themselves out again as pictures arrive, and their scroll ranges change with
    // it, while they still show the same rows: the walk then goes on as planned.
    if (!std::exchange(m_rowsMoved, false) && !visibleRowsChanged())
        return;
    // The rows still waiting for the worker are taken back: the newly shown ones go first.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Job& job : m_jobs) {
            const auto found = m_planned.find(job.id);
            if (found == m_planned.end())
                continue;
            (job.target == Target::List ? m_listSide : m_tableSide)
                .planner.settled(found->second.row);
            m_planned.erase(found);
        }
        m_jobs.clear();
    }
    for (Side* side : { &m_listSide, &m_tableSide }) {
        int first = 0;
        int last = -1;
        findVisibleRows(*side, &first, &last);
        side->planner.restart(first, last);
    }
    planPasses();
}

bool DiplayThumbnailThread::visibleRowsChanged() const
{
    for (const Side* side : { &m_listSide, &m_tableSide }) {
        int first = 0;
        int last = -1;
        findVisibleRows(*side, &first, &last);
        if (first != side->planner.firstVisible() || last != side->planner.lastVisible())
            return true;
    }
    return false;
}

QModelIndex DiplayThumbnailThread::indexOf(const Side& side, int row) const
{
    if (side.target == Target::List)
        return m_list ? m_list->model()->index(row, 0) : QModelIndex();
    return m_table ? m_table->model()->index(row, 1) : QModelIndex();
}

void DiplayThumbnailThread::rowsAboutToMove(Side& side)
{
    side.shownDuringSort.clear();
    if (m_cancelled)
        return;
    for (int row : side.planner.shownRows())
        side.shownDuringSort.insert(row, QPersistentModelIndex(indexOf(side, row)));
}

void DiplayThumbnailThread::rowsMoved(Side& side)
{
    const QHash<int, QPersistentModelIndex> shown = std::exchange(side.shownDuringSort, {});
    if (m_cancelled)
        return;
    QSet<int> loading;
    for (auto& entry : m_planned) {
        Planned& planned = entry.second;
        if (planned.target != side.target || !planned.index.isValid())
            continue;
        planned.row = planned.index.row();
        loading.insert(planned.row);
    }
    // The same rows, most recently shown first, at their new places.
    side.planner.rowsMoved(
        [&shown](int row) {
            const QPersistentModelIndex index = shown.value(row);
            return index.isValid() ? index.row() : -1;
        },
        loading);
    // Other rows are on screen now: they go first.
    m_rowsMoved = true;
    viewMoved();
}

void DiplayThumbnailThread::showRowSoon(bool table, int row)
{
    if (m_cancelled || m_walkPlanned)
        return;
    Side& side = table ? m_tableSide : m_listSide;
    const int count = rowCount(side);
    const bool inRange = row >= 0 && row < count;
    const ThumbnailRowPlanner::Step step
        = side.planner.soon(row, count, inRange && rowHasPicture(side, row));
    if (step.kind != ThumbnailRowPlanner::Step::Load)
        return;
    if (step.dropped >= 0)
        evict(side, step.dropped);
    QVector<Job> jobs;
    if (!planRow(side, row, &jobs))
        return;
    // Applied before everything planned so far, as it is taken before.
    Job& job = jobs.first();
    auto planned = m_planned.extract(job.id);
    job.id = --m_firstId;
    planned.key() = job.id;
    planned.mapped().id = job.id;
    m_planned.insert(std::move(planned));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_front(std::move(job));
    m_wake.notify_all();
}

bool DiplayThumbnailThread::isRowOnScreen(bool table, int row) const
{
    return (table ? m_tableSide : m_listSide).planner.isVisible(row);
}

void DiplayThumbnailThread::planListRow(int row, QVector<Job>* jobs)
{
    const QListWidgetItem* item = m_list->item(row);
    if (!item || hasPicture(item))
        return;
    if (m_placeholder.isNull())
        m_placeholder = item->icon();
    Planned planned;
    planned.target = Target::List;
    planned.row = row;
    planned.index = QPersistentModelIndex(m_list->model()->index(row, 0));
    planned.file = pointerData(item->data(ListerRole::ImageFile));
    // A row without a file still gets its refreshLister1, in its place in the walk.
    QString path;
    if (planned.file)
        path = reinterpret_cast<IImageFile*>(planned.file)->fileInfo().absoluteFilePath();
    addJob(planned, path, jobs);
}

void DiplayThumbnailThread::planTableRow(int row, QVector<Job>* jobs)
{
    const QTableWidgetItem* item = m_table->item(row, 1);
    if (!item || hasPicture(item))
        return;
    Planned planned;
    planned.target = Target::Table;
    planned.row = row;
    planned.index = QPersistentModelIndex(m_table->model()->index(row, 1));
    planned.file = pointerData(item->data(ListerRole::ImageFile));
    planned.label = pointerData(item->data(ListerRole::Label));
    if (!planned.file || !planned.label)
        return;
    addJob(
        planned, reinterpret_cast<IImageFile*>(planned.file)->fileInfo().absoluteFilePath(), jobs);
}

void DiplayThumbnailThread::addJob(Planned planned, const QString& path, QVector<Job>* jobs)
{
    planned.id = ++m_lastId;
    m_planned.emplace(planned.id, planned);
    Job job;
    job.target = planned.target;
    job.row = planned.row;
    job.path = path;
    job.id = planned.id;
    jobs->append(job);
}

void DiplayThumbnailThread::scheduleApply()
{
    if (m_cancelled || m_rounds.isScheduled())
        return;
    bool moreOnTheWay = false;
    if (m_rounds.hadRound()) {
        takeResults();
        moreOnTheWay = m_ready.size() < m_planned.size();
    }
    m_rounds.schedule(moreOnTheWay);
}

void DiplayThumbnailThread::takeResults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_results.isEmpty()) {
        Result result = m_results.dequeue();
        const qint64 id = result.id;
        m_ready.emplace(id, std::move(result));
    }
    m_applyPosted = false;
}

void DiplayThumbnailThread::applyResults()
{
    takeResults();
    m_rounds.begin();
    while (!m_ready.empty() && !m_cancelled) {
        // In the order of the walk: a row waits for the rows planned before it. (Rows taken back
        // from the workers are no longer planned and hold nothing up.)
        const auto next = m_ready.begin();
        if (!m_planned.empty() && m_planned.begin()->first < next->first)
            break;
        // More is ready: the rest follows as soon as the event loop has had its turn.
        if (m_rounds.sliceUsed())
            break;
        Result result = std::move(next->second);
        m_ready.erase(next);
        applyResult(result);
    }
    planPasses();
}

void DiplayThumbnailThread::applyResult(Result& result)
{
    // A stopped walk's results are dropped: the lists may hold other items and labels by now.
    // So are those of rows taken back from the worker.
    if (m_cancelled)
        return;
    const auto found = m_planned.find(result.id);
    if (found == m_planned.end())
        return;
    Planned planned = std::move(found->second);
    m_planned.erase(found);
    Side& side = planned.target == Target::List ? m_listSide : m_tableSide;
    side.planner.settled(planned.row);
    // The row may have moved (a sort) or gone since it was planned.
    if (!planned.index.isValid())
        return;
    planned.row = planned.index.row();
    const bool applied = planned.target == Target::List ? applyListResult(planned, result)
                                                        : applyTableResult(planned, result);
    if (applied)
        side.planner.markShown(planned.row);
}

bool DiplayThumbnailThread::applyListResult(const Planned& planned, Result& result)
{
    QListWidgetItem* item = m_list ? m_list->item(planned.row) : nullptr;
    // The row must still be the one that was planned, and not have got its picture meanwhile.
    if (!item || hasPicture(item) || pointerData(item->data(ListerRole::ImageFile)) != planned.file)
        return false;
    bool applied = false;
    if (result.fileExists) {
        item->setIcon(QIcon(QPixmap::fromImage(std::move(result.picture), Qt::NoFormatConversion)));
        item->setData(ListerRole::HasPicture, true);
        applied = true;
    }
    emit refreshLister1(planned.row);
    return applied;
}

bool DiplayThumbnailThread::applyTableResult(const Planned& planned, Result& result)
{
    QTableWidgetItem* item = m_table ? m_table->item(planned.row, 1) : nullptr;
    if (!item || hasPicture(item) || !result.fileExists
        || pointerData(item->data(ListerRole::ImageFile)) != planned.file
        || pointerData(item->data(ListerRole::Label)) != planned.label)
        return false;
    QLabel* label = reinterpret_cast<QLabel*>(planned.label);
    label->setPixmap(QPixmap::fromImage(std::move(result.picture), Qt::NoFormatConversion));
    item->setData(ListerRole::HasPicture, true);
    emit addLabel(planned.row, label);
    return true;
}

namespace ThumbnailRows {
bool isNudgeRow(int row, int rowCount)
{
    return row >= 0 && row < rowCount && (row % 10 == 0 || row == rowCount - 1);
}

void refreshListRow(QListWidget* list, int row, const DiplayThumbnailThread* walk)
{
    if (!list)
        return;
    QListWidgetItem* item = list->item(row);
    if (!item || !isNudgeRow(row, list->count()) || (walk && !walk->isRowOnScreen(false, row)))
        return;
    item->setHidden(true);
    item->setHidden(false);
}

void addTableLabel(QTableWidget* table, int row, QLabel* label)
{
    if (!table || !label || row < 0 || row >= table->rowCount())
        return;
    table->setCellWidget(row, 0, label);
    // The table places a new cell widget only when no layout is pending, which after the first
    // of a round of pictures is the case: the others would sit in the top left corner, be
    // painted there and moved at the next layout.
    label->setGeometry(table->columnViewportPosition(0), table->rowViewportPosition(row),
        table->columnWidth(0), table->rowHeight(row));
}
}
