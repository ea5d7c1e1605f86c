// The report's input built from a shot, without a window: the information values of the real
// ShotStore plug-in's file in its display unit, the measurement table and the remarks.
#include "reportinput.h"
#include "imeasurementshape.h"
#include "selmodel.h"
#include "shotdate.h"
#include "shotstorefixture.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// A shape as the viewer makes it: it keeps its name, and the table names its kind after the
// class.
class Rectangle : public QObject, public IMeasurementShape
{
    Q_OBJECT
    Q_INTERFACES(IMeasurementShape)
public:
    // The kind and the name are the only parts with content. The geometry stays empty, because the
    // measurement table takes its temperatures from the SelParam added with the shape.
    ShapeRecord record() override { return { ShapeKind::Rectangle, {}, {}, 0, m_name }; }
    void setName(const QString& name) override { m_name = name; }

private:
    QString m_name;
};
}

class tst_ReportInput : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so all data rows share the one loaded file.
    void initTestCase();
    void fromShot_data();
    void fromShot();
    void withoutShotEveryValueIsEmpty();

private:
    QTemporaryDir m_dir;
    // Obtained from the store and not deleted here.
    IImageFile* m_file = nullptr;
};

void tst_ReportInput::initTestCase()
{
    // Set before the store is loaded, so text formatted with the default locale does not depend on
    // the machine running the test.
    QLocale::setDefault(QLocale::c());
    QVERIFY(m_dir.isValid());
    // Each pixel has the same level, which makes the centre and the average agree at 27.5 in
    // Celsius.
    ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int, int) { return quint8(128); });
    spec.unitFlag = 0;
    QVERIFY(ShotWriter::write(m_dir.filePath("IR_0042.bmp"), spec));
    QString error;
    IShotStore* store = loadShotStore(&error);
    QVERIFY2(store, qPrintable(error));
    store->setFolder(m_dir.path(), true);
    QCOMPARE(store->files().size(), 1);
    m_file = store->file(0);
    QVERIFY(m_file->load());
}

void tst_ReportInput::fromShot_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("temperatures"); // unit, centre, high, low, average
    QTest::newRow("Celsius") << 0
                             << QStringList { QString::fromUtf8("\u2103"), "27.5", "35.0", "20.0",
                                    "27.5" };
    // The centre is 27.5 x 1.8 + 32 = 81.5. The average shows 81.6 although it also reads 27.5 in
    // Celsius, so it must be converted before it is rounded to tenths.
    QTest::newRow("Fahrenheit") << 1
                                << QStringList { QString::fromUtf8("\u2109"), "81.5", "95.0",
                                       "68.0", "81.6" };
    // A unit byte other than 0 and 1 is Fahrenheit, as stored files rely on.
    QTest::newRow("code 7") << 7
                            << QStringList { QString::fromUtf8("\u2109"), "81.5", "95.0", "68.0",
                                   "81.6" };
}

void tst_ReportInput::fromShot()
{
    QFETCH(int, unit);
    QFETCH(QStringList, temperatures);
    // The file is shared between rows, so each row sets its own unit and does not depend on the
    // one before.
    m_file->setUnit(unit);

    Rectangle shape;
    // Declared before the model, which is handed their addresses, so both outlive it.
    SelParam param { 22.0, 31.26, 26.04 }; // low, high, average
    SelModel measurements;
    measurements.addShape(SelItem { &shape, &param });

    const QLocale locale = QLocale::c();
    const ReportInput input = ReportInput::fromShot(
        m_file, locale, measurements, QStringLiteral("Valve 3\nhot flange"));

    // In the order of ImageInfo::Row, since the loop below compares by index. The date is computed
    // from the file itself because it differs from run to run.
    const QStringList expected = { "IR_0042.bmp", "KX-14", QString(), QString(), "225.6 KB",
        locale.toString(kelvo::shotDate(m_file->fileInfo()), QLocale::ShortFormat), "0.95",
        QString::fromUtf8("320×240"), QString::fromUtf8("120×160"), temperatures.at(0),
        temperatures.at(1), temperatures.at(2), temperatures.at(3), temperatures.at(4) };
    QCOMPARE(input.info.size(), int(ImageInfo::RowCount));
    for (int row = 0; row < ImageInfo::RowCount; ++row)
        QCOMPARE(input.infoText(ImageInfo::Row(row)), expected.at(row));
    QCOMPARE(input.unit, unit);
    QCOMPARE(input.remarks, QStringLiteral("Valve 3\nhot flange"));
    QCOMPARE(input.columnCount, 5);
    QCOMPARE(input.rows.size(), 1);
    // High comes before low here, unlike in SelParam, and 31.26 is rounded to 31.3. The row is the
    // same for each unit: these values are not converted. The parentheses keep the commas from
    // splitting the macro's arguments.
    QCOMPARE(input.rows.at(0), (QStringList { "S1", "Rectangle", "31.3", "22.0", "26.0" }));
    QCOMPARE(input.columns.size(), 5);
    QCOMPARE(input.columns.at(2).title, QStringLiteral("High"));
}

void tst_ReportInput::withoutShotEveryValueIsEmpty()
{
    SelModel measurements;
    const ReportInput input = ReportInput::fromShot(nullptr, QLocale::c(), measurements, QString());
    // A null file still yields the full number of entries, so looking up a row by index stays
    // valid.
    QCOMPARE(input.info.size(), int(ImageInfo::RowCount));
    for (const QString& text : input.info)
        QVERIFY(text.isEmpty());
    QVERIFY(input.rows.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ReportInput)
#include "tst_reportinput.moc"
