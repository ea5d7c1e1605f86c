#include "annotationstore.h"

#include "atomicfilewriter.h"
#include "regularfile.h"
#include "systemerror.h"
#include "temporaries.h"
#include "xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <openssl/evp.h>

namespace {
QString hexOf(const unsigned char* digest, unsigned int length)
{
    static const char digits[] = "0123456789abcdef";
    QString hex(int(2 * length), Qt::Uninitialized);
    QChar* out = hex.data();
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = QLatin1Char(digits[digest[i] >> 4]);
        out[2 * i + 1] = QLatin1Char(digits[digest[i] & 15]);
    }
    return hex;
}
}

AnnotationStore::AnnotationStore(const QString& folder)
    : m_folder(folder)
{
}

QString AnnotationStore::defaultFolder()
{
    return kelvo::XdgFolders::dataHome() + QStringLiteral("/kelvo/annotations");
}

QString AnnotationStore::keyOf(const QByteArray& shotBytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(
            shotBytes.constData(), size_t(shotBytes.size()), digest, &length, EVP_sha256(), nullptr)
        != 1)
        qFatal("libcrypto cannot compute SHA-256");
    return hexOf(digest, length);
}

QString AnnotationStore::keyOfFile(const QString& path, QString* error)
{
    // A shot is far smaller; the limit only keeps a huge file or a device from being read.
    constexpr qint64 keyedLimit = 64 * 1024 * 1024;
    QByteArray bytes;
    QString reason;
    if (!kelvo::readSmallFile(path, keyedLimit, &bytes, &reason)) {
        if (error)
            *error = reason;
        return QString();
    }
    return keyOf(bytes);
}

QString AnnotationStore::pathOf(const QString& key) const
{
    return m_folder + QLatin1Char('/') + key + QStringLiteral(".json");
}

AnnotationStore::Loaded AnnotationStore::load(const QString& key) const
{
    Loaded loaded;
    QByteArray json;
    bool missing = false;
    // Opened without blocking and without following a link: a pipe or a link put in the
    // file's place is refused, and so left alone.
    if (!kelvo::readSmallFile(pathOf(key), ShotAnnotations::fileLimit, &json, &loaded.reason,
            kelvo::RegularFile::Links::Refuse, &missing)) {
        loaded.status = missing ? Loaded::None : Loaded::Damaged;
        if (missing)
            loaded.reason.clear();
        return loaded;
    }
    switch (ShotAnnotations::fromJson(json, &loaded.annotations, &loaded.reason)) {
    case ShotAnnotations::Read::Ok:
        loaded.status = Loaded::Ok;
        break;
    case ShotAnnotations::Read::Newer:
        loaded.status = Loaded::Newer;
        break;
    case ShotAnnotations::Read::Damaged:
        loaded.status = Loaded::Damaged;
        break;
    }
    return loaded;
}

bool AnnotationStore::holdsAnyWork() const
{
    // Anything named like a kept file counts, whatever it is: a wrong answer costs a key, never
    // a shot's work.
    DIR* dir = ::opendir(QFile::encodeName(m_folder).constData());
    if (!dir)
        return errno != ENOENT && errno != ENOTDIR;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const size_t length = std::strlen(entry->d_name);
        if (length > 5 && std::strcmp(entry->d_name + length - 5, ".json") == 0) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

AnnotationStore::Loaded AnnotationStore::loadForShot(const QByteArray& shotBytes) const
{
    return holdsAnyWork() ? load(keyOf(shotBytes)) : Loaded();
}

QString AnnotationStore::damagedNote(const QString& key, const QString& reason) const
{
    return QStringLiteral("the kept annotations %1 cannot be read (%2); they are left as they are")
        .arg(pathOf(key), reason);
}

bool AnnotationStore::save(const QString& key, const ShotAnnotations& annotations,
    const QString& shotName, QString* error) const
{
    const auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Looked at again right before writing: another Kelvo may have written it meanwhile.
    const Loaded stored = load(key);
    if (stored.status == Loaded::Newer)
        return refuse(QStringLiteral("written by a newer version (%1)").arg(stored.reason));
    if (stored.status == Loaded::Damaged)
        return refuse(QStringLiteral("the kept file cannot be read (%1) and is left as it is")
                          .arg(stored.reason));
    if (stored.status == Loaded::Ok && stored.annotations == annotations)
        return true;
    if (annotations.isEmpty() && stored.status == Loaded::None)
        return true;

    // What the reader would refuse is never written: it would be lost at the next opening.
    const QByteArray json = annotations.toJson(shotName);
    if (json.size() > ShotAnnotations::fileLimit)
        return refuse(QStringLiteral("the annotations are larger than %1 bytes")
                          .arg(ShotAnnotations::fileLimit));
    ShotAnnotations check;
    QString reason;
    if (ShotAnnotations::fromJson(json, &check, &reason) != ShotAnnotations::Read::Ok)
        return refuse(QStringLiteral("the annotations are not valid: %1").arg(reason));

    QString folderError;
    if (!kelvo::makeFolders(m_folder, &folderError))
        return refuse(QStringLiteral("cannot create the folder %1: %2").arg(m_folder, folderError));
    // What a Kelvo killed while saving left, once per store.
    if (!m_staleRemoved) {
        kelvo::Temporaries::removeStale(m_folder);
        m_staleRemoved = true;
    }
    return kelvo::writeFileAtomically(pathOf(key), json, error);
}

bool AnnotationStore::setAside(const QString& key, QString* movedTo, QString* error) const
{
    const QString path = pathOf(key);
    QString target = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = path + QStringLiteral(".damaged.%1").arg(n);
    // rename() moves a link or a pipe itself, never what it points to or holds.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData())
        != 0) {
        if (error)
            *error = kelvo::systemErrorText(errno);
        return false;
    }
    kelvo::syncFolder(m_folder);
    if (movedTo)
        *movedTo = target;
    return true;
}
