#include "diplaythumbnailthread.h"

#include "iimagefile.h"
#include "iimagelister.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace {
// Rows waiting for the worker: enough to keep it busy while the GUI thread lays out and paints
// the lists.
constexpr int jobsQueued = 1024;
// Rows handed out whose results are not applied yet; bounds the pictures held in between. A
// stop drops them unseen.
constexpr int jobsInFlight = 2048;
// Passes planned in one go when rows need no work (already marked), so that a long list of
// such rows does not hold up the event loop.
constexpr int passesPerSlice = 512;
// Finished rows are applied for at most this long in one go; then the event loop has its turn
// (painting, layout, input) before the rest.
constexpr int applySliceMs = 10;

std::atomic<quint64> lastGeneration { 0 };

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
    , m_generation(++lastGeneration)
{
    // Finished rows are applied from a timer: one slice per round of the event loop, after
    // the rest of its events, so that painting, layout and input come in between.
    m_applyTimer.setSingleShot(true);
    m_applyTimer.setInterval(0);
    connect(&m_applyTimer, &QTimer::timeout, this, [this]() { applyResults(); });
    // The first rows are handed out at once, so the worker need not wait for the event loop.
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
    return m_cancelled || (m_walkPlanned && m_planned.isEmpty());
}

quint64 DiplayThumbnailThread::generation() const
{
    return m_generation;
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
    QImageReader reader(path);
    if (reader.read(picture))
        return true;
    *picture = QImage();
    return false;
}

QImage DiplayThumbnailThread::scaledPicture(const QImage& picture, const QSize& box)
{
    if (picture.isNull() || box.isEmpty())
        return QImage();
    const QSize size = picture.size().scaled(box, Qt::KeepAspectRatio);
    if (size.isEmpty())
        return QImage();
    if (picture.format() != QImage::Format_Indexed8) {
        const QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return scaled.convertToFormat(
            scaled.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }

    // The camera's bitmaps have 8-bit colour indexes: the nearest source pixel of each target
    // pixel is looked up in the colour table at once, which scales and converts in one step.
    const QVector<QRgb> table = picture.colorTable();
    const bool alpha = std::any_of(
        table.cbegin(), table.cend(), [](QRgb colour) { return qAlpha(colour) != 255; });
    QRgb colours[256];
    for (int i = 0; i < 256; ++i) {
        // An index past the table shows black, as QImage's own conversion does.
        const QRgb colour = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
        colours[i] = alpha ? qPremultiply(colour) : (colour | 0xff000000u);
    }
    const int sourceWidth = picture.width();
    const int sourceHeight = picture.height();
    QImage result(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (result.isNull())
        return QImage();
    // Pixel centres: target pixel x takes source pixel floor((x + 0.5) * sw / tw).
    const auto nearest = [](int target, int sourceCount, int targetCount) {
        const qint64 source = (2 * qint64(target) + 1) * sourceCount / (2 * qint64(targetCount));
        return int(qMin<qint64>(source, sourceCount - 1));
    };
    std::vector<int> columns(size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[size_t(x)] = nearest(x, sourceWidth, size.width());
    for (int y = 0; y < size.height(); ++y) {
        const uchar* source = picture.constScanLine(nearest(y, sourceHeight, size.height()));
        QRgb* target = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            target[x] = colours[source[columns[size_t(x)]]];
    }
    return result;
}

void DiplayThumbnailThread::run()
{
    if (m_stop)
        return;
    // The GUI thread handed out the first rows when the walk was made, and hands out more as
    // it applies the results.
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this]() { return !m_jobs.isEmpty() || m_planningDone || m_stop; });
            if (m_stop || m_jobs.isEmpty())
                break;
            job = m_jobs.dequeue();
        }
        Result result = work(job);
        bool notify = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                break;
            m_results.enqueue(std::move(result));
            notify = !m_applyPosted;
            m_applyPosted = true;
        }
        // One notification for any number of finished rows: the GUI thread takes them all.
        if (notify)
            QMetaObject::invokeMethod(this, "scheduleApply", Qt::QueuedConnection);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastPicture = QImage();
    m_lastPath.clear();
    m_stop = true;
}

void DiplayThumbnailThread::loadPicture(const QString& path, QImage* picture)
{
    readPicture(path, picture);
}

