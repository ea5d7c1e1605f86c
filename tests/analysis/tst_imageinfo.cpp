/*
 * Checks the texts that ImageInfo makes for a thermal shot: model and resolution by code, the
 * fourteen value rows, and their translated labels. Most tests describe a shot in a ShotSpec, let
 * shot() write it to disk and list it through the shared store, then compare what
 * ImageInfo::valueTexts returns. Tests that need decoded temperatures call load() on the file
 * first. The application's default locale is shared state: one test changes it for each data row,
 * and cleanup() puts US English back.
 */
#include "imageinfo.h"
#include "shotstorefixture.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {
// Each unit is one character, not a degree sign followed by a letter, and the unit row is compared
// with exactly that.
const QString celsius = QStringLiteral("\u2103");
const QString fahrenheit = QStringLiteral("\u2109");

// Answers the texts of one context with a marked copy.
class MarkingTranslator : public QTranslator
{
public:
    // A QTranslator with no file loaded counts as empty, and installTranslator returns false for
    // an empty one, which would fail the check in labels().
    bool isEmpty() const override { return false; }
    QString translate(
        const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // A null string tells Qt that there is no translation here, so a label looked up in
        // another context would come back unmarked and fail the comparison.
        if (qstrcmp(context, "Widget") != 0)
            return QString();
        return QStringLiteral("<%1>").arg(QString::fromLatin1(sourceText));
    }
};
}

class tst_ImageInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void modelTables_data();
    void modelTables();
    void shotTexts_data();
    void shotTexts();
    void dateIsWhenTheShotWasTaken();
    void switchingTheUnitRewritesOnlyTheTemperatureRows();
    void unloadedShotHasNoAverage();
    void labels();

private:
    // Writes a shot whose left half has the level of highTemp and whose right half that of
    // lowTemp, so that its average temperature is their mean; loads it through the store.
    IImageFile* shot(const ShotSpec& spec, int fileLength = -1);

    QTemporaryDir m_dir;
    // Looks at one folder at a time; every call of shot() points it at a new one.
    IShotStore* m_store = nullptr;
    int m_shotCount = 0;
};

void tst_ImageInfo::initTestCase()
{
    // Tests that pass QLocale() expect the decimal point of this locale whatever the machine is
    // set to.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    QString error;
    m_store = loadShotStore(&error);
    QVERIFY2(m_store, qPrintable(error));
}

void tst_ImageInfo::cleanup()
{
    // Qt Test runs this after every data row, even a failed one, so a German or Swedish default
    // from shotTexts() can't leak into the next test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Returns the listed file without calling load() on it, or null if writing or listing failed, so
// callers check the pointer before use. The store has moved on to the new folder by then, so a
// test works with its latest shot only.
IImageFile* tst_ImageInfo::shot(const ShotSpec& spec, int fileLength)
{
    // A folder per shot, so the store lists exactly this one.
    const QString folder = m_dir.filePath(QString::number(++m_shotCount));
    if (!ShotWriter::write(folder + QStringLiteral("/IR_0042.bmp"), spec, fileLength))
        return nullptr;
    // Exactly one entry must be listed, otherwise file(0) might not be the shot just written.
    if (!m_store->setFolder(folder, true) || m_store->files().size() != 1)
        return nullptr;
    return m_store->file(0);
}

void tst_ImageInfo::modelTables_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("resolution");
    QTest::newRow("1") << 1 << "KX-11" << QString::fromUtf8("60×80");
    QTest::newRow("2") << 2 << "KX-12" << QString::fromUtf8("60×80");
    QTest::newRow("3") << 3 << "KX-13" << QString::fromUtf8("120×160");
    QTest::newRow("5") << 5 << "KX-14" << QString::fromUtf8("120×160");
    QTest::newRow("9") << 9 << "KX-15" << QString::fromUtf8("120×160");
    // Codes outside the table, below, between and above the known ones, give an empty name but
    // still a resolution, the small one.
    QTest::newRow("unknown 4") << 4 << "" << QString::fromUtf8("60×80");
    QTest::newRow("unknown 0") << 0 << "" << QString::fromUtf8("60×80");
    QTest::newRow("unknown 255") << 255 << "" << QString::fromUtf8("60×80");
}

