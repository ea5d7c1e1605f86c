#include "diplaythumbnailthread.h"
#include "iimagelister.h"
#include "shotstorefixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {
constexpr quint8 brightLevel = 250;
constexpr quint8 darkLevel = 5;

QVariant pointerValue(const void* pointer)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(pointer));
}

// The thumbnail list and the detail table, filled the way the listers fill them: list items and
// column 1 items carry the row's file, column 1 items also a label that is not yet in the table.
class Listers
{
public:
    Listers()
        : table(0, 2)
    {
    }
    ~Listers() { dropLabels(); }

    void fill(const QList<IImageFile*>& listFiles, const QList<IImageFile*>& tableFiles)
    {
        list.clear();
        table.setRowCount(0);
        dropLabels();
        for (IImageFile* file : listFiles) {
            auto* item = new QListWidgetItem(file ? file->fileInfo().fileName() : QString());
            item->setData(ListerRole::ImageFile, pointerValue(file));
            list.addItem(item);
        }
        table.setRowCount(tableFiles.size());
        for (int row = 0; row < tableFiles.size(); ++row) {
            IImageFile* file = tableFiles.at(row);
            auto* name = new QTableWidgetItem(file ? file->fileInfo().fileName() : QString());
            auto* label = new QLabel;
            labels.append(label);
            name->setData(ListerRole::ImageFile, pointerValue(file));
            name->setData(ListerRole::Label, pointerValue(label));
            table.setItem(row, 1, name);
        }
    }

    QLabel* label(int row) const
    {
        return reinterpret_cast<QLabel*>(table.item(row, 1)->data(ListerRole::Label).toULongLong());
    }

    int markedRows() const
    {
        int marked = 0;
        for (int row = 0; row < list.count(); ++row)
            marked += list.item(row)->data(ListerRole::HasPicture).toBool();
        for (int row = 0; row < table.rowCount(); ++row)
            marked += table.item(row, 1)->data(ListerRole::HasPicture).toBool();
        return marked;
    }

    QListWidget list;
    QTableWidget table;

private:
    // Labels that never became cell widgets belong to the lister; it drops them on a refill.
    void dropLabels()
    {
        for (const QPointer<QLabel>& label : qAsConst(labels)) {
            if (label && !label->parent())
                delete label.data();
        }
        labels.clear();
    }

    QList<QPointer<QLabel>> labels;
};

// Records the walk's signals in order ("L3" list row 3, "T3" table row 3) and serves them as the
// window does.
class Recorder : public QObject
{
    Q_OBJECT

public:
    Recorder(DiplayThumbnailThread* thread, Listers* listers)
    {
        connect(thread, &DiplayThumbnailThread::refreshLister1, this, [this, listers](int row) {
            events << QStringLiteral("L%1").arg(row);
            ThumbnailRows::refreshListRow(&listers->list, row);
            emit recorded();
        });
        connect(thread, &DiplayThumbnailThread::addLabel, this,
            [this, listers](int row, QLabel* label) {
                events << QStringLiteral("T%1").arg(row);
                QCOMPARE(label, listers->label(row));
                ThumbnailRows::addTableLabel(&listers->table, row, label);
                emit recorded();
            });
    }

    QStringList events;

signals:
    void recorded();
};

// A walk whose loads wait at a gate, so that a test can hold the worker inside a picture.
class GatedThread : public DiplayThumbnailThread
{
public:
    GatedThread(QListWidget* list, QTableWidget* table)
        : DiplayThumbnailThread(list, table)
    {
    }
    ~GatedThread() override
    {
        requestStop();
        gate.release(1000);
        wait();
    }

    QSemaphore gate;
    QSemaphore entered;

protected:
    void loadPicture(const QString& path, QImage* picture) override
    {
        entered.release();
        gate.acquire();
        DiplayThumbnailThread::loadPicture(path, picture);
    }
};

QRgb centre(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}
}

class tst_DiplayThumbnailThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void walkOrderAndPictures();
    void scaledPicture_data();
    void scaledPicture();
    void nudgeRows_data();
    void nudgeRows();
    void nudgesOfAWalkOver25Items();
    void markedRowsAreSkipped();
    void missingFilesAndBrokenPictures();
    void emptyListsEndAtOnce();
    void stopDuringALongWalk();
    void stoppedWalkDropsItsResults();
    void newWalkWhileAnOldOneHangs();
    void tableRefilledDuringAWalk();
    void sortMovesARowUnderWay();
    void disposingIdleThreads();

