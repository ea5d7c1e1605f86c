/*
 * Tests the model behind a table of measured shapes: how rows are named, formatted, translated,
 * updated and removed, and how a column of differences appears while one shape is the reference.
 * ShapeOwner makes the shapes and their statistics records and keeps them alive, since the model
 * is handed bare pointers. Each test therefore declares the owner ahead of the model, so that the
 * model is destroyed first. Signals are counted with QSignalSpy, and two tests also run under
 * QAbstractItemModelTester. The default locale is state shared between tests: it is set at the
 * start and put back after each one, because cellTexts() changes it.
 */
#include "selmodel.h"

#include "measurementshape.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <vector>

// A shape of a kind the viewer does not make, named the way the viewer's shapes are.
class Polygon : public QObject, public IMeasurementShape
{
    Q_OBJECT
    Q_INTERFACES(IMeasurementShape)
public:
    // The record says Dot while the class is called Polygon, so the tests can tell which of the
    // two the Type column shows: cellTexts() expects "Polygon".
    ShapeRecord record() override { return ShapeRecord { ShapeKind::Dot, {}, {}, 0, m_name }; }
    void setName(const QString& name) override { m_name = name; }

private:
    QString m_name;
};

// Answers every text of one context with a marked copy, so a test sees which texts go through
// the translation system and in which context.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(const char* context)
        : m_context(context)
    {
    }
    // No translation file is loaded, so the base class would report an empty translator and
    // installTranslator() would return false.
    bool isEmpty() const override { return false; }
    QString translate(
        const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // A null string tells Qt that this translator has no answer, and the lookup goes on to the
        // source text. Texts of other contexts thus stay unmarked.
        if (qstrcmp(context, m_context) != 0)
            return QString();
        return QStringLiteral("<%1>").arg(QString::fromLatin1(sourceText));
    }

private:
    // Only the pointer is kept, so the string must outlive the translator; a literal does.
    const char* m_context;
};

// The shapes and statistics records that the viewer would own.
class ShapeOwner
{
public:
    // Both pointers in the returned item stay owned by this object and are valid until it is
    // destroyed. A kind that is not listed here quietly becomes a dot.
    SelItem make(const QString& kind = QStringLiteral("Dot"), double high = 0, double low = 0,
        double average = 0)
    {
        // The viewer's own shapes, whose class names are the kinds.
        QObject* shape = nullptr;
        if (kind == QLatin1String("Line"))
            shape = MeasurementShape::create(ShapeGeometry::line({}, {}));
        else if (kind == QLatin1String("Rectangle"))
            shape = MeasurementShape::create(ShapeGeometry::rectangle({}, {}));
        else if (kind == QLatin1String("Circle"))
            shape = MeasurementShape::create(ShapeGeometry::circle({}, 1));
        else if (kind == QLatin1String("Polygon"))
            shape = new Polygon;
        else
            shape = MeasurementShape::create(ShapeGeometry::dot({}));
        // Ownership passes to the list here; the bare pointer stays usable for the item returned
        // below.
        m_shapes.emplace_back(shape);
        auto param = std::make_unique<SelParam>();
        param->high = high;
        param->low = low;
        param->average = average;
        m_params.push_back(std::move(param));
        // Each record has its own heap allocation, so this address holds even when the vector
        // grows and moves its elements.
        return SelItem { shape, m_params.back().get() };
    }

private:
    std::vector<std::unique_ptr<QObject>> m_shapes;
    std::vector<std::unique_ptr<SelParam>> m_params;
};

class tst_SelModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void headers_data();
    void headers();
    void naming_data();
    void naming();
    void cellTexts_data();
    void cellTexts();
    void cellsOutsideTheTable();
    void updateKeepsTheNameAndChangesOnlyItsRow();
    void refreshRereadsTheRecords();
    void unknownShapesChangeNothing();
    void textsAreTranslatedAsSelModel();
    void passesTheModelTester();
    void deltaAgainstAReference_data();
    void deltaAgainstAReference();
    void referenceColumnComesAndGoes();

private:
    static QStringList names(const SelModel& model);
};

