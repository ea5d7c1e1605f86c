#include "shotcollector.h"

#include "shotdate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <vector>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

// A scan of a large card is dominated by file-system calls, so on Linux the walk reads each
// folder once with readdir, takes the entry types from it, and asks for nothing but the
// creation time of each matching file, relative to the open folder. Elsewhere it uses QDir.

namespace {
QString suffixOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool matches(const QString& name, const QString& lowerSuffix)
{
    return lowerSuffix.isEmpty() || suffixOf(name).toLower() == lowerSuffix;
}

QString childPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool creationTimeFromFileInfo(const QString& path, qint64* nanoseconds)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    *nanoseconds = kelvo::shotDate(info).toMSecsSinceEpoch() * 1000000;
    return true;
}

#ifdef Q_OS_LINUX
std::atomic<bool> g_statxWorks { true };

enum class LookUp { Found, Gone, Unsupported };

// Birth time, or modification time where the file system keeps none, of name in the folder
// open as folderFd (AT_FDCWD: name is a path). Links are followed, as QFileInfo does.
LookUp statxCreationTime(int folderFd, const char* name, qint64* nanoseconds)
{
    struct statx buffer;
    if (statx(folderFd, name, AT_STATX_SYNC_AS_STAT, STATX_BTIME | STATX_MTIME, &buffer) != 0)
        return errno == ENOSYS || errno == EPERM ? LookUp::Unsupported : LookUp::Gone;
    const struct statx_timestamp& t
        = (buffer.stx_mask & STATX_BTIME) ? buffer.stx_btime : buffer.stx_mtime;
    *nanoseconds = qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    return LookUp::Found;
}

struct Entry
{
    QString name;
    QString key; // the name in lower case: the listing's order
    bool isFolder = false;
    bool dated = false;
    qint64 created = 0;
};

void collectInto(const QString& folder, const QString& suffix, bool topLevelOnly,
    QVector<ShotCollector::DatedFile>* found)
{
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const int fd = dirfd(dir);
    std::vector<Entry> entries;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue; // hidden entries, "." and ".."
        bool isFolder = e->d_type == DT_DIR;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISLNK(st.st_mode)) {
                // A link to a file stands for the file. Links to folders are not followed,
                // and a broken link is a system entry.
                if (fstatat(fd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                    continue;
            } else if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
                continue;
            }
            isFolder = S_ISDIR(st.st_mode);
        } else if (e->d_type != DT_REG && !isFolder) {
            continue; // FIFOs, sockets and devices are system entries
        }
        Entry entry;
        entry.name = QFile::decodeName(e->d_name);
        entry.isFolder = isFolder;
        if (isFolder) {
            if (topLevelOnly)
                continue;
        } else {
            if (!matches(entry.name, suffix))
                continue;
            if (g_statxWorks) {
                const LookUp result = statxCreationTime(fd, e->d_name, &entry.created);
                if (result == LookUp::Gone)
                    continue;
                if (result == LookUp::Unsupported)
                    g_statxWorks = false; // a kernel or sandbox without statx
                entry.dated = result == LookUp::Found;
            }
        }
        entry.key = entry.name.toLower();
        entries.push_back(std::move(entry));
    }
    closedir(dir);

    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.key < b.key; });
    for (Entry& entry : entries) {
        const QString path = childPath(folder, entry.name);
        if (entry.isFolder) {
            collectInto(path, suffix, topLevelOnly, found);
            continue;
        }
        if (!entry.dated && !creationTimeFromFileInfo(path, &entry.created))
            continue;
        found->append(ShotCollector::DatedFile { path, entry.created });
    }
}
#else
void collectInto(const QString& folder, const QString& suffix, bool topLevelOnly,
    QVector<ShotCollector::DatedFile>* found)
{
    // A default listing: files, folders and drives, no hidden or system entries, "." and ".."
    // included, sorted by name without regard to case.
    const QFileInfoList entries = QDir(folder).entryInfoList();
    for (const QFileInfo& entry : entries) {
        if (entry.isFile()) {
            ShotCollector::DatedFile file { entry.absoluteFilePath(), 0 };
            if (matches(entry.fileName(), suffix)
                && creationTimeFromFileInfo(file.path, &file.created))
                found->append(file);
            continue;
        }
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (topLevelOnly || entry.isSymLink())
            continue;
        collectInto(entry.absoluteFilePath(), suffix, topLevelOnly, found);
    }
}
#endif
}

namespace ShotCollector {
QVector<DatedFile> collect(const QString& folder, const QString& suffixFilter, bool topLevelOnly)
{
    QVector<DatedFile> found;
    collectInto(QFileInfo(folder).absoluteFilePath(), suffixFilter.toLower(), topLevelOnly, &found);
    return found;
}

void sortNewestFirst(QVector<DatedFile>* files)
{
    std::stable_sort(files->begin(), files->end(),
        [](const DatedFile& a, const DatedFile& b) { return a.created > b.created; });
}

bool creationTime(const QString& path, qint64* nanoseconds)
{
#ifdef Q_OS_LINUX
    if (g_statxWorks) {
        const LookUp result
            = statxCreationTime(AT_FDCWD, QFile::encodeName(path).constData(), nanoseconds);
        if (result != LookUp::Unsupported)
            return result == LookUp::Found;
        g_statxWorks = false;
    }
#endif
    return creationTimeFromFileInfo(path, nanoseconds);
}
}