private:
    QList<IImageFile*> scan(const QString& folder);
    // Lists of count entries that take the files in turn.
    static QList<IImageFile*> cycle(const QList<IImageFile*>& files, int count);
    static void finishWalk(DiplayThumbnailThread* thread);

    QTemporaryDir m_dir;
    IShotStore* m_store = nullptr;
    QString m_bright;
    QString m_dark;
    QRgb m_brightColour = 0;
    QRgb m_darkColour = 0;
};

void tst_DiplayThumbnailThread::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    m_store = loadShotStore(&error);
    QVERIFY2(m_store, qPrintable(error));
    m_bright = m_dir.filePath(QStringLiteral("bright"));
    m_dark = m_dir.filePath(QStringLiteral("dark"));
    QVERIFY(writeShots(m_bright, 25, brightLevel));
    QVERIFY(writeShots(m_dark, 20, darkLevel));
    m_brightColour = QImage(m_bright + QStringLiteral("/IR_0000.bmp")).pixel(0, 0);
    m_darkColour = QImage(m_dark + QStringLiteral("/IR_0000.bmp")).pixel(0, 0);
    QVERIFY(m_brightColour != m_darkColour);
}

QList<IImageFile*> tst_DiplayThumbnailThread::scan(const QString& folder)
{
    m_store->setFolder(folder, true);
    return m_store->files();
}

QList<IImageFile*> tst_DiplayThumbnailThread::cycle(const QList<IImageFile*>& files, int count)
{
    QList<IImageFile*> result;
    for (int n = 0; n < count; ++n)
        result << files.at(n % files.size());
    return result;
}

void tst_DiplayThumbnailThread::finishWalk(DiplayThumbnailThread* thread)
{
    // The GUI thread hands out the rows: it keeps serving events until the walk is over.
    QTRY_VERIFY_WITH_TIMEOUT(thread->isWalkOver(), 20000);
    QTRY_VERIFY(thread->isFinished());
    QVERIFY(thread->isStopRequested());
}

void tst_DiplayThumbnailThread::walkOrderAndPictures()
{
    const QList<IImageFile*> files = scan(m_bright).mid(0, 5);
    Listers listers;
    listers.fill(files.mid(0, 3), files);
    DiplayThumbnailThread thread(&listers.list, &listers.table);
    Recorder recorder(&thread, &listers);
    thread.start(QThread::InheritPriority);
    finishWalk(&thread);

    QCOMPARE(recorder.events.join(QLatin1Char(' ')), QString("L0 T0 L1 T1 L2 T2 T3 T4"));
    for (int row = 0; row < 3; ++row) {
        const QListWidgetItem* item = listers.list.item(row);
        QVERIFY(item->data(ListerRole::HasPicture).toBool());
        // A 320 x 240 shot fits 144 x 192 as 144 x 108.
        QCOMPARE(item->icon().availableSizes(), QList<QSize>({ QSize(144, 108) }));
        QCOMPARE(centre(item->icon().pixmap(QSize(144, 108))), m_brightColour);
    }
    for (int row = 0; row < 5; ++row) {
        QLabel* label = listers.label(row);
        QVERIFY(listers.table.item(row, 1)->data(ListerRole::HasPicture).toBool());
        QCOMPARE(listers.table.cellWidget(row, 0), label);
        QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), QSize(34, 25));
        QCOMPARE(centre(label->pixmap(Qt::ReturnByValue)), m_brightColour);
    }
}

void tst_DiplayThumbnailThread::scaledPicture_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("shot to thumbnail") << QSize(320, 240) << QSize(144, 192) << QSize(144, 108);
    QTest::newRow("shot to label") << QSize(320, 240) << QSize(34, 34) << QSize(34, 25);
    QTest::newRow("upright shot") << QSize(240, 320) << QSize(144, 192) << QSize(144, 192);
    QTest::newRow("small picture grows") << QSize(7, 5) << QSize(34, 34) << QSize(34, 24);
    QTest::newRow("thin strip") << QSize(300, 20) << QSize(34, 34) << QSize(34, 2);
}