void tst_SelModel::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_SelModel::cleanup()
{
    // Qt Test calls this after each data row too, and also when a comparison has failed and left
    // the test early. Without it the C locale set in cellTexts() would leak into the tests that
    // follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Reads the names through data(), from the top row down, so the position in the list is the row
// number. naming() relies on that to find a shape by its name.
QStringList tst_SelModel::names(const SelModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.data(model.index(row, SelModel::NameColumn)).toString();
    return result;
}

void tst_SelModel::headers_data()
{
    // The enums travel as plain int and are cast back in headers(). An invalid QVariant as the
    // expected value means that the model must give no answer.
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("name") << 0 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant("Name");
    QTest::newRow("type") << 1 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant("Type");
    QTest::newRow("high") << 2 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant("High");
    QTest::newRow("low") << 3 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant("Low");
    QTest::newRow("avg") << 4 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant("Avg");
    // Section 5 is the difference column, which exists only while a reference is set; this model
    // has none.
    QTest::newRow("no sixth column")
        << 5 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("no row labels") << 0 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("display role only")
        << 0 << int(Qt::Horizontal) << int(Qt::ToolTipRole) << QVariant();
}

void tst_SelModel::headers()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    SelModel model;
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.headerData(section, Qt::Orientation(orientation), role), expected);
}

// Operations, one word each: "add" a new shape; "remove:Sn" the shape now named Sn; "clear";
// "again:r" reports the shape of row r once more as a new shape (the window compares only the
// last row, so such a report adds a row).
void tst_SelModel::naming_data()
{
    QTest::addColumn<QString>("operations");
    QTest::addColumn<QString>("expectedNames");
    QTest::newRow("three new shapes") << "add add add"
                                      << "S1 S2 S3";
    // The number comes from a running count, not from the rows: after S1 to S3 the count is 3, so
    // the next shape is S4 although only two rows are left.
    QTest::newRow("removing S2 keeps the count") << "add add add remove:S2 add"
                                                 << "S1 S3 S4";
    // Removing the rows one by one leaves the count at 3, and clear() on the empty table must not
    // reset it. The next row contrasts this with a clear() that does remove rows, after which
    // naming begins at S1.
    QTest::newRow("clear on an empty table keeps the count")
        << "add add add remove:S1 remove:S2 remove:S3 clear add"
        << "S4";
    QTest::newRow("clear on a filled table starts again") << "add add add clear add"
                                                          << "S1";
    // The shape of row 0 is added again as a fourth row and takes the name S4. Both of its rows
    // then show S4, since the name belongs to the shape and not to the row.
    QTest::newRow("an earlier shape reported again is renamed") << "add add add again:0"
                                                                << "S4 S2 S3 S4";
    // After the third step the names read S3 S2 S3, with one shape in rows 0 and 2. Removing it
    // takes row 0 alone, which leaves S2 S3.
    QTest::newRow("removing a renamed shape takes its first row") << "add add again:0 remove:S3"
                                                                  << "S2 S3";
}

void tst_SelModel::naming()
{
    QFETCH(QString, operations);
    QFETCH(QString, expectedNames);

    ShapeOwner owner;
    SelModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    for (const QString& op : operations.split(QLatin1Char(' '))) {
        if (op == QLatin1String("add")) {
            const int before = model.rowCount();
            // addShape() returns the new number of rows, so the new row's index is the result
            // minus one.
            QCOMPARE(model.addShape(owner.make()), before + 1);
            // The arguments of rowsInserted are parent, first and last. Both ends equal the old
            // row count, so exactly one row was appended at the bottom.
            QCOMPARE(inserted.last().at(1).toInt(), before);
            QCOMPARE(inserted.last().at(2).toInt(), before);
        } else if (op == QLatin1String("clear")) {
            model.clear();
        } else if (op.startsWith(QLatin1String("remove:"))) {
            // Skips the seven characters of "remove:"; "again:" below has six.
            const QString name = op.mid(7);
            const int row = names(model).indexOf(name);
            // A name that is not in the table fails here with the name as the message, instead of
            // showing up later as a puzzling difference in the final list.
            QVERIFY2(row >= 0, qPrintable(name));
            model.removeShape(model.item(row).shape);
        } else if (op.startsWith(QLatin1String("again:"))) {
            // Passes the row's own item back in, so the same shape and the same record stand
            // behind two rows.
            model.addShape(model.item(op.mid(6).toInt()));
        }
    }
    QCOMPARE(names(model).join(QLatin1Char(' ')), expectedNames);
}

