#include "annotationstore.h"

#include "atomicfilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <openssl/evp.h>

namespace {
// An annotation file is a few KiB; anything far larger is not one of ours.
constexpr qint64 sizeLimit = 4 * 1024 * 1024;

// libcrypto's SHA-256 uses the processor's SHA instructions where there are any, several times
// faster than a portable one; the key of every kept file stays the same.
struct DigestContextFree
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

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
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/kelvo/annotations");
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
    QFile file(path);
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        qFatal("libcrypto cannot compute SHA-256");
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(buffer.data(), buffer.size());
        if (read < 0) {
            if (error)
                *error = file.errorString();
            return QString();
        }
        if (read == 0)
            break;
        EVP_DigestUpdate(context.get(), buffer.constData(), size_t(read));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    return hexOf(digest, length);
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
