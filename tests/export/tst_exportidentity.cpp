#include "privatedatahome.h"
#include "shotwriter.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Every byte kelvo-export writes, pinned by a digest per output file. The digests were taken
// from the program as it was before its shot path was rewritten for speed, so any change in a
// value, a rounding, a colour or a JSON field shows here. A table of shots covers both file
// lengths, every model code the camera uses and some it does not, both stored units, a picture
// size other than 320 x 240, readings around zero and at the ends of the int16 range, and a
// broken calibration whose temperatures are not numbers.
//
// A PNG is pinned by its decoded pixels, and must be an 8-bit palette PNG: its bytes depend on the
// compressor, its pixels on the program.
//
// When an output changes on purpose, run the test with KELVO_PRINT_DIGESTS=1 to print the new
// table; the card and the outputs are then kept for a look.
class tst_ExportIdentity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outputsAreUnchanged_data();
    void outputsAreUnchanged();

private:
    QTemporaryDir m_dir;
    QString m_card;
};

namespace {
// A level pattern that reaches every level and differs from shot to shot.
std::function<quint8(int, int)> scrambled(quint32 seed)
{
    return [seed](int x, int y) {
        quint32 v = quint32(x) * 2654435761u ^ quint32(y) * 40503u ^ seed;
        v ^= v >> 13;
        v *= 0x5bd1e995u;
        return quint8(v >> 24);
    };
}

struct Shot
{
    const char* name;
    ShotSpec spec;
    int fileLength = -1;
};

QVector<Shot> shots()
{
    QVector<Shot> list;
    auto add = [&list](const char* name, quint32 seed, const std::function<void(ShotSpec&)>& tune,
                   int width = 320, int height = 240, int fileLength = -1) {
        ShotSpec spec = ShotWriter::makeSpec(width, height, scrambled(seed));
        spec.storedMarks = { quint16(seed % 300), 17, 120, 80, 3, quint16(seed % 200) };
        tune(spec);
        list.append({ name, spec, fileLength });
    };
    add("model1_short_celsius", 1, [](ShotSpec& s) { s.modelCode = 1; });
    add("model2_long_fahrenheit", 2, [](ShotSpec& s) {
        s.modelCode = 2;
        s.longVariant = true;
        s.unitFlag = 1;
    });
    add("model3_short", 3, [](ShotSpec& s) {
        s.modelCode = 3;
        s.highTemp = 1234;
        s.lowTemp = -321;
        s.highLevel = 240;
        s.lowLevel = 12;
    });
    add("model5_long", 5, [](ShotSpec& s) {
        s.modelCode = 5;
        s.longVariant = true;
        s.emissivity = 87;
        s.palette = ShotWriter::greyPalette();
    });
    add("model9_fahrenheit", 9, [](ShotSpec& s) {
        s.modelCode = 9;
        s.unitFlag = 7;
        s.highTemp = -105;
        s.lowTemp = -250;
        s.highLevel = 200;
        s.lowLevel = 10;
        s.centerTemp = -187;
    });
    add("unknown_model", 11, [](ShotSpec& s) { s.modelCode = 200; });
    // Temperatures from -0.5 to 0.5 degrees: values that round to zero lose their sign.
    add("around_zero", 12, [](ShotSpec& s) {
        s.highTemp = 5;
        s.lowTemp = -5;
    });
    // The ends of the stored range, with the calibration levels swapped.
    add("extremes", 13, [](ShotSpec& s) {
        s.highTemp = -32768;
        s.lowTemp = 32767;
        s.highLevel = 3;
        s.lowLevel = 250;
        s.centerTemp = 32767;
    });
    // Equal calibration levels divide by zero: no temperature is a number.
    add("broken_calibration", 14, [](ShotSpec& s) { s.highLevel = s.lowLevel = 100; });
    // A header that claims another picture size whose trailer still lies inside the file.
    add(
        "small_picture", 15, [](ShotSpec& s) { s.modelCode = 1; }, 100, 50,
        ShotFormat::shortLength);
    return list;
}

// Option sets, each run once over the whole card.
const QMap<QString, QStringList>& optionSets()
{
    static const QMap<QString, QStringList> sets {
        { "all", { "--csv", "--png", "--json" } },
        { "celsius0", { "--csv", "--unit", "C", "--decimals", "0" } },
        { "fahrenheit3", { "--csv", "--unit", "F", "--decimals", "3" } },
        { "decimals12", { "--csv", "--decimals", "12" } },
        { "scale3", { "--png", "--scale", "3" } },
    };
    return sets;
}

// The date of a shot comes from its file's times, not its bytes; it is checked by
// tst_kelvoexport and left out of the digest.
QByteArray withoutDate(const QByteArray& json)
{
    QByteArray text = json;
    const int at = text.indexOf("\n    \"date\": ");
    if (at >= 0)
        text.remove(at, text.indexOf('\n', at + 1) - at);
    return text;
}

// The pixels of a PNG as 0xffRRGGBB words, row after row; empty unless it is an 8-bit palette PNG.
QByteArray pixelsOfPalettePng(const QByteArray& png)
{
    const bool palette8 = png.startsWith("\x89PNG\r\n\x1a\n") && png.mid(12, 4) == "IHDR"
        && png.at(24) == 8 && png.at(25) == 3;
    QImage image;
    if (!palette8 || !image.loadFromData(png, "PNG"))
        return QByteArray();
    image = image.convertToFormat(QImage::Format_RGB32);
    QByteArray pixels;
    for (int y = 0; y < image.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    return pixels;
}

QString digestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    QByteArray bytes = file.readAll();
    if (path.endsWith(".json"))
        bytes = withoutDate(bytes);
    if (path.endsWith(".png")) {
        bytes = pixelsOfPalettePng(bytes);
        if (bytes.isEmpty())
            return "<not an 8-bit palette PNG>";
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(32);
}

// "option set/output file" -> the first 128 bits of the SHA-256 of its bytes (a PNG's pixels).
const QMap<QString, QString>& expectedDigests()
{
    static const QMap<QString, QString> digests {
#include "exportidentity_digests.inc"
    };
    return digests;
}
}

void tst_ExportIdentity::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (qEnvironmentVariableIsSet("KELVO_PRINT_DIGESTS")) {
        m_dir.setAutoRemove(false);
        std::printf("outputs kept in %s\n", qPrintable(m_dir.path()));
    }
    m_card = m_dir.filePath("card");
    for (const Shot& shot : shots()) {
        QVERIFY(ShotWriter::write(m_card + "/" + shot.name + ".bmp", shot.spec, shot.fileLength));
    }
}