void tst_SelModel::cellTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("average");
    QTest::addColumn<QStringList>("expected");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The expected texts follow the column order: name, type, high, low, average. The name is S1
    // throughout because each data row gets a new model.
    QTest::newRow("dot, one decimal") << english << "Dot" << 35.27 << 20.04 << 27.55
                                      << QStringList { "S1", "Dot", "35.3", "20.0", "27.6" };
    QTest::newRow("german decimal comma") << german << "Line" << 35.27 << 20.04 << 27.55
                                          << QStringList { "S1", "Line", "35,3", "20,0", "27,6" };
    // Covers rounding away from zero for a negative value, -10.46 to -10.5, the group separator in
    // 1,234.6, and a whole number that still shows its decimal.
    QTest::newRow("negative and thousands")
        << english << "Rectangle" << 1234.56 << -10.46 << -3.0
        << QStringList { "S1", "Rectangle", "1,234.6", "-10.5", "-3.0" };
    QTest::newRow("circle") << german << "Circle" << 0.0 << 0.0 << 0.0
                            << QStringList { "S1", "Circle", "0,0", "0,0", "0,0" };
    QTest::newRow("another class shows its own name")
        << english << "Polygon" << 1.0 << 1.0 << 1.0
        << QStringList { "S1", "Polygon", "1.0", "1.0", "1.0" };
}

void tst_SelModel::cellTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, kind);
    QFETCH(double, high);
    QFETCH(double, low);
    QFETCH(double, average);
    QFETCH(QStringList, expected);

    // The model formats with the default locale of the moment it is made.
    QLocale::setDefault(locale);
    ShapeOwner owner;
    SelModel model;
    // Changing the default after the model is made shows that the model does not ask for it again:
    // with the C locale the German row would read 35.3 instead of 35,3.
    QLocale::setDefault(QLocale::c());
    model.addShape(owner.make(kind, high, low, average));

    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QModelIndex index = model.index(0, column);
        texts << model.data(index).toString();
        // 0x84 is Qt::AlignCenter, that is Qt::AlignHCenter (0x04) together with Qt::AlignVCenter
        // (0x80).
        QCOMPARE(model.data(index, Qt::TextAlignmentRole).toInt(), 0x84);
        // Roles that the model does not serve must give an invalid QVariant, not the display text.
        QVERIFY(!model.data(index, Qt::EditRole).isValid());
        QVERIFY(!model.data(index, Qt::DecorationRole).isValid());
    }
    QCOMPARE(texts, expected);
}

void tst_SelModel::cellsOutsideTheTable()
{
    ShapeOwner owner;
    SelModel model;
    model.addShape(owner.make());
    QVERIFY(!model.data(QModelIndex()).isValid());
    // Indexes of another model that point past this one's rows or columns.
    QStandardItemModel other(3, 7);
    // These indexes are valid in their own model, so isValid() alone would let them through. The
    // model has one row and five columns here and must check both numbers against its own size.
    QVERIFY(!model.data(other.index(2, 0)).isValid());
    QVERIFY(!model.data(other.index(0, 6)).isValid());
    // Outside the table item() gives an item with null pointers, so callers can test for it
    // instead of checking the row beforehand.
    QCOMPARE(model.item(1).shape, nullptr);
    QCOMPARE(model.item(-1).param, nullptr);
    // A table: rows have no children.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    // QAbstractTableModel declares hasChildren() private, so the call goes through the base class,
    // where it is public. It is virtual, so the derived version still answers.
    QVERIFY(!static_cast<const QAbstractItemModel&>(model).hasChildren(model.index(0, 0)));
}

