#include "realpluginlib.h"

#include "diplaythumbnailthread.h"

#include "iimagelister.h"
#include "iimagefile.h"
#include "iudisk.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace RealPlugins;

// The thumbnail walk as the window runs it: started for every folder, stopped before the next
// one, on a change of drives and at close, and never giving an old folder's pictures to new
// lists.
class tst_Thumbnails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void stopDuringALongWalk();
    void anotherFolderDuringAWalk();
    void closeAndDriveChangeStopTheWalk();
    void picturesFollowWhatIsShown();
    void sortDuringTheWalk();
    void sortKeptInTheOptions();
    void fifoInAShotsPlaceIsRefused();

private:
    // A window on fresh copies of the plug-ins with the long folder open and its walk under way.
    bool openLongFolder(RealLib* lib, std::unique_ptr<Widget>* window);
    static bool hasPicture(const QListWidget* list, int row)
    {
        return list->item(row)->data(ListerRole::HasPicture).toBool();
    }
    static void recordMessage(
        QtMsgType type, const QMessageLogContext& context, const QString& text);

    QTemporaryDir m_dir;
    QString m_long; // many shots of one dark picture
    QString m_short; // three shots of a bright picture
    QString m_mixed; // many shots of six pictures, in turn
    static QStringList s_messages;
    static QtMessageHandler s_previousHandler;
};

QStringList tst_Thumbnails::s_messages;
QtMessageHandler tst_Thumbnails::s_previousHandler = nullptr;

void tst_Thumbnails::recordMessage(
    QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    s_messages.append(text);
    if (s_previousHandler)
        s_previousHandler(type, context, text);
}

void tst_Thumbnails::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    // A long walk without writing thousands of files: links to one shot are shots of their own.
    m_long = m_dir.filePath(QStringLiteral("long"));
    const QString original = m_dir.filePath(QStringLiteral("dark.bmp"));
    QVERIFY(ShotWriter::write(original, uniformSpec(0)));
    QVERIFY(QDir().mkpath(m_long));
    for (int n = 0; n < 3000; ++n) {
        QVERIFY(QFile::link(original,
            QDir(m_long).filePath(QStringLiteral("IR_%1.bmp").arg(n, 4, 10, QChar('0')))));
    }
    m_mixed = m_dir.filePath(QStringLiteral("mixed"));
    QVERIFY(QDir().mkpath(m_mixed));
    for (int level = 0; level < 6; ++level) {
        QVERIFY(ShotWriter::write(
            m_dir.filePath(QStringLiteral("level%1.bmp").arg(level)), uniformSpec(level * 50)));
    }
    for (int n = 0; n < 1500; ++n) {
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("level%1.bmp").arg(n % 6)),
            QDir(m_mixed).filePath(QStringLiteral("IR_%1.bmp").arg(n, 4, 10, QChar('0')))));
    }
    m_short = m_dir.filePath(QStringLiteral("short"));
    for (int n = 0; n < 3; ++n) {
        QVERIFY(ShotWriter::write(
            QDir(m_short).filePath(QStringLiteral("IR_B%1.bmp").arg(n)), uniformSpec(255)));
    }
    s_previousHandler = qInstallMessageHandler(recordMessage);
}

void tst_Thumbnails::cleanupTestCase()
{
    qInstallMessageHandler(s_previousHandler);
}

void tst_Thumbnails::init()
{
    s_messages.clear();
}

bool tst_Thumbnails::openLongFolder(RealLib* lib, std::unique_ptr<Widget>* window)
{
    if (!lib->isValid())
        return false;
    *window = lib->makeWindow();
    if (!(*window)->isBound())
        return false;
    (*window)->show();
    (*window)->loadFolder(m_long, true);
    const auto* list = (*window)->findChild<QListWidget*>("Lister");
    const DiplayThumbnailThread* thread = (*window)->thumbnailThread();
    if (!list || list->count() != 3000 || !thread)
        return false;
    // Under way: the first pictures have arrived, far from all.
    return QTest::qWaitFor([&] { return hasPicture(list, 0); }) && !thread->isWalkOver()
        && !hasPicture(list, 2999);
}

