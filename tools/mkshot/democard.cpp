#include "democard.h"

#include "fuzzinput.h"
#include "parallelfor.h"
#include "scene.h"
#include "shotcollector.h"
#include "shotwriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

#include <cmath>
#include <random>
#include <vector>

namespace {
constexpr quint32 seedBase = 20241118;

bool fail(QString* error, const QString& message)
{
    *error = message;
    return false;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
}

// Writes the shot so that its creation time is later than *lastCreated. File systems stamp
// times with a coarse clock, so the file is written again until its time has moved on.
bool writeInOrder(
    const QString& path, const ShotSpec& spec, qint64* lastCreated, int fileLength = -1)
{
    for (int attempt = 0; attempt < 100000; ++attempt) {
        QFile::remove(path);
        if (!ShotWriter::write(path, spec, fileLength))
            return false;
        qint64 created = 0;
        if (!ShotCollector::creationTime(path, &created))
            return false;
        if (created > *lastCreated) {
            *lastCreated = created;
            return true;
        }
    }
    return false;
}

// The pieces a large card is made of: each scene's field without noise, rendered once, and a
// table of standard normal values, so that a shot costs a pass over its pixels and no more.
class CardShots
{
public:
    CardShots()
        : m_scenes(demoScenes())
    {
        for (Scene scene : qAsConst(m_scenes)) {
            scene.noise = 0.0;
            m_fields.append(renderField(scene, seedBase));
        }
        std::mt19937 random(seedBase);
        for (double& value : m_normal) {
            const double u1 = (double(random()) + 0.5) / 4294967296.0;
            const double u2 = (double(random()) + 0.5) / 4294967296.0;
            value = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
        }
    }

    // Shot number index (from 0): scene index modulo the scenes, the room a little warmer or
    // colder each time the scenes come round, and noise of its own.
    QByteArray build(int index) const
    {
        const int sceneCount = m_scenes.size();
        const Scene& scene = m_scenes.at(index % sceneCount);
        const QVector<double>& base = m_fields.at(index % sceneCount);
        const double room = 0.1 * ((index / sceneCount) % 41 - 20);
        quint64 state = 0x9e3779b97f4a7c15ULL * quint64(index + 1);
        QVector<double> field(base.size());
        for (int i = 0; i < field.size(); ++i) {
            // splitmix64: a different stream of noise for every shot.
            quint64 z = (state += 0x9e3779b97f4a7c15ULL);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            z ^= z >> 31;
            field[i] = base.at(i) + room + scene.noise * m_normal[z % m_normal.size()];
        }
        const quint8 models[] = { 1, 2, 3, 5, 9 };
        ShotSpec spec = shotOf(field, 320, 240, models[index % 5]);
        spec.emissivity = scene.emissivity;
        spec.longVariant = index % 3 == 1;
        spec.unitFlag = index % 4 == 3 ? 1 : 0;
        return ShotWriter::build(spec);
    }

private:
    QVector<Scene> m_scenes;
    QVector<QVector<double>> m_fields;
    std::array<double, 4093> m_normal {}; // a prime, so the noise does not repeat in rows
};
}

namespace DemoCard {
bool writeCard(const QString& folder, int count, QString* error)
{
    const QString shots = QDir(folder).filePath(QStringLiteral("DCIM/100IMAGE"));
    if (!QDir().mkpath(shots))
        return fail(error, QStringLiteral("cannot create %1").arg(shots));
    const CardShots card;
    const int digits = qMax(4, int(QString::number(count).size()));
    const QDateTime firstShot(QDate(2024, 11, 18), QTime(9, 12, 4));
    // Made on every core a batch at a time, written one after another in their order.
    constexpr int batch = 64;
    std::vector<QByteArray> bytes(batch);
    for (int first = 0; first < count; first += batch) {
        const int size = qMin(batch, count - first);
        kelvo::parallelFor(size, QThread::idealThreadCount(),
            [&](int i) { bytes[size_t(i)] = card.build(first + i); });
        for (int i = 0; i < size; ++i) {
            const int number = first + i + 1;
            const QString path = QStringLiteral("%1/IR_%2.bmp")
                                     .arg(shots)
                                     .arg(number, digits, 10, QLatin1Char('0'));
            if (!writeBytes(path, bytes[size_t(i)]))
                return fail(error, QStringLiteral("cannot write %1").arg(path));
            if (!ShotWriter::setFileTime(path, firstShot.addSecs(qint64(number) * 180)))
                return fail(error, QStringLiteral("cannot set the time of %1").arg(path));
        }
    }
    return true;
}

bool write(const QString& folder, QString* error)
{
    const QDir card(folder);
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("cannot create %1").arg(folder));

    const QVector<Scene> scenes = demoScenes();
    const quint8 models[] = { 1, 2, 3, 5, 9 };
    // The first shot of the card, then one every few hours.
    const QDateTime firstShot(QDate(2024, 11, 18), QTime(9, 12, 4));
    qint64 lastCreated = 0;
    for (int i = 0; i < scenes.size(); ++i) {
        const Scene& scene = scenes.at(i);
        ShotSpec spec = shotOf(renderField(scene, seedBase + quint32(i)), 320, 240, models[i % 5]);
        spec.emissivity = scene.emissivity;
        spec.longVariant = i % 3 == 1;
        spec.unitFlag = i % 4 == 3 ? 1 : 0;
        const QString path = card.filePath(QStringLiteral("DCIM/%1IMAGE/IR_%2.bmp")
                                               .arg(i < 15 ? 100 : 101)
                                               .arg(i + 1, 4, 10, QLatin1Char('0')));
        if (!writeInOrder(path, spec, &lastCreated))
            return fail(error, QStringLiteral("cannot write %1").arg(path));
        const QDateTime taken = firstShot.addSecs(i * 2 * 3600 + (i * 7919) % 5400);
        if (!ShotWriter::setFileTime(path, taken))
            return fail(error, QStringLiteral("cannot set the time of %1").arg(path));
    }