// Every target pixel shows the source pixel nearest to its centre; the columns and rows of the
// source are told apart by a colour each.
void tst_DiplayThumbnailThread::scaledPicture()
{
    QFETCH(QSize, source);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);

    QImage picture(source, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, 255 - i, 7);
    picture.setColorTable(table);
    for (int axis = 0; axis < 2; ++axis) {
        const bool columns = axis == 0;
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x)
                picture.setPixel(x, y, uint((columns ? x : y) % 256));
        }
        const QImage scaled = DiplayThumbnailThread::scaledPicture(picture, box);
        QCOMPARE(scaled.size(), expected);
        // Indexed as the camera's pictures are, a quarter of the memory of 32-bit pixels.
        QCOMPARE(scaled.format(), QImage::Format_Indexed8);
        const int count = columns ? expected.width() : expected.height();
        const int sourceCount = columns ? source.width() : source.height();
        for (int t = 0; t < count; ++t) {
            const QRgb colour = columns ? scaled.pixel(t, expected.height() / 2)
                                        : scaled.pixel(expected.width() / 2, t);
            // Colour indexes repeat every 256 pixels.
            const double centre = std::fmod((t + 0.5) * sourceCount / count, 256.0);
            const int shown = qRed(colour);
            const double offset = std::fmod(shown + 0.5 - centre + 256.0 + 128.0, 256.0) - 128.0;
            QVERIFY2(
                qAbs(offset) <= 1.0, qPrintable(QStringLiteral("%1 shows %2").arg(t).arg(shown)));
            QCOMPARE(colour, table.at(shown));
        }
    }

    // An index past a short table shows black.
    QImage shortTable = picture;
    shortTable.setColorTable(table.mid(0, 16));
    shortTable.fill(200);
    QCOMPARE(DiplayThumbnailThread::scaledPicture(shortTable, box).pixel(0, 0), qRgb(0, 0, 0));

    // Other formats and colour tables with alpha come out in the pixmap's formats too.
    QImage translucent = picture;
    translucent.setColor(0, qRgba(255, 0, 0, 128));
    QCOMPARE(DiplayThumbnailThread::scaledPicture(translucent, box).format(),
        QImage::Format_ARGB32_Premultiplied);
    // (Small enough that Qt converts it without its thread pool.)
    const QImage rgb = picture.copy(0, 0, qMin(source.width(), 60), qMin(source.height(), 40))
                           .convertToFormat(QImage::Format_RGB888);
    QCOMPARE(DiplayThumbnailThread::scaledPicture(rgb, box),
        rgb.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_RGB32));
    QVERIFY(DiplayThumbnailThread::scaledPicture(QImage(), box).isNull());
    QVERIFY(DiplayThumbnailThread::scaledPicture(picture, QSize(0, 10)).isNull());
}

void tst_DiplayThumbnailThread::nudgeRows_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<int>>("nudged");
    QTest::newRow("25 rows") << 25 << QList<int> { 0, 10, 20, 24 };
    QTest::newRow("last row is a tenth") << 21 << QList<int> { 0, 10, 20 };
    QTest::newRow("one row") << 1 << QList<int> { 0 };
    QTest::newRow("ten rows") << 10 << QList<int> { 0, 9 };
    QTest::newRow("no rows") << 0 << QList<int> {};
}

void tst_DiplayThumbnailThread::nudgeRows()
{
    QFETCH(int, rowCount);
    QFETCH(QList<int>, nudged);
    QList<int> found;
    for (int row = -1; row <= rowCount; ++row) {
        if (ThumbnailRows::isNudgeRow(row, rowCount))
            found << row;
    }
    QCOMPARE(found, nudged);
}

void tst_DiplayThumbnailThread::nudgesOfAWalkOver25Items()
{
    Listers listers;
    listers.fill(scan(m_bright), {});
    QCOMPARE(listers.list.count(), 25);
    DiplayThumbnailThread thread(&listers.list, &listers.table);
    Recorder recorder(&thread, &listers);
    thread.start(QThread::InheritPriority);
    finishWalk(&thread);

    QStringList expected;
    QList<int> nudged;
    for (int row = 0; row < 25; ++row) {
        expected << QStringLiteral("L%1").arg(row);
        if (ThumbnailRows::isNudgeRow(row, listers.list.count()))
            nudged << row;
        // A nudge leaves the row shown.
        QVERIFY(!listers.list.item(row)->isHidden());
    }
    QCOMPARE(recorder.events, expected);
    QCOMPARE(nudged, QList<int>({ 0, 10, 20, 24 }));
    // Rows that are not there are not nudged.
    ThumbnailRows::refreshListRow(&listers.list, 30);
    ThumbnailRows::refreshListRow(nullptr, 0);
}