void tst_ImageInfo::modelTables()
{
    QFETCH(int, modelCode);
    QFETCH(QString, model);
    QFETCH(QString, resolution);
    QCOMPARE(ImageInfo::modelName(modelCode), model);
    QCOMPARE(ImageInfo::resolutionText(modelCode), resolution);
}

void tst_ImageInfo::shotTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<int>("unit"); // -1: the shot's own
    QTest::addColumn<bool>("longVariant");
    QTest::addColumn<int>("centerTemp");
    QTest::addColumn<int>("highTemp");
    QTest::addColumn<int>("lowTemp");
    // Rows 0, 1 and 4 to 13 without the date (row 5), which has a test of its own.
    QTest::addColumn<QStringList>("expected");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const QString name = QStringLiteral("IR_0042.bmp");
    const QString large = QString::fromUtf8("120×160");
    const QString small = QString::fromUtf8("60×80");
    const QString dims = QString::fromUtf8("320×240");

    // Temperatures are given in tenths of a degree Celsius, so 253 reads 25.3. Half the picture is
    // at 35.0 and half at 20.0, which makes the average 27.5. The unit of -1 leaves the choice to
    // the shot, which is expected to be in Celsius.
    QTest::newRow("KX-14, English, Celsius")
        << english << 5 << -1 << false << 253 << 350 << 200
        << QStringList { name, "KX-14", "225.6 KB", "0.95", dims, large, celsius, "25.3", "35.0",
               "20.0", "27.5" };
    QTest::newRow("KX-14, German, Celsius")
        << german << 5 << 0 << false << 253 << 350 << 200
        << QStringList { name, "KX-14", "225,6 KB", "0,95", dims, large, celsius, "25,3", "35,0",
               "20,0", "27,5" };
    // The same shot converted: 25.3 x 1.8 + 32 = 77.54, shown as 77.5, and the average 27.5
    // becomes 81.5.
    QTest::newRow("KX-14, English, Fahrenheit")
        << english << 5 << 1 << false << 253 << 350 << 200
        << QStringList { name, "KX-14", "225.6 KB", "0.95", dims, large, fahrenheit, "77.5", "95.0",
               "68.0", "81.5" };
    QTest::newRow("KX-12, German, Fahrenheit")
        << german << 2 << 1 << false << 253 << 350 << 200
        << QStringList { name, "KX-12", "225,6 KB", "0,95", dims, small, fahrenheit, "77,5", "95,0",
               "68,0", "81,5" };
    // A centre of exactly zero must read 0.0, with a digit before the point and no sign.
    QTest::newRow("long variant, KX-15") << english << 9 << 0 << true << 0 << 350 << 200
                                         << QStringList { name, "KX-15", "225.6 KB", "0.95", dims,
                                                large, celsius, "0.0", "35.0", "20.0", "27.5" };
    // Below zero the locale's own minus sign leads: a hyphen for English and German, the
    // minus sign U+2212 for Swedish.
    for (const QLocale& locale : { english, german, swedish }) {
        const QString minus = locale.negativeSign();
        // Taken from the locale as well, so that one list of expected texts serves both 10.5 and
        // 10,5.
        const QChar point = locale.decimalPoint();
        const auto t = [&](const char* whole, const char* tenth) {
            return minus + QLatin1String(whole) + point + QLatin1String(tenth);
        };
        // The average of -10.5 and -25.1 is -17.8. The locale's name in the tag tells the three
        // rows apart.
        QTest::addRow("below zero, %s", qPrintable(locale.name()))
            << locale << 1 << 0 << false << -105 << -105 << -251
            << QStringList { name, "KX-11", "225" + QString(point) + "6 KB",
                   "0" + QString(point) + "95", dims, small, celsius, t("10", "5"), t("10", "5"),
                   t("25", "1"), t("17", "8") };
    }
}

