/*
 * Fills the thumbnail list and the detail table from a shot store plug-in and checks their rows,
 * selection, sorting and label lifetimes. Each item carries its file's address and a mark for a
 * loaded picture, and the table's name items also carry the address of a label; the tests read
 * these roles back to follow a file from row to row. The store is loaded once and shared, so a
 * test that points it at another folder has to put it back on m_dir for the next one. Where the
 * two listers work together, they are joined either by signal connections made in the test or by a
 * ListOrder that gives the list the table's order.
 */
#include "detailtable.h"
#include "listorder.h"
#include "shotwriter.h"
#include "thumbnaillist.h"

#include "iimagelister.h"
#include "ishotstore.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPluginLoader>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The listers fill from the real shot store over shots written into a temporary folder, the way
// the program hands them a collection.
class tst_Listers : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before the other slots and runs none of them if it fails, so they can use
    // m_store without checking it.
    void initTestCase();

    void pluginAnswersBothContracts();
    void fillFollowsTheCollection();
    void fillDecodesNothing();
    void sizeText_data();
    void sizeText();
    void emptyCollectionEmptiesBoth();
    void refillFreesEveryLabel();
    void destroyingTheTableFreesItsLabels();
    void selectImageFile_data();
    void selectImageFile();
    void listersFollowEachOtherOnce();
    void gridHoldsWholeThumbnails();
    void sortByAColumn_data();
    void sortByAColumn();
    void sortKeptForEveryFill();

private:
    // Four shots whose names, dates and sizes each give another order.
    bool writeSortableShots();
    // Both overloads read the rows from top to bottom, so they give the order shown, not the
    // store's.
    static QStringList names(const ThumbnailList& list);
    static QStringList names(const DetailTable& table);
    static void clickHeader(DetailTable& table, int column);

    // Items hold the file's address as a number; this gives the same form, so that the two can be
    // compared.
    static quintptr key(IImageFile* file) { return reinterpret_cast<quintptr>(file); }
    // Returns the folder's path, or a null string as soon as one shot can't be written or dated.
    QString writeShots(QTemporaryDir& dir, int count);

    QTemporaryDir m_dir;
    QTemporaryDir m_sortable;
    // Owned by the plug-in, not by this class.
    IShotStore* m_store = nullptr;
};

void tst_Listers::initTestCase()
{
    // Sizes and dates are shown in the default locale, so it is fixed before any text is compared.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());

    QPluginLoader loader(QCoreApplication::applicationDirPath() + "/Lib/shotstore.so");
    QObject* instance = loader.instance();
    QVERIFY2(instance, qPrintable(loader.errorString()));
    // The loader goes out of scope at the end of this method, but that doesn't unload the library,
    // so the pointer stays good for the later tests.
    m_store = qobject_cast<IShotStore*>(instance);
    QVERIFY(m_store);
    QVERIFY(m_store->setFolder(writeShots(m_dir, 5), true));
    QCOMPARE(m_store->files().size(), 5);
    QVERIFY(m_sortable.isValid());
    QVERIFY(writeSortableShots());
}

QString tst_Listers::writeShots(QTemporaryDir& dir, int count)
{
    // Shots are 61 seconds apart, from 9:30:00 to 9:34:04 for five of them. Each falls in another
    // minute, so their dates differ even in the short format, which shows no seconds.
    const QDateTime first(QDate(2023, 6, 1), QTime(9, 30, 0));
    for (int i = 0; i < count; ++i) {
        ShotSpec spec
            = ShotWriter::makeSpec(320, 240, [i](int x, int y) { return quint8(x + y + i); });
        // Odd shots take the long variant, so both file layouts are among the rows.
        spec.longVariant = i % 2;
        const QString path = dir.filePath(QString("IR_%1.bmp").arg(i, 4, 10, QChar('0')));
        // The time is set after the write, since writing would move it to now. The number is
        // padded to four digits: shot 3 is IR_0003.bmp.
        if (!ShotWriter::write(path, spec) || !ShotWriter::setFileTime(path, first.addSecs(i * 61)))
            return QString();
    }
    return dir.path();
}