void tst_Thumbnails::stopDuringALongWalk()
{
    RealLib lib;
    std::unique_ptr<Widget> window;
    QVERIFY(openLongFolder(&lib, &window));
    QPointer<const DiplayThumbnailThread> old = window->thumbnailThread();
    QVERIFY(old->isRunning());

    // Opening another folder stops the walk first; it ends after its current row.
    QElapsedTimer timer;
    timer.start();
    window->loadFolder(m_dir.filePath(QStringLiteral("none")), true);
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    // It finished within the wait, so it is gone already.
    QVERIFY(old.isNull());
    QVERIFY(!s_messages.contains(QStringLiteral("Failed to close m_diplayThumbnailThread")));
    QVERIFY(window->thumbnailThread());
    QTRY_VERIFY(window->thumbnailThread()->isWalkOver());
}

void tst_Thumbnails::anotherFolderDuringAWalk()
{
    RealLib lib;
    std::unique_ptr<Widget> window;
    QVERIFY(openLongFolder(&lib, &window));
    auto* list = window->findChild<QListWidget*>("Lister");
    auto* table = window->findChild<QTableWidget*>("Lister2");

    window->loadFolder(m_short, true);
    const DiplayThumbnailThread* walk = window->thumbnailThread();
    QSignalSpy listRows(walk, &DiplayThumbnailThread::refreshLister1);
    QSignalSpy tableRows(walk, &DiplayThumbnailThread::addLabel);
    QTRY_VERIFY(walk->isWalkOver());

    // Every row has the bright picture of the new folder, none the dark one of the old.
    const QRgb bright = QImage(QDir(m_short).filePath("IR_B0.bmp")).pixel(0, 0);
    QVERIFY(bright != QImage(m_dir.filePath("dark.bmp")).pixel(0, 0));
    QCOMPARE(list->count(), 3);
    QCOMPARE(table->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QVERIFY(hasPicture(list, row));
        const QImage icon = list->item(row)->icon().pixmap(144, 192).toImage();
        QCOMPARE(icon.size(), QSize(144, 108));
        QCOMPARE(icon.pixel(70, 50), bright);
        auto* label = qobject_cast<QLabel*>(table->cellWidget(row, 0));
        QVERIFY(label);
        QCOMPARE(label->pixmap(Qt::ReturnByValue).toImage().pixel(15, 10), bright);
    }
    // The new walk served exactly the new rows, in order.
    QCOMPARE(listRows.size(), 3);
    QCOMPARE(tableRows.size(), 3);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(listRows.at(row).at(0).toInt(), row);
        QCOMPARE(tableRows.at(row).at(0).toInt(), row);
    }
    // Nothing of the old walk comes in late.
    QTest::qWait(100);
    QCOMPARE(list->count(), 3);
    QCOMPARE(listRows.size(), 3);
}

void tst_Thumbnails::closeAndDriveChangeStopTheWalk()
{
    {
        RealLib lib;
        std::unique_ptr<Widget> window;
        QVERIFY(openLongFolder(&lib, &window));
        QPointer<const DiplayThumbnailThread> old = window->thumbnailThread();
        QVERIFY(window->close());
        QVERIFY(old.isNull());
        QVERIFY(!window->thumbnailThread());
        QVERIFY(QFileInfo::exists(lib.optionsPath()));
    }
    {
        // A new scan of the drives drops an open drive's content, walk included.
        RealLib lib;
        std::unique_ptr<Widget> window;
        QVERIFY(openLongFolder(&lib, &window));
        QCOMPARE(window->dirMode(), 0);
        QPointer<const DiplayThumbnailThread> old = window->thumbnailThread();
        auto* uDisk = lib.part<IUDisk>(QStringLiteral("udisk.so"), IUDisk_iid);
        QVERIFY(uDisk);
        uDisk->refreshDisks();
        QVERIFY(old.isNull());
        QVERIFY(!window->thumbnailThread());
        QCOMPARE(window->findChild<QListWidget*>("Lister")->count(), 0);
    }
    QVERIFY(!s_messages.contains(QStringLiteral("Failed to close m_diplayThumbnailThread")));
}

