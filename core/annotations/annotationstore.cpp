#include "annotationstore.h"

#include "atomicfilewriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// An annotation file is a few KiB; anything far larger is not one of ours.
constexpr qint64 sizeLimit = 4 * 1024 * 1024;
}

AnnotationStore::AnnotationStore(const QString& folder)
    : m_folder(folder)
{
}

QString AnnotationStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/kelvo/annotations");
}

QString AnnotationStore::keyOf(const QByteArray& shotBytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(shotBytes, QCryptographicHash::Sha256).toHex());
}

QString AnnotationStore::keyOfFile(const QString& path, QString* error)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString AnnotationStore::pathOf(const QString& key) const
{
    return m_folder + QLatin1Char('/') + key + QStringLiteral(".json");
}

AnnotationStore::Loaded AnnotationStore::load(const QString& key) const
{
    Loaded loaded;
    QFile file(pathOf(key));
    if (!file.exists())
        return loaded;
    loaded.status = Loaded::Damaged;
    if (!QFileInfo(file).isFile() || file.size() > sizeLimit) {
        loaded.reason = QStringLiteral("not an annotation file");
        return loaded;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.reason = file.errorString();
        return loaded;
    }
    const QByteArray json = file.read(sizeLimit + 1);
    switch (ShotAnnotations::fromJson(json, &loaded.annotations, &loaded.reason)) {
    case ShotAnnotations::Read::Ok:
        loaded.status = Loaded::Ok;
        break;
    case ShotAnnotations::Read::Newer:
        loaded.status = Loaded::Newer;
        break;
    case ShotAnnotations::Read::Damaged:
        break;
    }
    return loaded;
}

bool AnnotationStore::save(const QString& key, const ShotAnnotations& annotations,
    const QString& shotName, QString* error) const
{
    const QString path = pathOf(key);
    // Looked at again right before writing: another Kelvo may have written it meanwhile.
    const Loaded stored = load(key);
    if (stored.status == Loaded::Newer) {
        if (error)
            *error = QStringLiteral("written by a newer version (%1)").arg(stored.reason);
        return false;
    }
    if (stored.status == Loaded::Ok && stored.annotations == annotations)
        return true;
    if (annotations.isEmpty() && stored.status == Loaded::None)
        return true;
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(m_folder);
        return false;
    }
    return kelvo::writeFileAtomically(path, annotations.toJson(shotName), error);
}