void tst_Listers::pluginAnswersBothContracts()
{
    QPluginLoader loader(QCoreApplication::applicationDirPath() + "/Lib/listers.so");
    QObject* root = loader.instance();
    QVERIFY2(root, qPrintable(loader.errorString()));

    // qt_metacast returns a plain void pointer that already points to the interface asked for, so
    // the cast is right only when the type matches the iid.
    auto* lister = static_cast<IImageLister*>(root->qt_metacast(IImageLister_iid));
    auto* lister2 = static_cast<IImageLister2*>(root->qt_metacast(IImageLister2_iid));
    QVERIFY(lister);
    QVERIFY(lister2);
    // An interface it doesn't supply has to give null, not the root object.
    QVERIFY(!root->qt_metacast("com.qv.IDirViewer"));

    auto* list = qobject_cast<QListWidget*>(lister->object());
    auto* table = qobject_cast<QTableWidget*>(lister2->object());
    QVERIFY(list);
    QVERIFY(table);
    // Asking again has to return the same widget, since the caller keeps its connections to it.
    QCOMPARE(lister->object(), list);
    QCOMPARE(lister2->object(), table);

    // The program's connections by signature find their signals.
    QVERIFY(QObject::connect(list, SIGNAL(currentRowChanged(int)), list, SLOT(update())));
    // The table's row signal comes from its selection model, not from the widget. A string-based
    // connect is matched at run time and returns false if the signature isn't found, and that
    // result is all that is checked here.
    QVERIFY(QObject::connect(table->selectionModel(),
        SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), table, SLOT(update())));

    lister->setCollection(m_store);
    lister2->setCollection(m_store);
    QCOMPARE(list->count(), 5);
    QCOMPARE(table->rowCount(), 5);
    lister2->selectImageFile(m_store->file(3));
    QCOMPARE(table->currentRow(), 3);
    // The widgets belong to the plug-in and outlast this test, so their rows, which hold addresses
    // of the store's files, are cleared.
    lister->setCollection(nullptr);
    lister2->setCollection(nullptr);
    QCOMPARE(list->count(), 0);
}

void tst_Listers::fillFollowsTheCollection()
{
    ThumbnailList list;
    DetailTable table;
    list.setCollection(m_store);
    table.setCollection(m_store);

    const QList<IImageFile*> files = m_store->files();
    QCOMPARE(list.count(), files.size());
    QCOMPARE(table.rowCount(), files.size());
    // Collects the labels to show at the end that no two rows share one.
    QSet<QLabel*> labels;
    for (int row = 0; row < files.size(); ++row) {
        const QFileInfo info = files.at(row)->fileInfo();

        QListWidgetItem* thumb = list.item(row);
        QCOMPARE(thumb->text(), info.fileName());
        QCOMPARE(thumb->data(ListerRole::ImageFile).value<quintptr>(), key(files.at(row)));
        // The item has an icon before its picture is loaded, so only this mark tells whether the
        // real one is there.
        QVERIFY(!thumb->data(ListerRole::HasPicture).toBool());
        QVERIFY(!thumb->icon().isNull());

        QTableWidgetItem* name = table.item(row, DetailTable::NameColumn);
        QCOMPARE(name->text(), info.fileName());
        QCOMPARE(name->data(ListerRole::ImageFile).value<quintptr>(), key(files.at(row)));
        QVERIFY(!name->data(ListerRole::HasPicture).toBool());
        auto* label = reinterpret_cast<QLabel*>(name->data(ListerRole::Label).value<quintptr>());
        QVERIFY(label);
        // Until it is put into a cell the label has no parent, so no widget would delete it; the
        // table has to do so itself.
        QVERIFY(!label->parent());
        // Two reads have to give the same address: reading the role must not make a new label.
        QCOMPARE(name->data(ListerRole::Label), name->data(ListerRole::Label));
        QVERIFY(!table.cellWidget(row, DetailTable::PictureColumn));
        labels.insert(label);

        // The date is the shot's time the collection sorts by: the shots were given
        // modification times in 2023, before their birth, as a copy that keeps the camera's
        // times has.
        const QDateTime created = info.lastModified();
        QCOMPARE(table.item(row, DetailTable::DateColumn)->text(),
            QLocale().toString(created, QLocale::ShortFormat));
        // One text fits every row, because the short and the long variant, 230995 and 231013 bytes
        // in sizeText_data, both round to 225.6.
        QCOMPARE(table.item(row, DetailTable::SizeColumn)->text(), QString("225.6 KB"));
    }
    // A label used twice would make the set smaller than the number of files.
    QCOMPARE(labels.size(), files.size());
}