void tst_DiplayThumbnailThread::markedRowsAreSkipped()
{
    const QList<IImageFile*> files = scan(m_bright).mid(0, 3);
    Listers listers;
    listers.fill(files, files);
    listers.list.item(1)->setData(ListerRole::HasPicture, true);
    listers.table.item(2, 1)->setData(ListerRole::HasPicture, true);
    DiplayThumbnailThread thread(&listers.list, &listers.table);
    Recorder recorder(&thread, &listers);
    thread.start(QThread::InheritPriority);
    finishWalk(&thread);

    QCOMPARE(recorder.events.join(QLatin1Char(' ')), QString("L0 T0 T1 L2"));
    QVERIFY(listers.list.item(1)->icon().isNull());
    QVERIFY(listers.label(2)->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(listers.table.cellWidget(2, 0), nullptr);
}

void tst_DiplayThumbnailThread::missingFilesAndBrokenPictures()
{
    const QString folder = m_dir.filePath(QStringLiteral("broken"));
    QVERIFY(writeShots(folder, 4, brightLevel));
    const QList<IImageFile*> files = scan(folder);
    QCOMPARE(files.size(), 4);
    // Row 1 goes from the card after the listing; row 2 is not a picture at all; row 3 has
    // no file (list) and no label (table).
    QVERIFY(QFile::remove(files.at(1)->fileInfo().absoluteFilePath()));
    QFile broken(files.at(2)->fileInfo().absoluteFilePath());
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write(QByteArray(1000, 'x'));
    broken.close();
    Listers listers;
    listers.fill({ files.at(0), files.at(1), files.at(2), nullptr }, files);
    listers.table.item(3, 1)->setData(ListerRole::Label, pointerValue(nullptr));

    DiplayThumbnailThread thread(&listers.list, &listers.table);
    Recorder recorder(&thread, &listers);
    thread.start(QThread::InheritPriority);
    finishWalk(&thread);

    QCOMPARE(recorder.events.join(QLatin1Char(' ')), QString("L0 T0 L1 L2 T2 L3"));
    QCOMPARE(listers.list.item(0)->icon().availableSizes().size(), 1);
    // The deleted shot stays unmarked, to be tried again later.
    QVERIFY(!listers.list.item(1)->data(ListerRole::HasPicture).toBool());
    QVERIFY(!listers.table.item(1, 1)->data(ListerRole::HasPicture).toBool());
    QVERIFY(listers.list.item(1)->icon().isNull());
    // The broken picture is an empty picture, marked all the same.
    QVERIFY(listers.list.item(2)->data(ListerRole::HasPicture).toBool());
    QVERIFY(listers.list.item(2)->icon().availableSizes().isEmpty());
    QVERIFY(listers.table.item(2, 1)->data(ListerRole::HasPicture).toBool());
    QVERIFY(listers.label(2)->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!listers.list.item(3)->data(ListerRole::HasPicture).toBool());
    QVERIFY(!listers.table.item(3, 1)->data(ListerRole::HasPicture).toBool());
}

void tst_DiplayThumbnailThread::emptyListsEndAtOnce()
{
    Listers listers;
    DiplayThumbnailThread thread(&listers.list, &listers.table);
    Recorder recorder(&thread, &listers);
    thread.start(QThread::InheritPriority);
    finishWalk(&thread);
    QVERIFY(recorder.events.isEmpty());

    // No widgets at all is an empty walk too.
    DiplayThumbnailThread bare(nullptr, nullptr);
    bare.start();
    finishWalk(&bare);
}

void tst_DiplayThumbnailThread::stopDuringALongWalk()
{
    const QList<IImageFile*> files = cycle(scan(m_bright), 2000);
    Listers listers;
    listers.fill(files, files);
    auto* thread = new DiplayThumbnailThread(&listers.list, &listers.table);
    QPointer<DiplayThumbnailThread> watch(thread);
    Recorder recorder(thread, &listers);
    QSignalSpy spy(&recorder, &Recorder::recorded);
    thread->start(QThread::InheritPriority);
    QTRY_VERIFY(spy.count() >= 10);
    QVERIFY(thread->isRunning());

    QElapsedTimer timer;
    timer.start();
    QVERIFY(DiplayThumbnailThread::stopAndDispose(thread));
    // The walk ends after the picture in hand: far below the bound, even under a sanitizer.
    QVERIFY2(timer.elapsed() < DiplayThumbnailThread::defaultStopTimeoutMs / 2,
        qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    QCOMPARE(thread, nullptr);
    QVERIFY(watch.isNull());

    // Nothing of the walk arrives any more, and only the rows that were served are marked.
    const int served = recorder.events.size();
    QVERIFY(served < 4000);
    QVERIFY(!spy.wait(200));
    QCOMPARE(recorder.events.size(), served);
    QCOMPARE(listers.markedRows(), served);
}

void tst_DiplayThumbnailThread::stoppedWalkDropsItsResults()
{
    const QList<IImageFile*> files = cycle(scan(m_bright), 400);
    Listers listers;
    listers.fill(files, files);
    DiplayThumbnailThread thread(&listers.list, &listers.table);
    Recorder recorder(&thread, &listers);
    QSignalSpy spy(&recorder, &Recorder::recorded);
    thread.start(QThread::InheritPriority);
    QTRY_VERIFY(spy.count() >= 3);

    // The worker is ahead of the GUI thread: pictures may be on their way when the stop comes.
    thread.requestStop();
    const int served = recorder.events.size();
    QVERIFY(thread.isStopRequested());
    QVERIFY(thread.isWalkOver());
    QVERIFY(thread.wait(5000));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.events.size(), served);
    QCOMPARE(listers.markedRows(), served);
}

void tst_DiplayThumbnailThread::newWalkWhileAnOldOneHangs()
{
    // The old folder's walk hangs inside its first picture.
    Listers listers;
    listers.fill(cycle(scan(m_bright), 50), cycle(m_store->files(), 50));
    auto* old = new GatedThread(&listers.list, &listers.table);
    QPointer<DiplayThumbnailThread> oldWatch(old);
    Recorder oldRecorder(old, &listers);
    old->start(QThread::InheritPriority);
    // The GUI thread hands out the rows, so it keeps serving events while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(old->entered.available() > 0, 10000);

    // Another folder is opened: the stop gives up after its bound and says so, the old thread
    // is left to finish on its own, and the listers are refilled.
    DiplayThumbnailThread* running = old;
    QTest::ignoreMessage(QtDebugMsg, "Failed to close m_diplayThumbnailThread");
    QVERIFY(!DiplayThumbnailThread::stopAndDispose(running, 50));
    QCOMPARE(running, nullptr);
    QVERIFY(!oldWatch.isNull());
    const QList<IImageFile*> darkFiles = scan(m_dark);
    listers.fill(darkFiles, darkFiles);

    DiplayThumbnailThread fresh(&listers.list, &listers.table);
    Recorder recorder(&fresh, &listers);
    fresh.start(QThread::InheritPriority);
    finishWalk(&fresh);
    QCOMPARE(recorder.events.size(), 40);

    // The old walk wakes up after the new one: its picture is dropped, and the thread object
    // goes once it has finished.
    old->gate.release(1000);
    QTRY_VERIFY(oldWatch.isNull());
    QCoreApplication::processEvents();
    QVERIFY(oldRecorder.events.isEmpty());
    QCOMPARE(recorder.events.size(), 40);
    for (int row = 0; row < darkFiles.size(); ++row) {
        QCOMPARE(centre(listers.list.item(row)->icon().pixmap(QSize(144, 108))), m_darkColour);
        QCOMPARE(centre(listers.label(row)->pixmap(Qt::ReturnByValue)), m_darkColour);
    }
}

void tst_DiplayThumbnailThread::tableRefilledDuringAWalk()
{
    // The detail table is refilled with new items and labels for the same files in the same
    // rows while the walk holds the first table picture: the label it was planned for is freed,
    // and nothing of the walk may reach it (AddressSanitizer builds stop at such a use).
    const QList<IImageFile*> files = scan(m_bright).mid(0, 3);
    Listers listers;
    listers.fill({}, files);
    GatedThread thread(&listers.list, &listers.table);
    Recorder recorder(&thread, &listers);
    thread.start(QThread::InheritPriority);
    QTRY_VERIFY_WITH_TIMEOUT(thread.entered.available() > 0, 10000);

    const QPointer<QLabel> planned = listers.label(0);
    listers.fill({}, files);
    QVERIFY(planned.isNull());
    QVERIFY(listers.label(0));
    thread.gate.release(1000);
    finishWalk(&thread);
    QCoreApplication::processEvents();

    // Every label the walk handed over is one the table holds now (the recorder compares), and
    // a row is marked exactly when its new label shows a picture.
    for (int row = 0; row < files.size(); ++row) {
        const bool marked = listers.table.item(row, 1)->data(ListerRole::HasPicture).toBool();
        QCOMPARE(!listers.label(row)->pixmap(Qt::ReturnByValue).isNull(), marked);
    }
}

void tst_DiplayThumbnailThread::sortMovesARowUnderWay()
{
    // One bright shot and two dark ones; the bright one is on row 0 and is loading when the list
    // is sorted so that it moves to the last row.
    const QString folder = m_dir.filePath(QStringLiteral("sorted"));
    QVERIFY(writeShots(folder, 1, brightLevel));
    for (const char* name : { "IR_0001.bmp", "IR_0002.bmp" })
        QVERIFY(QFile::copy(m_dark + QStringLiteral("/IR_0000.bmp"), folder + '/' + name));
    QList<IImageFile*> files = scan(folder);
    QCOMPARE(files.size(), 3);
    std::stable_sort(files.begin(), files.end(), [](IImageFile* a, IImageFile* b) {
        return a->fileInfo().fileName() < b->fileInfo().fileName();
    });
    Listers listers;
    listers.fill(files, {});
    const QStringList texts = { "z", "a", "b" };
    for (int row = 0; row < 3; ++row)
        listers.list.item(row)->setText(texts.at(row));
    GatedThread thread(&listers.list, nullptr);
    Recorder recorder(&thread, &listers);
    thread.start(QThread::InheritPriority);
    QTRY_VERIFY_WITH_TIMEOUT(thread.entered.available() > 0, 10000);

    listers.list.sortItems(Qt::AscendingOrder);
    QCOMPARE(listers.list.item(2)->text(), QStringLiteral("z"));
    thread.gate.release(1000);
    finishWalk(&thread);

    // The picture under way went straight to the row its file had moved to; each row got its
    // own picture once.
    QCOMPARE(recorder.events.value(0), QStringLiteral("L2"));
    QCOMPARE(recorder.events.size(), 3);
    QCOMPARE(centre(listers.list.item(2)->icon().pixmap(QSize(144, 108))), m_brightColour);
    QCOMPARE(centre(listers.list.item(0)->icon().pixmap(QSize(144, 108))), m_darkColour);
    QCOMPARE(centre(listers.list.item(1)->icon().pixmap(QSize(144, 108))), m_darkColour);
}

void tst_DiplayThumbnailThread::disposingIdleThreads()
{
    DiplayThumbnailThread* none = nullptr;
    QVERIFY(DiplayThumbnailThread::stopAndDispose(none));

    Listers listers;
    DiplayThumbnailThread* unstarted = new DiplayThumbnailThread(&listers.list, &listers.table);
    QPointer<DiplayThumbnailThread> watch(unstarted);
    QVERIFY(DiplayThumbnailThread::stopAndDispose(unstarted));
    QCOMPARE(unstarted, nullptr);
    QVERIFY(watch.isNull());

    DiplayThumbnailThread* finished = new DiplayThumbnailThread(&listers.list, &listers.table);
    watch = finished;
    finished->start();
    QTRY_VERIFY(finished->isFinished());
    QVERIFY(DiplayThumbnailThread::stopAndDispose(finished));
    QVERIFY(watch.isNull());
}

QTEST_MAIN(tst_DiplayThumbnailThread)
#include "tst_diplaythumbnailthread.moc"