void tst_ImageInfo::shotTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(int, modelCode);
    QFETCH(int, unit);
    QFETCH(bool, longVariant);
    QFETCH(int, centerTemp);
    QFETCH(int, highTemp);
    QFETCH(int, lowTemp);
    QFETCH(QStringList, expected);

    // The left 160 columns get level 200 and the right 160 level 10. These must match highLevel
    // and lowLevel below, or the average would no longer be the mean of highTemp and lowTemp.
    ShotSpec spec
        = ShotWriter::makeSpec(320, 240, [](int x, int) { return quint8(x < 160 ? 200 : 10); });
    spec.modelCode = quint8(modelCode);
    spec.longVariant = longVariant;
    spec.centerTemp = qint16(centerTemp);
    spec.highTemp = qint16(highTemp);
    spec.lowTemp = qint16(lowTemp);
    spec.highLevel = 200;
    spec.lowLevel = 10;
    spec.emissivity = 95;
    IImageFile* file = shot(spec);
    QVERIFY(file);
    QVERIFY(file->load());
    // With -1 the call is skipped and the unit stays the one the shot came with.
    if (unit >= 0)
        file->setUnit(unit);

    // The window formats with its default-constructed locale.
    QLocale::setDefault(locale);
    const QStringList texts = ImageInfo::valueTexts(file, QLocale());
    QCOMPARE(texts.size(), 14);
    // Version and ID must be null, not merely empty; they are the two rows for which isWritten()
    // is false.
    QVERIFY(texts.at(ImageInfo::VersionRow).isNull());
    QVERIFY(texts.at(ImageInfo::IdRow).isNull());
    QStringList checked = texts;
    // Removed from the highest row down, because each removal shifts the rows after it. Of the 14
    // texts 11 remain, in the order of the expected list.
    checked.removeAt(ImageInfo::DateTimeRow);
    checked.removeAt(ImageInfo::IdRow);
    checked.removeAt(ImageInfo::VersionRow);
    QCOMPARE(checked, expected);
}

void tst_ImageInfo::dateIsWhenTheShotWasTaken()
{
    const ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int, int) { return quint8(1); });
    IImageFile* file = shot(spec);
    QVERIFY(file);
    const QString path = file->fileInfo().absoluteFilePath();
    const QDateTime modified(QDate(2015, 3, 4), QTime(5, 6, 7));
    // The time is changed after the store has listed the shot. QFileInfo caches what it has read,
    // so a new one is created below instead of using the file's own.
    QVERIFY(ShotWriter::setFileTime(path, modified));

    // A copy that kept the camera's time: born now, the shot's date is its modification.
    const QFileInfo fresh(path);
    const QDateTime created = modified;

    // Only the date row is looked at, so the shot needs no load(). The expected text is 3/4/15
    // 5:06 AM, without the seconds.
    const QString english = ImageInfo::valueTexts(
        *file->data(), fresh, 0, QLocale(QLocale::English, QLocale::UnitedStates))
                                .at(ImageInfo::DateTimeRow);
    QCOMPARE(english, created.toString(QStringLiteral("M/d/yy h:mm AP")));
    const QString german
        = ImageInfo::valueTexts(*file->data(), fresh, 0, QLocale(QLocale::German, QLocale::Germany))
              .at(ImageInfo::DateTimeRow);
    // The same moment in German order with a 24-hour clock: 04.03.15 05:06.
    QCOMPARE(german, created.toString(QStringLiteral("dd.MM.yy HH:mm")));
}