void tst_Listers::fillDecodesNothing()
{
    QTemporaryDir dir;
    IShotStore* store = m_store;
    // A folder of its own gives files that no other test has touched, so data found in them could
    // only come from the two fills.
    QVERIFY(store->setFolder(writeShots(dir, 2), true));
    ThumbnailList list;
    DetailTable table;
    list.setCollection(store);
    table.setCollection(store);
    for (IImageFile* file : store->files()) {
        // A width of 0 and no file bytes mean that the shot was neither read nor decoded.
        QCOMPARE(file->data()->width, 0);
        QVERIFY(file->data()->fileBytes.isEmpty());
    }
    // Puts the shared store back before dir goes out of scope and deletes the shots.
    QVERIFY(m_store->setFolder(m_dir.path(), true));
}

void tst_Listers::sizeText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // The unit is 1024 bytes: 230995 / 1024 is 225.58, shown as 225.6.
    QTest::newRow("short shot") << en << qint64(230995) << "225.6 KB";
    QTest::newRow("long shot, German comma") << de << qint64(231013) << "225,6 KB";
    // 900 / 1024 is 0.88, so a file below one unit still shows a digit other than zero.
    QTest::newRow("small file") << en << qint64(900) << "0.9 KB";
    // 5347738 / 1024 is 5222.4: the unit stays KB above a megabyte, and the thousands are grouped.
    QTest::newRow("large file, grouped") << en << qint64(5 * 1024 * 1024 + 104858) << "5,222.4 KB";
}

void tst_Listers::sizeText()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    // A default-made QLocale is a copy of the current default, kept here to be put back.
    const QLocale saved;
    QLocale::setDefault(locale);
    const QString shown = DetailTable::sizeText(bytes);
    // Restored before the comparison, because a failed QCOMPARE returns at once and would leave
    // the locale changed for the later tests.
    QLocale::setDefault(saved);
    QCOMPARE(shown, text);
}

void tst_Listers::emptyCollectionEmptiesBoth()
{
    ThumbnailList list;
    DetailTable table;
    list.setCollection(m_store);
    table.setCollection(m_store);

    // A collection without files and a null collection are separate cases; this is the first.
    QTemporaryDir empty;
    QVERIFY(m_store->setFolder(empty.path(), true));
    list.setCollection(m_store);
    table.setCollection(m_store);
    QCOMPARE(list.count(), 0);
    QCOMPARE(table.rowCount(), 0);
    // Emptying removes the rows but keeps the columns.
    QCOMPARE(table.columnCount(), int(DetailTable::ColumnCount));

    // Puts the shared store back, and gives the list rows again for the null collection to remove.
    QVERIFY(m_store->setFolder(m_dir.path(), true));
    list.setCollection(m_store);
    list.setCollection(nullptr);
    table.setCollection(nullptr);
    QCOMPARE(list.count(), 0);
    QCOMPARE(table.rowCount(), 0);
}