DiplayThumbnailThread::Result DiplayThumbnailThread::work(const Job& job)
{
    Result result;
    result.target = job.target;
    result.row = job.row;
    result.generation = job.generation;
    if (job.path.isEmpty())
        return result;
    // The list and the table ask for the same file one after the other: one look at the disk
    // and one load serve both.
    if (job.path != m_lastPath) {
        m_lastPath = job.path;
        // Asked afresh: the shot may have been deleted since the folder was read.
        m_lastExists = QFileInfo::exists(job.path);
        if (m_lastExists)
            loadPicture(job.path, &m_lastPicture);
        else
            m_lastPicture = QImage();
    }
    result.fileExists = m_lastExists;
    if (result.fileExists) {
        result.picture
            = scaledPicture(m_lastPicture, job.target == Target::List ? thumbnailSize : labelSize);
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
        wanted = qMin(jobsQueued - m_jobs.size(), jobsInFlight - m_planned.size());
    }
    QVector<Job> jobs;
    bool sliceUsed = false;
    for (int passes = 0; jobs.size() < wanted && !m_walkPlanned; ++passes) {
        if (passes == passesPerSlice) {
            sliceUsed = true;
            break;
        }
        // The counts are read on every pass.
        const int listCount = m_list ? m_list->count() : 0;
        const int tableCount = m_table ? m_table->rowCount() : 0;
        if (m_listRow < listCount)
            planListRow(m_listRow++, &jobs);
        if (m_tableRow < tableCount)
            planTableRow(m_tableRow++, &jobs);
        if (m_listRow >= listCount && m_tableRow >= tableCount)
            m_walkPlanned = true;
    }

    if (!jobs.isEmpty() || m_walkPlanned) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Job& job : jobs)
            m_jobs.enqueue(std::move(job));
        m_planningDone = m_walkPlanned;
        m_wake.notify_all();
    }
    // Rows that needed no work used up the slice: go on in the next round of the event loop.
    if (sliceUsed && m_planned.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this]() { planPasses(); }, Qt::QueuedConnection);
    }
}

void DiplayThumbnailThread::planListRow(int row, QVector<Job>* jobs)
{
    const QListWidgetItem* item = m_list->item(row);
    if (!item || hasPicture(item))
        return;
    Planned planned;
    planned.target = Target::List;
    planned.row = row;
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
    planned.file = pointerData(item->data(ListerRole::ImageFile));
    planned.label = pointerData(item->data(ListerRole::Label));
    if (!planned.file || !planned.label)
        return;
    addJob(
        planned, reinterpret_cast<IImageFile*>(planned.file)->fileInfo().absoluteFilePath(), jobs);
}

void DiplayThumbnailThread::addJob(const Planned& planned, const QString& path, QVector<Job>* jobs)
{
    m_planned.enqueue(planned);
    Job job;
    job.target = planned.target;
    job.row = planned.row;
    job.path = path;
    job.generation = m_generation;
    jobs->append(job);
}

void DiplayThumbnailThread::scheduleApply()
{
    if (!m_cancelled && !m_applyTimer.isActive())
        m_applyTimer.start();
}

void DiplayThumbnailThread::applyResults()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (!m_results.isEmpty())
            m_ready.enqueue(m_results.dequeue());
        m_applyPosted = false;
    }
    QElapsedTimer slice;
    slice.start();
    while (!m_ready.isEmpty() && !m_cancelled) {
        if (slice.elapsed() >= applySliceMs) {
            scheduleApply();
            break;
        }
        Result result = m_ready.dequeue();
        applyResult(result);
    }
    planPasses();
}

void DiplayThumbnailThread::applyResult(Result& result)
{
    // A stopped walk's results are dropped: the lists may hold other items and labels by now.
    if (m_cancelled || result.generation != m_generation || m_planned.isEmpty())
        return;
    const Planned planned = m_planned.dequeue();
    if (planned.target != result.target || planned.row != result.row)
        return;
    if (planned.target == Target::List)
        applyListResult(planned, result);
    else
        applyTableResult(planned, result);
}

void DiplayThumbnailThread::applyListResult(const Planned& planned, Result& result)
{
    QListWidgetItem* item = m_list ? m_list->item(planned.row) : nullptr;
    // The row must still be the one that was planned, and not have got its picture meanwhile.
    if (!item || hasPicture(item) || pointerData(item->data(ListerRole::ImageFile)) != planned.file)
        return;
    if (result.fileExists) {
        item->setIcon(QIcon(QPixmap::fromImage(std::move(result.picture))));
        item->setData(ListerRole::HasPicture, true);
    }
    emit refreshLister1(planned.row);
}

void DiplayThumbnailThread::applyTableResult(const Planned& planned, Result& result)
{
    QTableWidgetItem* item = m_table ? m_table->item(planned.row, 1) : nullptr;
    if (!item || hasPicture(item) || !result.fileExists
        || pointerData(item->data(ListerRole::ImageFile)) != planned.file
        || pointerData(item->data(ListerRole::Label)) != planned.label)
        return;
    QLabel* label = reinterpret_cast<QLabel*>(planned.label);
    label->setPixmap(QPixmap::fromImage(std::move(result.picture)));
    item->setData(ListerRole::HasPicture, true);
    emit addLabel(planned.row, label);
}

namespace ThumbnailRows {
bool isNudgeRow(int row, int rowCount)
{
    return row >= 0 && row < rowCount && (row % 10 == 0 || row == rowCount - 1);
}

void refreshListRow(QListWidget* list, int row)
{
    if (!list)
        return;
    QListWidgetItem* item = list->item(row);
    if (!item || !isNudgeRow(row, list->count()))
        return;
    item->setHidden(true);
    item->setHidden(false);
}

void addTableLabel(QTableWidget* table, int row, QLabel* label)
{
    if (!table || !label || row < 0 || row >= table->rowCount())
        return;
    table->setCellWidget(row, 0, label);
}
}