void tst_ImageInfo::switchingTheUnitRewritesOnlyTheTemperatureRows()
{
    ShotSpec spec
        = ShotWriter::makeSpec(320, 240, [](int x, int) { return quint8(x < 160 ? 255 : 0); });
    // Starts in Celsius, so that setUnit(1) below really changes the unit.
    spec.unitFlag = 0;
    IImageFile* file = shot(spec);
    QVERIFY(file);
    QVERIFY(file->load());
    const QStringList inCelsius = ImageInfo::valueTexts(file, QLocale());
    file->setUnit(1);
    const QStringList inFahrenheit = ImageInfo::valueTexts(file, QLocale());
    for (int row = 0; row < ImageInfo::RowCount; ++row) {
        // Relies on the unit and the four temperatures being the last rows, 9 to 13. A new row
        // after them that doesn't depend on the unit would fail here.
        const bool temperatureRow = row >= ImageInfo::UnitRow;
        // Checks both directions: temperature rows must differ and the others must not. A shot
        // with a temperature of -40, which reads the same in both units, would fail.
        QVERIFY2((inCelsius.at(row) != inFahrenheit.at(row)) == temperatureRow,
            qPrintable(QString::number(row)));
    }
}

void tst_ImageInfo::unloadedShotHasNoAverage()
{
    // A file that never decoded: its record is empty, its temperature arrays too.
    const ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int, int) { return quint8(1); });
    // Cut to 1000 bytes, the file is still listed by the store, but load() fails.
    IImageFile* file = shot(spec, 1000);
    QVERIFY(file);
    QVERIFY(!file->load());
    for (int unit : { 0, 1 }) {
        const QStringList texts
            = ImageInfo::valueTexts(*file->data(), file->fileInfo(), unit, QLocale());
        // With no pixels there is nothing to average, so the text is empty rather than a zero that
        // looks like a reading.
        QCOMPARE(texts.at(ImageInfo::AverageTempRow), QString());
        QCOMPARE(texts.at(ImageInfo::FileSizeRow), QString("1.0 KB"));
        QCOMPARE(texts.at(ImageInfo::ModelRow), QString());
        QCOMPARE(texts.at(ImageInfo::ResolutionRow), QString::fromUtf8("60×80"));
        QCOMPARE(texts.at(ImageInfo::DimensionsRow), QString::fromUtf8("0×0"));
        QCOMPARE(texts.at(ImageInfo::EmissivityRow), QString("0.00"));
        // The centre is a plain field of the empty record, so its zero is still converted: 0.0 in
        // Celsius, 32.0 in Fahrenheit.
        QCOMPARE(texts.at(ImageInfo::CenterTempRow), unit ? QString("32.0") : QString("0.0"));
    }
}

void tst_ImageInfo::labels()
{
    const QStringList english = { "File name", "Model", "Version", "ID", "File size", "Date/Time",
        "Emissivity", "Dimensions", "Resolution", "Unit", "Center temperature", "High temperature",
        "Low temperature", "Average temperature" };
    MarkingTranslator translator;
    // Needs a running application object, which the main macro at the end provides.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    for (int row = 0; row < ImageInfo::RowCount; ++row) {
        QCOMPARE(ImageInfo::label(row), QStringLiteral("<%1>").arg(english.at(row)));
        QCOMPARE(ImageInfo::isWritten(row), row != 2 && row != 3);
    }
    QCoreApplication::removeTranslator(&translator);
    // The plain text is back once the translator is gone, so label() has to look its text up on
    // each call; a stored copy would still be marked.
    QCOMPARE(ImageInfo::label(0), english.at(0));
    // Row 14 is the first past the end: it gives an empty label and counts as not written.
    QCOMPARE(ImageInfo::label(14), QString());
    QVERIFY(!ImageInfo::isWritten(14));
}

// A QCoreApplication is enough, since the tests handle texts and files but no widgets.
QTEST_GUILESS_MAIN(tst_ImageInfo)
#include "tst_imageinfo.moc"