void tst_Listers::refillFreesEveryLabel()
{
    DetailTable table;
    table.setCollection(m_store);
    // Reads the address from the item at each call, so after a refill it gives the new label, not
    // the old one.
    auto labelOf = [&table](int row) {
        return reinterpret_cast<QLabel*>(
            table.item(row, DetailTable::NameColumn)->data(ListerRole::Label).value<quintptr>());
    };
    // Row 0 got its picture the way the program gives it; row 1 never did.
    QPointer<QLabel> shown = labelOf(0);
    // A QPointer turns null when its object is destroyed, which makes it possible to test for a
    // label that may be gone.
    QPointer<QLabel> unused = labelOf(1);
    table.resize(400, 300);
    table.show();
    // From here the table owns this label as a cell widget, while the label of row 1 still has no
    // parent. The two are freed in different ways, so both are followed.
    table.setCellWidget(0, DetailTable::PictureColumn, shown);
    table.item(0, DetailTable::NameColumn)->setData(ListerRole::HasPicture, true);
    QCOMPARE(table.cellWidget(0, DetailTable::PictureColumn), shown.data());
    // Laid out, the label fills its cell.
    const QModelIndex cell = table.model()->index(0, DetailTable::PictureColumn);
    // The layout is done by the event loop, so the comparison is tried again until it holds or
    // times out.
    QTRY_COMPARE(shown->geometry(), table.visualRect(cell));
    QVERIFY(shown->isVisible());

    // Both go with the fill at once, not on a later round of the event loop.
    table.setCollection(m_store);
    // No events are handled between the fill and this check, so a label left to deleteLater would
    // still be alive here.
    QVERIFY(unused.isNull());
    QVERIFY(shown.isNull());

    // The new fill brings fresh labels and unmarked items.
    QVERIFY(!table.cellWidget(0, DetailTable::PictureColumn));
    // No parent means that the new label hasn't been put into a cell, although the row had a
    // picture before the fill.
    QVERIFY(!labelOf(0)->parent());
    QVERIFY(!table.item(0, DetailTable::NameColumn)->data(ListerRole::HasPicture).toBool());
}

void tst_Listers::destroyingTheTableFreesItsLabels()
{
    QPointer<QLabel> shown;
    QPointer<QLabel> unused;
    {
        // The inner block ends the table's life while the two pointers live on to be checked.
        DetailTable table;
        table.setCollection(m_store);
        shown = reinterpret_cast<QLabel*>(
            table.item(2, DetailTable::NameColumn)->data(ListerRole::Label).value<quintptr>());
        unused = reinterpret_cast<QLabel*>(
            table.item(3, DetailTable::NameColumn)->data(ListerRole::Label).value<quintptr>());
        table.setCellWidget(2, DetailTable::PictureColumn, shown);
    }
    // Runs the deletions that are still waiting. The table's end may leave a label to deleteLater,
    // which a refill may not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown.isNull());
    QVERIFY(unused.isNull());
}

void tst_Listers::selectImageFile_data()
{
    QTest::addColumn<int>("startRow"); // -1: nothing current
    QTest::addColumn<int>("fileIndex"); // -1: a null file
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<int>("rowChanges");
    QTest::newRow("another file becomes current") << 0 << 3 << 3 << 1;
    QTest::newRow("first selection") << -1 << 2 << 2 << 1;
    // The zero matters to listers that select in each other: a signal for a row that is already
    // current would send the selection back and forth.
    QTest::newRow("already current: no row change") << 4 << 4 << 4 << 0;
    QTest::newRow("null file changes nothing") << 1 << -1 << 1 << 0;
}

void tst_Listers::selectImageFile()
{
    QFETCH(int, startRow);
    QFETCH(int, fileIndex);
    QFETCH(int, expectedRow);
    QFETCH(int, rowChanges);
    IImageFile* file = fileIndex < 0 ? nullptr : m_store->file(fileIndex);

    ThumbnailList list;
    list.setCollection(m_store);
    // With -1 this step is left out, so the call starts from the state a fill leaves.
    if (startRow >= 0)
        list.setCurrentRow(startRow);
    // The spy is made after the start row is set, so it counts only what selectImageFile causes.
    QSignalSpy listSpy(&list, &QListWidget::currentRowChanged);
    list.selectImageFile(file);
    QCOMPARE(listSpy.count(), rowChanges);
    QCOMPARE(list.currentRow(), expectedRow);

    DetailTable table;
    table.setCollection(m_store);
    // Starts in another column than the names, since the outcome must depend on the row alone.
    if (startRow >= 0)
        table.setCurrentCell(startRow, DetailTable::DateColumn);
    QSignalSpy tableSpy(table.selectionModel(), &QItemSelectionModel::currentRowChanged);
    table.selectImageFile(file);
    QCOMPARE(tableSpy.count(), rowChanges);
    QCOMPARE(table.currentRow(), expectedRow);
    // The whole row has to be selected, not just one cell of it.
    if (expectedRow >= 0)
        QVERIFY(table.selectionModel()->isRowSelected(expectedRow, QModelIndex()));
}

