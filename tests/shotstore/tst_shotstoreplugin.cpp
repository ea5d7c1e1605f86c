/*
 * Loads the built module through QPluginLoader and uses it by interface pointers alone. Metadata
 * and casts are checked first, then a small temporary tree is scanned, and one good and one
 * truncated shot are decoded. Each step relies on the one before: the instance yields the store,
 * the scan fills its list, and only load() fills a file's data.
 */
#include "ishotstore.h"
#include "shotwriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

// The built module, loaded from bin/Lib and reached only through the contracts, as Kelvo does.
class tst_ShotStorePlugin : public QObject
{
    Q_OBJECT

private slots:
    void loadScanAndDecode();
};

void tst_ShotStorePlugin::loadScanAndDecode()
{
    QPluginLoader loader(QCoreApplication::applicationDirPath() + "/Lib/shotstore.so");
    // Read from the library's embedded JSON, so a wrong IID shows up before any code of the module
    // runs.
    const QJsonObject meta = loader.metaData();
    QCOMPARE(meta.value("IID").toString(), QStringLiteral("com.qv.ShotStore"));
    QCOMPARE(meta.value("className").toString(), QStringLiteral("ShotStore"));
    QVERIFY(meta.value("MetaData").toObject().isEmpty());

    QObject* instance = loader.instance();
    QVERIFY2(instance, qPrintable(loader.errorString()));
    QCOMPARE(loader.instance(), instance); // one root object
    QCOMPARE(instance->metaObject()->className(), "ShotStore");
    QCOMPARE(instance->qt_metacast("com.qv.ShotStore"), nullptr); // the IID is no interface
    // The void pointer already points at the IShotStore part, so the cast must name exactly that
    // type.
    auto* store = static_cast<IShotStore*>(instance->qt_metacast("com.qv.IShotStore"));
    QVERIFY(store);
    QCOMPARE(store->object(), instance);
    QVERIFY(store->files().isEmpty()); // created with an empty folder

    QTemporaryDir dir;
    ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int x, int) { return quint8(x % 256); });
    spec.modelCode = 1;
    spec.unitFlag = 1;
    spec.storedMarks = { 10, 20, 10, 20, 10, 20 };
    QVERIFY(ShotWriter::write(dir.filePath("DCIM/100/IR_0001.bmp"), spec));
    QVERIFY(ShotWriter::write(dir.filePath("DCIM/notes.txt"), spec));
    // QFile creates no folders; DCIM exists because the shots above were written first.
    QFile cut(dir.filePath("DCIM/IR_0000.bmp"));
    QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write("BM") == 2);
    cut.close();

    QVERIFY(store->setFolder(dir.path(), false));
    // notes.txt holds a whole shot yet is left out, while the two-byte .bmp is listed.
    QCOMPARE(store->files().size(), 2);
    // Looked up by name, since list order follows file times.
    const auto named = [store](const QString& name) {
        for (IImageFile* file : store->files()) {
            if (file->fileInfo().fileName() == name)
                return file;
        }
        return static_cast<IImageFile*>(nullptr);
    };
    IImageFile* file = named("IR_0001.bmp");
    QVERIFY(file);
    QCOMPARE(file->object()->qt_metacast("com.qv.IImageFile"), static_cast<void*>(file));
    QVERIFY(file->isValid());
    // Each file says why it did not load, through its second contract.
    auto* described = qobject_cast<IImageFile2*>(file->object());
    QVERIFY(described);
    QCOMPARE(described->loadError(), QString());
    QVERIFY(file->load());
    QCOMPARE(described->loadError(), QString());
    IImageFile* broken = named("IR_0000.bmp");
    QVERIFY(broken && !broken->load());
    QVERIFY(!qobject_cast<IImageFile2*>(broken->object())->loadError().isEmpty());
    const ThermalImageData* d = file->data();
    QCOMPARE(d->levels, spec.levels);
    // Stored 10, 20 comes out as x 299 = 319 - 20 and y 9 = 10 - 1.
    QCOMPARE(QPoint(d->mark1X, d->mark1Y), QPoint(299, 9));
    QCOMPARE(d->tempsC.at(255), 35.0); // column 255 has the high level
    QCOMPARE(d->unitText, QStringLiteral("\u2109"));
    QCOMPARE(file->unit(), 1);

    // True although nothing is listed: the result tells whether the folder could be scanned.
    QVERIFY(store->setFolder(dir.path(), true)); // no shot at the top
    QCOMPARE(store->file(0), nullptr);
}

QTEST_GUILESS_MAIN(tst_ShotStorePlugin)
#include "tst_shotstoreplugin.moc"