void tst_SelModel::updateKeepsTheNameAndChangesOnlyItsRow()
{
    ShapeOwner owner;
    SelModel model;
    model.addShape(owner.make());
    // Takes the item back from the model, at the row worked out from the returned count.
    const SelItem second = model.item(model.addShape(owner.make()) - 1);
    // Only the record of this item goes into the first update; its shape serves for the calls with
    // bad row numbers.
    SelItem fresh = owner.make(QStringLiteral("Dot"), 40.0);

    // Only the row changes: resetting every row for each update made restoring N shapes
    // quadratic.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.updateShape(1, second.shape, fresh.param);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 1);
    // dataChanged carries the top left and the bottom right index; both must lie in row 1, so row
    // 0 is not announced as changed.
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.item(1).param, fresh.param);
    QCOMPARE(names(model), QStringList({ "S1", "S2" }));
    QCOMPARE(model.data(model.index(1, SelModel::HighColumn)).toString(), QString("40.0"));

    // With two rows, 2 is just past the end and -1 just before the start. Both calls must be
    // ignored without a signal.
    model.updateShape(2, fresh.shape, fresh.param);
    model.updateShape(-1, fresh.shape, fresh.param);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.item(1).shape, second.shape);
}

void tst_SelModel::refreshRereadsTheRecords()
{
    ShapeOwner owner;
    SelModel model;
    // The item shares its record with the model, so writing through this copy of the pointer
    // changes what the model reads.
    const SelItem item = owner.make(QStringLiteral("Circle"), 25.0, 20.0, 22.0);
    model.addShape(item);

    // The viewer recomputes the record in Fahrenheit; the table reads it anew.
    item.param->high = 77.0;
    // The two signals come as a pair around the reset. Views drop their indexes on the first and
    // read again on the second, so one without the other would leave them out of step.
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.refresh();
    QCOMPARE(aboutToReset.count(), 1);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0, SelModel::HighColumn)).toString(), QString("77.0"));
    QCOMPARE(model.data(model.index(0, SelModel::NameColumn)).toString(), QString("S1"));
}

void tst_SelModel::unknownShapesChangeNothing()
{
    ShapeOwner owner;
    SelModel model;
    const SelItem listed = owner.make();
    // A live shape from the same owner that is never added, so a lookup must fail on identity and
    // not on a null pointer.
    const SelItem stranger = owner.make();
    model.addShape(listed);

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.removeShape(stranger.shape);
    model.removeShape(nullptr);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(model.rowOfShape(stranger.shape), -1);
    QCOMPARE(model.rowOfShape(listed.shape), 0);

    model.clear();
    QCOMPARE(removed.count(), 1);
    // The one row goes as the range 0 to 0, first and last included.
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(removed.at(0).at(2).toInt(), 0);
    // Clearing an empty table sends nothing.
    model.clear();
    QCOMPARE(removed.count(), 1);
}

void tst_SelModel::textsAreTranslatedAsSelModel()
{
    MarkingTranslator translator("SelModel");
    // Installed before the model is made, so texts would be marked whether the model looks them up
    // when it is built or on each call.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    ShapeOwner owner;
    SelModel model;
    for (const char* kind : { "Dot", "Line", "Rectangle", "Circle", "Polygon" })
        model.addShape(owner.make(QString::fromLatin1(kind)));

    QStringList kinds;
    for (int row = 0; row < model.rowCount(); ++row)
        kinds << model.data(model.index(row, SelModel::TypeColumn)).toString();
    QStringList headers;
    for (int section = 0; section < model.columnCount(); ++section)
        headers << model.headerData(section, Qt::Horizontal).toString();
    // The texts are gathered first and compared only after the translator is gone, so a failed
    // comparison cannot leave it installed.
    QCoreApplication::removeTranslator(&translator);

    // "Polygon" has no marks: the name of a class that the model does not know is shown as it is,
    // without a lookup in the SelModel context.
    QCOMPARE(kinds, QStringList({ "<Dot>", "<Line>", "<Rectangle>", "<Circle>", "Polygon" }));
    QCOMPARE(headers, QStringList({ "<Name>", "<Type>", "<High>", "<Low>", "<Avg>" }));
}

void tst_SelModel::passesTheModelTester()
{
    ShapeOwner owner;
    SelModel model;
    // The tester listens to the model's signals and reports a broken rule as a failure of this
    // test, so the calls below need no checks of their own between them.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 0; i < 4; ++i)
        model.addShape(owner.make(QStringLiteral("Line"), i, i, i));
    // Removes a row from the middle, so the rows below it move up: of four rows three are left,
    // and index 2 now means the last one.
    model.removeShape(model.item(1).shape);
    model.updateShape(0, model.item(2).shape, model.item(2).param);
    model.refresh();
    model.removeShape(model.item(2).shape);
    model.clear();
    model.addShape(owner.make());
    QCOMPARE(model.rowCount(), 1);
}