void tst_Listers::listersFollowEachOtherOnce()
{
    ThumbnailList list;
    DetailTable table;
    list.setCollection(m_store);
    table.setCollection(m_store);

    // The program's wiring: a new current row in one lister selects the same file in the other.
    auto fileOfListRow = [&list](int row) {
        return ListerRole::imageFileOf(list.item(row)->data(ListerRole::ImageFile));
    };
    auto fileOfTableRow = [&table](int row) {
        return ListerRole::imageFileOf(
            table.item(row, DetailTable::NameColumn)->data(ListerRole::ImageFile));
    };
    // The row is -1 when nothing is current, and there is no item to read then.
    connect(&list, &QListWidget::currentRowChanged, &table, [&](int row) {
        if (row >= 0)
            table.selectImageFile(fileOfListRow(row));
    });
    connect(table.selectionModel(), &QItemSelectionModel::currentRowChanged, &list,
        [&](const QModelIndex& current) {
            if (current.isValid())
                list.selectImageFile(fileOfTableRow(current.row()));
        });
    // The spies count every row change from here on, including those one lister causes in the
    // other.
    QSignalSpy listSpy(&list, &QListWidget::currentRowChanged);
    QSignalSpy tableSpy(table.selectionModel(), &QItemSelectionModel::currentRowChanged);

    // Row 2 in the list selects row 2 in the table, whose signal asks the list for the file it
    // already has. That changes nothing, so the round ends with one signal from each.
    list.setCurrentRow(2);
    QCOMPARE(listSpy.count(), 1);
    QCOMPARE(tableSpy.count(), 1);
    QCOMPARE(table.currentRow(), 2);

    // The same round started from the table brings both counts to 2.
    table.setCurrentCell(4, DetailTable::SizeColumn);
    QCOMPARE(listSpy.count(), 2);
    QCOMPARE(tableSpy.count(), 2);
    QCOMPARE(list.currentRow(), 4);
}

void tst_Listers::gridHoldsWholeThumbnails()
{
    ThumbnailList list;
    list.resize(800, 600);
    list.setCollection(m_store);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // A portrait thumbnail of the largest size, as the program makes them.
    QPixmap portrait(ThumbnailList::pictureWidth, ThumbnailList::pictureHeight);
    portrait.fill(Qt::darkRed);
    list.item(1)->setIcon(QIcon(portrait));
    // A valid rectangle for the last item shows that the list has laid out its rows; before that
    // the positions below mean nothing.
    QTRY_VERIFY(list.visualItemRect(list.item(4)).isValid());

    const QRect first = list.visualItemRect(list.item(0));
    const QRect second = list.visualItemRect(list.item(1));
    QVERIFY(first.width() >= ThumbnailList::pictureWidth);
    // The cell needs room for the full picture and one line of text below it.
    QVERIFY(first.height() >= ThumbnailList::pictureHeight + list.fontMetrics().height());
    // Item 1 has a full-size picture and item 0 still its first icon; equal sizes show that
    // loading a picture doesn't move the grid.
    QCOMPARE(second.size(), first.size());
    QCOMPARE(second.top(), first.top());
    QVERIFY(!first.intersects(second));

    // The picture is drawn whole, the name under it.
    const QImage shot = list.viewport()->grab().toImage();
    // The name takes only the bottom of the cell, so its centre lies within the picture.
    const QPoint inPicture = second.topLeft() + QPoint(second.width() / 2, second.height() / 2);
    QCOMPARE(shot.pixelColor(inPicture), QColor(Qt::darkRed));
}