void tst_Thumbnails::picturesFollowWhatIsShown()
{
    RealLib lib;
    std::unique_ptr<Widget> window;
    QVERIFY(openLongFolder(&lib, &window));
    auto* list = window->findChild<QListWidget*>("Lister");
    auto* table = window->findChild<QTableWidget*>("Lister2");
    const DiplayThumbnailThread* walk = window->thumbnailThread();
    const int capacity = walk->capacity();
    QVERIFY(capacity < list->count());
    const auto pictured = [](auto count, auto has) {
        int n = 0;
        for (int row = 0; row < count; ++row)
            n += has(row) ? 1 : 0;
        return n;
    };
    const auto listPictures
        = [&] { return pictured(list->count(), [&](int r) { return hasPicture(list, r); }); };
    const auto tableLabels = [&] {
        return pictured(
            table->rowCount(), [&](int r) { return table->cellWidget(r, 0) != nullptr; });
    };

    // The walk stops at its capacity: the rows from the top, no further.
    QTRY_VERIFY_WITH_TIMEOUT(walk->isIdle(), 60000);
    QVERIFY(!walk->isWalkOver());
    QCOMPARE(listPictures(), capacity);
    QCOMPARE(tableLabels(), capacity);
    QVERIFY(hasPicture(list, 0));
    QVERIFY(!hasPicture(list, list->count() - 1));

    // The last rows, scrolled into view, take the pictures of the rows shown least recently:
    // those made ahead and never on screen go first; the first rows, on screen until the
    // scroll, keep theirs.
    const QIcon placeholder = list->item(list->count() - 1)->icon();
    int firstUnseen = 0;
    while (firstUnseen < list->count()
        && list->visualItemRect(list->item(firstUnseen)).intersects(list->viewport()->rect()))
        ++firstUnseen;
    QVERIFY(firstUnseen > 0 && firstUnseen < 100);
    // (The list lays its rows out in batches: its end moves until all are laid out.)
    const int last = list->count() - 1;
    QTRY_VERIFY_WITH_TIMEOUT((list->scrollToBottom(), hasPicture(list, last)), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(walk->isIdle(), 20000);
    QVERIFY(listPictures() <= capacity);
    QVERIFY(hasPicture(list, 0));
    QVERIFY(!hasPicture(list, firstUnseen));
    QCOMPARE(list->item(firstUnseen)->icon().cacheKey(), placeholder.cacheKey());
    QVERIFY(tableLabels() <= capacity);
}

void tst_Thumbnails::sortDuringTheWalk()
{
    RealLib lib;
    QVERIFY(lib.isValid());
    std::unique_ptr<Widget> window = lib.makeWindow();
    QVERIFY(window->isBound());
    window->show();
    window->loadFolder(m_mixed, true);
    auto* list = window->findChild<QListWidget*>("Lister");
    auto* table = window->findChild<QTableWidget*>("Lister2");
    const DiplayThumbnailThread* walk = window->thumbnailThread();
    QCOMPARE(list->count(), 1500);
    QVERIFY(walk->capacity() >= list->count());

    // Sorted by name from Z while the first pictures arrive: most rows move.
    QVERIFY(QTest::qWaitFor([&] { return hasPicture(list, 0); }));
    QVERIFY(!walk->isWalkOver());
    table->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    QVERIFY(!walk->isWalkOver());
    QCOMPARE(list->item(0)->text(), QStringLiteral("IR_1499.bmp"));
    QTRY_VERIFY_WITH_TIMEOUT(walk->isWalkOver(), 60000);

    // Every row shows the picture of its own file, in both listers, in the same order.
    const auto centre = [](const QPixmap& pixmap) {
        const QImage image = pixmap.toImage();
        return image.isNull() ? QRgb(0) : image.pixel(image.width() / 2, image.height() / 2);
    };
    QHash<QString, QRgb> colourOf;
    for (int level = 0; level < 6; ++level) {
        const QImage own = DiplayThumbnailThread::readPicture(
            m_dir.filePath(QStringLiteral("level%1.bmp").arg(level)));
        QVERIFY(!own.isNull());
        colourOf.insert(QString::number(level), own.pixel(own.width() / 2, own.height() / 2));
    }
    QCOMPARE(QSet<QRgb>(colourOf.cbegin(), colourOf.cend()).size(), 6);
    QCOMPARE(table->rowCount(), list->count());
    for (int row = 0; row < list->count(); ++row) {
        IImageFile* file = ListerRole::imageFileOf(list->item(row)->data(ListerRole::ImageFile));
        QVERIFY(file);
        QCOMPARE(ListerRole::imageFileOf(table->item(row, 1)->data(ListerRole::ImageFile)), file);
        const int number = file->fileInfo().fileName().mid(3, 4).toInt();
        QCOMPARE(number, 1499 - row);
        const QRgb expected = colourOf.value(QString::number(number % 6));
        QVERIFY2(hasPicture(list, row), qPrintable(QString::number(row)));
        QCOMPARE(
            centre(list->item(row)->icon().pixmap(DiplayThumbnailThread::thumbnailSize)), expected);
        auto* label = qobject_cast<QLabel*>(table->cellWidget(row, 0));
        QVERIFY2(label, qPrintable(QString::number(row)));
        QCOMPARE(centre(label->pixmap(Qt::ReturnByValue)), expected);
    }
}

void tst_Thumbnails::sortKeptInTheOptions()
{
    RealLib lib;
    QVERIFY(lib.isValid());
    QFile options(lib.optionsPath());
    QVERIFY(options.open(QIODevice::WriteOnly));
    options.write("<options><DetailSort>name descending</DetailSort>"
                  "<ReopenLastDir>false</ReopenLastDir></options>");
    options.close();
    std::unique_ptr<Widget> window = lib.makeWindow();
    QVERIFY(window->isBound());
    window->show();
    window->loadFolder(m_short, true);
    auto* list = window->findChild<QListWidget*>("Lister");
    auto* table = window->findChild<QTableWidget*>("Lister2");
    const QStringList descending = { "IR_B2.bmp", "IR_B1.bmp", "IR_B0.bmp" };
    QStringList listNames;
    QStringList tableNames;
    for (int row = 0; row < list->count(); ++row) {
        listNames << list->item(row)->text();
        tableNames << table->item(row, 1)->text();
    }
    QCOMPARE(tableNames, descending);
    QCOMPARE(listNames, descending);

    // Another sort chosen is what the next start finds.
    table->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    QVERIFY(window->close());
    QVERIFY(options.open(QIODevice::ReadOnly));
    QVERIFY(options.readAll().contains("<DetailSort>size ascending</DetailSort>"));
}

void tst_Thumbnails::fifoInAShotsPlaceIsRefused()
{
    // A watchdog, not a time limit: a program that blocks in open() never comes back, and the
    // test would hang instead of failing.
    std::atomic<bool> done { false };
    std::thread watchdog([&done] {
        for (int tenth = 0; tenth < 1200 && !done; ++tenth)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            std::fprintf(stderr, "FIFO test: the program hangs on a FIFO\n");
            std::abort();
        }
    });
    const auto stopWatchdog = qScopeGuard([&] {
        done = true;
        watchdog.join();
    });

    // Half the shots lead to one file that turns into a FIFO in a single rename right after
    // the scan, before the walk can have reached them: they are older, so they are listed last.
    QTemporaryDir dir;
    const QString doomed = dir.filePath(QStringLiteral("doomed.bmp"));
    const QString kept = dir.filePath(QStringLiteral("kept.bmp"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("dark.bmp")), doomed));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("card"))));
    for (int n = 0; n < 300; ++n) {
        if (n == 150) {
            QTest::qWait(20); // newer birth times for the kept half
            QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("dark.bmp")), kept));
        }
        QVERIFY(QFile::link(n < 150 ? doomed : kept,
            dir.filePath(QStringLiteral("card/IR_%1.bmp").arg(n, 4, 10, QChar('0')))));
    }
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);

    RealLib lib;
    QVERIFY(lib.isValid());
    std::unique_ptr<Widget> window = lib.makeWindow();
    window->show();
    window->loadFolder(dir.filePath(QStringLiteral("card")), true);
    QVERIFY(
        ::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(doomed).constData()) == 0);
    auto* list = window->findChild<QListWidget*>("Lister");
    QCOMPARE(list->count(), 300);

    QVector<int> fifoRows;
    for (int row = 0; row < list->count(); ++row) {
        IImageFile* file = ListerRole::imageFileOf(list->item(row)->data(ListerRole::ImageFile));
        if (file->fileInfo().symLinkTarget() == doomed)
            fifoRows.append(row);
    }
    QCOMPARE(fifoRows.size(), 150);
    QCOMPARE(fifoRows.first(), 150); // the walk starts at the top, far from them

    // The walk refuses them and ends; the other rows have their pictures.
    QTRY_VERIFY_WITH_TIMEOUT(window->thumbnailThread()->isWalkOver(), 60000);
    QVERIFY(hasPicture(list, 0));
    for (int row : fifoRows)
        QVERIFY2(!hasPicture(list, row), qPrintable(QString::number(row)));

    // Opening one refuses it: the viewer stays empty, and the window answers.
    list->scrollToItem(list->item(200));
    QTest::mouseDClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(200)).center());
    QVERIFY(!window->currentFile());
    QVERIFY(window->close());
}

QTEST_MAIN(tst_Thumbnails)
#include "tst_thumbnails.moc"