void tst_SelModel::deltaAgainstAReference_data()
{
    QTest::addColumn<double>("referenceHigh");
    QTest::addColumn<double>("rowHigh");
    QTest::addColumn<QString>("delta");
    // The difference is the row's high value minus the reference's: 42.25 - 30 = 12.25, shown as
    // +12.3 with an explicit plus sign.
    QTest::newRow("warmer") << 30.0 << 42.25 << "+12.3";
    QTest::newRow("colder") << 30.0 << 27.5 << "-2.5";
    QTest::newRow("equal") << 30.0 << 30.0 << "0.0";
    // The difference 0.04 is positive but prints as 0.0, so the sign has to follow the rounded
    // value; otherwise the cell would read +0.0.
    QTest::newRow("rounds to nothing: no sign") << 30.0 << 30.04 << "0.0";
    // The same two shapes in Fahrenheit: the difference is 1.8 times as large, no +32.
    QTest::newRow("Fahrenheit difference: 12.5 C apart") << 86.0 << 108.5 << "+22.5";
}

void tst_SelModel::deltaAgainstAReference()
{
    QFETCH(double, referenceHigh);
    QFETCH(double, rowHigh);
    QFETCH(QString, delta);
    ShapeOwner owner;
    SelModel model;
    const SelItem reference = owner.make(QStringLiteral("Dot"), referenceHigh);
    model.addShape(reference);
    model.addShape(owner.make(QStringLiteral("Rectangle"), rowHigh));
    model.setReference(reference.shape);
    QCOMPARE(model.data(model.index(1, SelModel::DeltaColumn)).toString(), delta);
    // The reference's own row is filled in too, with a plain zero.
    QCOMPARE(model.data(model.index(0, SelModel::DeltaColumn)).toString(), QStringLiteral("0.0"));
}

void tst_SelModel::referenceColumnComesAndGoes()
{
    ShapeOwner owner;
    SelModel model;
    // Stays attached to the end, so the changes in the number of columns are made under its checks
    // as well.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const SelItem a = owner.make(QStringLiteral("Dot"), 20.0);
    const SelItem b = owner.make(QStringLiteral("Line"), 25.0);
    model.addShape(a);
    model.addShape(b);
    QCOMPARE(model.columnCount(), 5);
    QVERIFY(!model.headerData(SelModel::DeltaColumn, Qt::Horizontal).isValid());

    model.setReference(b.shape);
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.headerData(SelModel::DeltaColumn, Qt::Horizontal).toString(),
        QStringLiteral("\u0394T"));
    // The reference may stand below the row it is compared with: 20 - 25 = -5.0. After the change
    // of unit the same pair gives 68 - 77 = -9.0.
    QCOMPARE(model.data(model.index(0, SelModel::DeltaColumn)).toString(), QStringLiteral("-5.0"));
    // A unit change rereads the records.
    a.param->high = 68.0;
    b.param->high = 77.0;
    model.refresh();
    QCOMPARE(model.data(model.index(0, SelModel::DeltaColumn)).toString(), QStringLiteral("-9.0"));

    // A shape that is not listed is no reference; removing the reference's row ends the column.
    QObject stranger;
    // The old reference b is dropped and not kept: an unlisted shape leaves the table without a
    // reference, back at five columns.
    model.setReference(&stranger);
    QCOMPARE(model.columnCount(), 5);
    model.setReference(b.shape);
    // Removing another row moves the reference from row 1 to row 0. The column must stay, so the
    // reference has to follow the shape and not a row number.
    model.removeShape(a.shape);
    QCOMPARE(model.columnCount(), 6);
    model.removeShape(b.shape);
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.reference(), nullptr);

    // Clearing the table ends it too.
    const SelItem c = owner.make();
    model.addShape(c);
    model.setReference(c.shape);
    model.clear();
    QCOMPARE(model.columnCount(), 5);
}

// Runs with a QCoreApplication alone, which is enough for a model and for installing translators.
// The .moc file is included because classes with Q_OBJECT are declared in this .cpp.
QTEST_GUILESS_MAIN(tst_SelModel)
#include "tst_selmodel.moc"