QTEST_MAIN(tst_Listers)
bool tst_Listers::writeSortableShots()
{
    // Written (so made) in this order: the newest is ir_3, the oldest IR_2. Natural name order
    // is IR_1, IR_2, ir_3, IR_10; plain text order would put IR_10 second.
    const QStringList order = { "IR_2.bmp", "IR_10.bmp", "IR_1.bmp", "ir_3.bmp" };
    // These two take the long variant, the larger file. Two large and two small files give the
    // size sort ties to settle.
    const QSet<QString> large = { "IR_10.bmp", "IR_1.bmp" };
    const QDateTime first(QDate(2023, 6, 1), QTime(9, 30, 0));
    for (int i = 0; i < order.size(); ++i) {
        ShotSpec spec
            = ShotWriter::makeSpec(320, 240, [i](int x, int y) { return quint8(x * y + i); });
        spec.longVariant = large.contains(order.at(i));
        const QString path = m_sortable.filePath(order.at(i));
        // Modification times rise by a minute in the order of writing, so IR_2 gets 9:30 and ir_3
        // gets 9:33.
        if (!ShotWriter::write(path, spec) || !ShotWriter::setFileTime(path, first.addSecs(i * 60)))
            return false;
        // Creation times a clock tick apart at least.
        QTest::qWait(5);
    }
    return true;
}

QStringList tst_Listers::names(const ThumbnailList& list)
{
    QStringList result;
    for (int row = 0; row < list.count(); ++row)
        result << list.item(row)->text();
    return result;
}

QStringList tst_Listers::names(const DetailTable& table)
{
    QStringList result;
    for (int row = 0; row < table.rowCount(); ++row)
        result << table.item(row, DetailTable::NameColumn)->text();
    return result;
}

void tst_Listers::clickHeader(DetailTable& table, int column)
{
    QHeaderView* header = table.horizontalHeader();
    // The middle of the section is clicked, away from the edges, where a press would start a
    // resize. The section's position takes sideways scrolling into account.
    const QPoint inside(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
        header->height() / 2);
    // The click goes to the viewport, the child widget in which the header takes its mouse events.
    // The table has to be shown first, so that the sections are laid out.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
}

void tst_Listers::sortByAColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("order"); // empty: the collection's own

    const int name = DetailTable::NameColumn;
    const int date = DetailTable::DateColumn;
    const int size = DetailTable::SizeColumn;
    // Runs of digits compare as numbers and case is ignored: 3 comes before 10, and ir_3 stands
    // among the IR names.
    QTest::newRow("name, from A") << name << 1
                                  << QStringList { "IR_1.bmp", "IR_2.bmp", "ir_3.bmp",
                                         "IR_10.bmp" };
    QTest::newRow("name, from Z") << name << 2
                                  << QStringList { "IR_10.bmp", "ir_3.bmp", "IR_2.bmp",
                                         "IR_1.bmp" };
    // The first click on the date starts from the newest, unlike the name, which starts from A.
    QTest::newRow("date, newest first")
        << date << 1 << QStringList { "ir_3.bmp", "IR_1.bmp", "IR_10.bmp", "IR_2.bmp" };
    QTest::newRow("date, oldest first")
        << date << 2 << QStringList { "IR_2.bmp", "IR_10.bmp", "IR_1.bmp", "ir_3.bmp" };
    // Equal sizes keep the order they had.
    QTest::newRow("size, largest first")
        << size << 1 << QStringList { "IR_1.bmp", "IR_10.bmp", "ir_3.bmp", "IR_2.bmp" };
    // The collection's order is ir_3, IR_1, IR_10, IR_2. Both directions keep ir_3 before IR_2 and
    // IR_1 before IR_10, while reading the first result backwards would swap each pair.
    QTest::newRow("size, smallest first")
        << size << 2 << QStringList { "ir_3.bmp", "IR_2.bmp", "IR_1.bmp", "IR_10.bmp" };
    QTest::newRow("the picture column sorts nothing")
        << int(DetailTable::PictureColumn) << 1 << QStringList();
}

