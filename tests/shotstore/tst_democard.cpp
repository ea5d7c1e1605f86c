#include "shotstore.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// The demo card that mkshot writes: what Kelvo lists on it and what its shots decode to.
class tst_DemoCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsTheShotsNewestFirst();
    void shotsDecodeToTheirScenes();
    void isDeterministic();
    void cardOfAnySizeHoldsDifferentShots();

private:
    static bool runMkshot(const QString& folder);

    QTemporaryDir m_card;
};

bool tst_DemoCard::runMkshot(const QString& folder)
{
    QProcess mkshot;
    mkshot.start(QCoreApplication::applicationDirPath() + "/mkshot", { folder });
    return mkshot.waitForFinished(60000) && mkshot.exitStatus() == QProcess::NormalExit
        && mkshot.exitCode() == 0;
}

void tst_DemoCard::initTestCase()
{
    QVERIFY(m_card.isValid());
    QVERIFY(runMkshot(m_card.path()));
}

void tst_DemoCard::listsTheShotsNewestFirst()
{
    ShotStore store;
    QVERIFY(store.setFolder(m_card.path(), false));
    QStringList names;
    for (IImageFile* file : store.files())
        names << file->fileInfo().fileName();
    // The shots in the reverse order of shooting, the cut shot (written last) first; the
    // hidden shot, the photo and the settings file are not listed.
    QStringList expected;
    for (int i = 31; i >= 1; --i)
        expected << QStringLiteral("IR_%1.bmp").arg(i, 4, 10, QLatin1Char('0'));
    QCOMPARE(names, expected);
    QVERIFY(!store.file(0)->load());
    QVERIFY(store.setFolder(m_card.filePath("DCIM"), true));
    QVERIFY(store.files().isEmpty());
}

void tst_DemoCard::shotsDecodeToTheirScenes()
{
    ShotStore store;
    QVERIFY(store.setFolder(m_card.filePath("DCIM"), false));
    QSet<int> models;
    QSet<int> lengths;
    QSet<int> units;
    for (int i = 1; i < store.files().size(); ++i) {
        IImageFile* file = store.file(i);
        QVERIFY2(file->load(), qPrintable(file->fileInfo().fileName()));
        const ThermalImageData* d = file->data();
        models << d->modelCode;
        lengths << d->fileBytes.size();
        units << d->unitFlag;
        QVERIFY(d->emissivity >= 90 && d->emissivity <= 98);
        QVERIFY(d->lowTemp < d->highTemp);
        QVERIFY(d->centerTemp >= d->lowTemp && d->centerTemp <= d->highTemp);

        // The calibration spans the scene: both end levels are used.
        const auto [lowest, highest] = std::minmax_element(d->levels.begin(), d->levels.end(),
            [](char a, char b) { return quint8(a) < quint8(b); });
        QCOMPARE(quint8(*lowest), quint8(0));
        QCOMPARE(quint8(*highest), quint8(255));
        // The marked points are the hottest pixel, the coldest pixel and the centre.
        if (d->modelCode == 1 || d->modelCode == 5 || d->modelCode == 9) {
            const auto [coldest, hottest] = std::minmax_element(d->tempsC.begin(), d->tempsC.end());
            QCOMPARE(d->tempsC.at(d->mark1Y * d->width + d->mark1X), *hottest);
            QCOMPARE(d->tempsC.at(d->mark2Y * d->width + d->mark2X), *coldest);
            QCOMPARE(QPoint(d->mark3X, d->mark3Y), QPoint(160, 120));
        } else {
            QCOMPARE(QPoint(d->mark1X, d->mark1Y), QPoint(0, 0));
        }
    }
    QCOMPARE(models, (QSet<int> { 1, 2, 3, 5, 9 }));
    QCOMPARE(lengths, (QSet<int> { 230995, 231013 }));
    QCOMPARE(units, (QSet<int> { 0, 1 }));
}

void tst_DemoCard::isDeterministic()
{
    QTemporaryDir again;
    QVERIFY(runMkshot(again.path()));
    QDirIterator it(m_card.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int compared = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(".jpg"))
            continue; // the encoder's output is not ours to pin down
        QFile a(path);
        QFile b(again.filePath(QDir(m_card.path()).relativeFilePath(path)));
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY2(b.open(QIODevice::ReadOnly), qPrintable(b.fileName()));
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(path));
        ++compared;
    }
    QCOMPARE(compared, 33); // 30 shots, the hidden and the cut one, the settings file
}

void tst_DemoCard::cardOfAnySizeHoldsDifferentShots()
{
    // More shots than scenes and than one batch of the writer, so that scenes come round again.
    const int count = 70; // as passed below
    QTemporaryDir card;
    const QString mkshot = QCoreApplication::applicationDirPath() + "/mkshot";
    for (const char* count : { "0", "-3", "many" })
        QCOMPARE(QProcess::execute(mkshot, { "--card", card.path(), "--count", count }), 2);
    QCOMPARE(QProcess::execute(mkshot, { "--card", card.path(), "--count", "70" }), 0);

    ShotStore store;
    QVERIFY(store.setFolder(card.filePath("DCIM/100IMAGE"), false));
    QCOMPARE(store.files().size(), count);
    QSet<QByteArray> contents;
    QSet<QByteArray> pictures;
    QSet<int> models;
    for (IImageFile* file : store.files()) {
        QVERIFY2(file->load(), qPrintable(file->fileInfo().fileName()));
        contents << file->data()->fileBytes;
        pictures << file->data()->levels;
        models << file->data()->modelCode;
    }
    QCOMPARE(contents.size(), count);
    QCOMPARE(pictures.size(), count);
    QCOMPARE(models, (QSet<int> { 1, 2, 3, 5, 9 }));
    QVERIFY(QFile::exists(card.filePath("DCIM/100IMAGE/IR_0070.bmp")));
}

QTEST_GUILESS_MAIN(tst_DemoCard)
#include "tst_democard.moc"