void tst_ExportIdentity::outputsAreUnchanged_data()
{
    QTest::addColumn<QString>("set");
    for (const QString& set : optionSets().keys())
        QTest::newRow(qPrintable(set)) << set;
}

void tst_ExportIdentity::outputsAreUnchanged()
{
    QFETCH(QString, set);
    const QString out = m_dir.filePath("out-" + set);
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/kelvo-export",
        optionSets().value(set) + QStringList { "--quiet", m_card, "-o", out });
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    QMap<QString, QString> actual;
    QDirIterator it(out, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        actual.insert(set + "/" + QFileInfo(path).fileName(), digestOf(path));
    }

    if (qEnvironmentVariableIsSet("KELVO_PRINT_DIGESTS")) {
        for (auto i = actual.cbegin(); i != actual.cend(); ++i)
            std::printf(
                "        { \"%s\", \"%s\" },\n", qPrintable(i.key()), qPrintable(i.value()));
    }

    QMap<QString, QString> expected;
    const QMap<QString, QString>& all = expectedDigests();
    for (auto i = all.cbegin(); i != all.cend(); ++i) {
        if (i.key().startsWith(set + "/"))
            expected.insert(i.key(), i.value());
    }
    QVERIFY(!expected.isEmpty());
    QStringList differences;
    for (auto i = expected.cbegin(); i != expected.cend(); ++i) {
        if (actual.value(i.key()) != i.value())
            differences.append(i.key() + " " + actual.value(i.key(), "<missing>"));
    }
    for (const QString& key : actual.keys()) {
        if (!expected.contains(key))
            differences.append(key + " <not expected>");
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join("\n")));
}

QTEST_GUILESS_MAIN(tst_ExportIdentity)
#include "tst_exportidentity.moc"