void tst_Listers::sortByAColumn()
{
    QFETCH(int, column);
    QFETCH(int, clicks);
    QFETCH(QStringList, order);
    // Puts the store back even when a check returns early. Being declared first, it runs last,
    // when the listers that hold this folder's files are already gone.
    const auto back = qScopeGuard([this] { m_store->setFolder(m_dir.path(), true); });
    QVERIFY(m_store->setFolder(m_sortable.path(), true));
    ThumbnailList list;
    DetailTable table;
    // Made before the fills, so that it is there for every order the table takes, and declared
    // after both listers, so that it is destroyed before them.
    ListOrder follower(&list, &table);
    list.setCollection(m_store);
    table.setCollection(m_store);
    const QStringList collection = names(table);
    // The collection's order, newest first, until the user sorts.
    QCOMPARE(collection, QStringList({ "ir_3.bmp", "IR_1.bmp", "IR_10.bmp", "IR_2.bmp" }));
    QCOMPARE(names(list), collection);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // One file's rows have their pictures; the marks move with them.
    IImageFile* pictured = m_store->files().at(1);
    // The file at index 1 is IR_1. Sorting by name from A moves it to row 0 and from Z to row 3,
    // and its mark has to go along in both listers.
    list.itemOf(pictured)->setData(ListerRole::HasPicture, true);
    table.item(table.rowOf(pictured), DetailTable::NameColumn)
        ->setData(ListerRole::HasPicture, true);

    // The second click on the same header turns the order round.
    for (int click = 0; click < clicks; ++click)
        clickHeader(table, column);
    const QStringList expected = order.isEmpty() ? collection : order;
    QCOMPARE(names(table), expected);
    QCOMPARE(names(list), expected);
    // A click on the picture column must leave the table unsorted, which is reported as -1.
    QCOMPARE(table.sortColumn(), order.isEmpty() ? -1 : column);
    // Both still find each file's row.
    const QList<IImageFile*> files = m_store->files();
    for (IImageFile* file : files) {
        // The names differ from each other, so the position in the expected order is the row each
        // lister has to find for the file.
        const int row = expected.indexOf(file->fileInfo().fileName());
        QCOMPARE(table.rowOf(file), row);
        QCOMPARE(list.itemOf(file), list.item(row));
        // Exactly one row may carry the mark; one left at its old row would show up on another
        // file.
        const bool marked = file == pictured;
        QCOMPARE(list.item(row)->data(ListerRole::HasPicture).toBool(), marked);
        QCOMPARE(table.item(row, DetailTable::NameColumn)->data(ListerRole::HasPicture).toBool(),
            marked);
    }
}

void tst_Listers::sortKeptForEveryFill()
{
    const auto back = qScopeGuard([this] { m_store->setFolder(m_dir.path(), true); });
    QVERIFY(m_store->setFolder(m_sortable.path(), true));
    ThumbnailList list;
    DetailTable table;
    ListOrder follower(&list, &table);
    table.setCollection(m_store);
    list.setCollection(m_store);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The only click in this test: every later order has to come from the sort the table
    // remembers.
    clickHeader(table, DetailTable::NameColumn);
    const QStringList byName = { "IR_1.bmp", "IR_2.bmp", "ir_3.bmp", "IR_10.bmp" };

    // The window fills either lister first; the list ends in the table's order either way.
    for (bool tableFirst : { true, false }) {
        // Both are emptied first, so the sort has to outlast a table without rows.
        list.setCollection(nullptr);
        table.setCollection(nullptr);
        if (tableFirst) {
            table.setCollection(m_store);
            list.setCollection(m_store);
            // The list was filled after the table, so the order is passed on to it here by hand.
            // In the other branch the table is filled last, and that alone has to be enough.
            follower.follow();
        } else {
            list.setCollection(m_store);
            table.setCollection(m_store);
        }
        QCOMPARE(names(table), byName);
        QCOMPARE(names(list), byName);
    }
    // The header has to go on showing the column it sorts by after the table was emptied and
    // filled again.
    QCOMPARE(table.horizontalHeader()->sortIndicatorSection(), int(DetailTable::NameColumn));
}

#include "tst_listers.moc"