    // Files a scan passes over: another suffix, a hidden shot; and a cut shot that is listed
    // but refused when opened.
    const ShotSpec first = shotOf(renderField(scenes.first(), seedBase), 320, 240, 5);
    const QImage picture = QImage::fromData(ShotWriter::bitmapPart(first), "BMP");
    const QString photo = card.filePath(QStringLiteral("DCIM/100IMAGE/IR_0001.jpg"));
    if (picture.isNull() || !picture.save(photo, "JPG", 85)) {
        if (!writeBytes(
                card.filePath(QStringLiteral("DCIM/100IMAGE/IR_0001.bmp.txt")), "not a shot\n"))
            return fail(error, QStringLiteral("cannot write %1").arg(photo));
    }
    if (!ShotWriter::write(card.filePath(QStringLiteral("DCIM/100IMAGE/.IR_0000.bmp")), first))
        return fail(error, QStringLiteral("cannot write the hidden shot"));
    const QString cut = card.filePath(
        QStringLiteral("DCIM/101IMAGE/IR_%1.bmp").arg(scenes.size() + 1, 4, 10, QLatin1Char('0')));
    if (!writeInOrder(cut, first, &lastCreated, 150000)
        || !ShotWriter::setFileTime(cut, firstShot.addSecs(scenes.size() * 2 * 3600)))
        return fail(error, QStringLiteral("cannot write %1").arg(cut));
    if (!writeBytes(card.filePath(QStringLiteral("MISC/CONFIG.TXT")), "lang=0\nunit=0\n"))
        return fail(error, QStringLiteral("cannot write MISC/CONFIG.TXT"));
    return true;
}

bool writeFuzzSeeds(const QString& folder, QString* error)
{
    const QDir dir(folder);
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("cannot create %1").arg(folder));
    const QVector<Scene> scenes = demoScenes();
    const QVector<double> field = renderField(scenes.at(2), seedBase);
    int n = 0;
    auto put = [&](const QByteArray& bytes) {
        // In the fuzz target's form: the shot without its picture and level bytes.
        return writeBytes(dir.filePath(QStringLiteral("seed-%1").arg(++n, 3, 10, QLatin1Char('0'))),
            FuzzInput::compact(bytes));
    };
    bool ok = true;
    // Every model code in both lengths, on a small picture: the decoder takes the same paths
    // for any size, and a small one decodes fast, so the fuzzer runs thousands of times a
    // second. Two full-size shots keep the camera's own size among the seeds.
    const QVector<double> little = renderField(scenes.at(2), seedBase, 40, 30);
    for (int code : { 1, 2, 3, 5, 9, 0, 255 }) {
        ShotSpec spec = shotOf(little, 40, 30, quint8(code));
        ok = ok && put(ShotWriter::build(spec));
        spec.longVariant = true;
        spec.unitFlag = 1;
        ok = ok && put(ShotWriter::build(spec));
    }
    for (int code : { 1, 5 })
        ok = ok && put(ShotWriter::build(shotOf(field, 320, 240, quint8(code))));
    // Other picture sizes: the trailer moves with W x H.
    const QVector<double> small = renderField(scenes.at(0), seedBase, 100, 90);
    ok = ok && put(ShotWriter::build(shotOf(small, 100, 90, 1)));
    ok = ok
        && put(ShotWriter::build(shotOf(QVector<double>(2 * 38409, 20.0), 2, 38409, 9), 231013));
    ok = ok && put(ShotWriter::build(shotOf(QVector<double>(1, 36.6), 1, 1, 5)));
    // A single column and a single row whose trailer just fits. One pixel more gives 76801 or
    // 76819 pixels, one past the bound of either length; both are primes, so only a picture
    // one pixel wide or high reaches them, and from these a step of one does.
    ok = ok && put(ShotWriter::build(shotOf(QVector<double>(76800, 20.0), 1, 76800, 1)));
    ok = ok && put(ShotWriter::build(shotOf(QVector<double>(76818, 20.0), 76818, 1, 5), 231013));
    // Equal calibration levels and broken headers, on the small picture too.
    ShotSpec flat = shotOf(little, 40, 30, 5);
    flat.lowLevel = flat.highLevel;
    const QByteArray good = ShotWriter::build(flat);
    ok = ok && put(good);
    for (const auto& header : { std::make_pair(-320, 240), std::make_pair(320, 0),
             std::make_pair(65536, 65536), std::make_pair(320, 241) }) {
        QByteArray bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[18 + i] = char((quint32(header.first) >> (8 * i)) & 0xff);
            bytes[22 + i] = char((quint32(header.second) >> (8 * i)) & 0xff);
        }
        ok = ok && put(bytes);
    }
    // Files of other lengths, as an input can stand for them: longer than either shot, and a
    // head alone for every shorter file.
    for (int length : { 231014, 232000, 54 })
        ok = ok && put(ShotWriter::build(flat, length));
    return ok || fail(error, QStringLiteral("cannot write the seeds into %1").arg(folder));
}
}
