#include "shotcollector.h"

#include "parallelfor.h"
#include "shotdate.h"
#include "systemerror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <vector>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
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

struct WalkOptions
{
    QString suffix; // lower case
    QByteArray asciiSuffix; // the same, when it is plain ASCII; compared on the listing's bytes
    bool recursive = true;
    bool dated = true; // look up each file's creation time
    QVector<ShotCollector::Unlisted>* unlisted = nullptr;
};

struct Found
{
    QString below;
    qint64 created = 0;
    bool viaLink = false;
};

// A plain ASCII name decodes to itself in any file-name encoding Qt uses.
bool isAscii(const char* name)
{
    for (; *name; ++name) {
        if (uchar(*name) >= 0x80)
            return false;
    }
    return true;
}

// What toLower() gives for a plain ASCII name, without its general case tables.
QString asciiLower(const QString& name)
{
    QString lower(name.size(), Qt::Uninitialized);
    const QChar* in = name.constData();
    QChar* out = lower.data();
    for (int i = 0; i < name.size(); ++i) {
        const ushort c = in[i].unicode();
        out[i] = QChar(c >= 'A' && c <= 'Z' ? ushort(c + ('a' - 'A')) : c);
    }
    return lower;
}

QByteArray asciiOrEmpty(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return QByteArray();
    }
    return text.toLatin1();
}

// Whether the name of a listed entry has the walk's suffix. A plain ASCII suffix is compared
// on the bytes, without decoding; anything else as text, the way matches() does.
bool hasWantedSuffix(const char* name, const QString& decoded, const WalkOptions& how)
{
    if (how.suffix.isEmpty())
        return true;
    const char* dot = std::strrchr(name, '.');
    if (!how.asciiSuffix.isEmpty() && dot && isAscii(dot + 1))
        return qstricmp(dot + 1, how.asciiSuffix.constData()) == 0;
    return matches(decoded, how.suffix);
}

void tellUnlisted(const WalkOptions& how, const QString& path, const QString& reason)
{
    if (how.unlisted)
        how.unlisted->append({ path, reason });
}

#ifdef Q_OS_LINUX
std::atomic<bool> g_statxWorks { true };

enum class LookUp { Found, Gone, Unsupported };

// The shot's time (kelvo::shotNanoseconds: the earlier of birth and modification) of name in
// the folder open as folderFd (AT_FDCWD: name is a path). Links are followed, as QFileInfo does.
LookUp statxCreationTime(int folderFd, const char* name, qint64* nanoseconds, int flags = 0)
{
    struct statx buffer;
    if (statx(folderFd, name, AT_STATX_SYNC_AS_STAT | flags, STATX_BTIME | STATX_MTIME, &buffer)
        != 0)
        return errno == ENOSYS || errno == EPERM ? LookUp::Unsupported : LookUp::Gone;
    const auto ns
        = [](const struct statx_timestamp& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    *nanoseconds = kelvo::shotNanoseconds(
        buffer.stx_mask & STATX_BTIME, ns(buffer.stx_btime), ns(buffer.stx_mtime));
    return LookUp::Found;
}

struct Entry
{
    QString name;
    QString key; // the name in lower case: the listing's order
    bool isFolder = false;
    bool isLink = false;
    qint64 created = 0;
};

// The entries of the folder `below` the walk's root, in the listing's order. What it leaves out
// is told to how.unlisted.
std::vector<Entry> readFolder(const QString& root, const QString& below, const WalkOptions& how)
{
    const QString folder = below.isEmpty() ? root : childPath(root, below);
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        tellUnlisted(how, folder, "cannot be read: " + kelvo::systemErrorText(errno));
        return {};
    }
    const int fd = dirfd(dir);
    std::vector<Entry> entries;
    errno = 0;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue; // hidden entries, "." and ".."
        bool isFolder = e->d_type == DT_DIR;
        bool isFile = e->d_type == DT_REG;
        bool isLink = false;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone meanwhile
            if (S_ISLNK(st.st_mode)) {
                // A link to a file stands for the file. Links to folders are not followed,
                // and a broken link is a system entry.
                isFolder = false;
                isFile = fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
                isLink = true;
            } else {
                isFolder = S_ISDIR(st.st_mode);
                isFile = S_ISREG(st.st_mode);
            }
        }
        const bool ascii = isAscii(e->d_name);
        Entry entry;
        entry.name = ascii ? QString::fromLatin1(e->d_name) : QFile::decodeName(e->d_name);
        entry.isLink = isLink;
        const bool wanted = isFolder ? how.recursive : hasWantedSuffix(e->d_name, entry.name, how);
        if (!wanted)
            continue;
        if (!isFolder && !isFile) {
            // FIFOs, sockets, devices and broken links: system entries, never opened.
            tellUnlisted(how, childPath(folder, entry.name), "not a regular file");
            continue;
        }
        if (!ascii && QFile::encodeName(entry.name) != e->d_name) {
            tellUnlisted(how, childPath(folder, entry.name), "its name is not valid UTF-8");
            continue;
        }
        entry.isFolder = isFolder;
        if (isFile && how.dated) {
            if (g_statxWorks) {
                const LookUp result = statxCreationTime(fd, e->d_name, &entry.created);
                if (result == LookUp::Gone)
                    continue;
                if (result == LookUp::Unsupported) {
                    g_statxWorks = false; // a kernel or sandbox without statx
                }
            }
            if (!g_statxWorks
                && !creationTimeFromFileInfo(childPath(folder, entry.name), &entry.created))
                continue;
        }
        entry.key = ascii ? asciiLower(entry.name) : entry.name.toLower();
        entries.push_back(std::move(entry));
    }
    closedir(dir);

    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

QString pathBelow(const QString& below, const QString& name)
{
    if (below.isEmpty())
        return name;
    QString path;
    path.reserve(below.size() + 1 + name.size());
    path.append(below).append(QLatin1Char('/')).append(name);
    return path;
}

// Reads the folder `below` the walk's root and goes down into its sub-folders where they stand
// in the listing.
void walkInto(
    const QString& root, const QString& below, const WalkOptions& how, std::vector<Found>* found)
{
    for (const Entry& entry : readFolder(root, below, how)) {
        const QString path = pathBelow(below, entry.name);
        if (entry.isFolder)
            walkInto(root, path, how, found);
        else
            found->push_back(Found { path, entry.created, entry.isLink });
    }
}

// The walk of a large tree on several threads, with the result of walkInto(). The top folders
// are read first, each folder's entries in its place, until there are enough sub-folders to
// share out; each of those is walked on a thread of its own, and the parts are put together in
// the listing's order, the unlisted entries too.
void walkInParallel(
    const QString& root, const WalkOptions& how, int threads, std::vector<Found>* found)
{
    struct Part
    {
        QString folder; // a sub-folder to walk, or empty for the files and notes below
        std::vector<Found> found;
        QVector<ShotCollector::Unlisted> unlisted;
    };
    // Reads one folder into parts: its notes and files as they come, its sub-folders unread.
    auto read = [&root, &how](const QString& below, std::vector<Part>* parts) {
        parts->emplace_back();
        WalkOptions reading = how;
        reading.unlisted = &parts->back().unlisted;
        const std::vector<Entry> entries = readFolder(root, below, reading);
        for (const Entry& entry : entries) {
            const QString path = pathBelow(below, entry.name);
            if (entry.isFolder) {
                parts->emplace_back();
                parts->back().folder = path;
            } else {
                if (!parts->back().folder.isEmpty())
                    parts->emplace_back();
                parts->back().found.push_back(Found { path, entry.created, entry.isLink });
            }
        }
    };
    std::vector<Part> parts;
    read(QString(), &parts);
    constexpr int levels = 3; // deeper than a card's DCIM/100 there is little to share out
    for (int level = 1; level < levels; ++level) {
        const auto folders = std::count_if(
            parts.begin(), parts.end(), [](const Part& p) { return !p.folder.isEmpty(); });
        if (folders == 0 || folders >= threads)
            break;
        std::vector<Part> deeper;
        for (Part& part : parts) {
            if (part.folder.isEmpty())
                deeper.push_back(std::move(part));
            else
                read(part.folder, &deeper);
        }
        parts = std::move(deeper);
    }

    kelvo::parallelFor(int(parts.size()), threads, [&](int i) {
        Part& part = parts[size_t(i)];
        if (part.folder.isEmpty())
            return;
        WalkOptions walking = how;
        walking.unlisted = &part.unlisted;
        walkInto(root, part.folder, walking, &part.found);
    });
    for (Part& part : parts) {
        found->insert(found->end(), std::make_move_iterator(part.found.begin()),
            std::make_move_iterator(part.found.end()));
        if (how.unlisted)
            *how.unlisted += part.unlisted;
    }
}
#else
// A default listing: files, folders and drives, no hidden or system entries, "." and ".."
// included, sorted by name without regard to case.
void walkInto(
    const QString& root, const QString& below, const WalkOptions& how, std::vector<Found>* found)
{
    const QString folder = below.isEmpty() ? root : childPath(root, below);
    QDir dir(folder);
    if (!dir.isReadable()) {
        tellUnlisted(how, folder, QStringLiteral("cannot be read"));
        return;
    }
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const QString path = below.isEmpty() ? name : below + QLatin1Char('/') + name;
        if (entry.isFile()) {
            Found file { path, 0, entry.isSymLink() };
            if (matches(name, how.suffix)
                && (!how.dated
                    || creationTimeFromFileInfo(entry.absoluteFilePath(), &file.created)))
                found->push_back(file);
            continue;
        }
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (!how.recursive || entry.isSymLink())
            continue;
        walkInto(root, path, how, found);
    }
}

void walkInParallel(const QString& root, const WalkOptions& how, int, std::vector<Found>* found)
{
    walkInto(root, QString(), how, found);
}
#endif
}

namespace ShotCollector {
QVector<DatedFile> collect(const QString& folder, const QString& suffixFilter, bool topLevelOnly)
{
    WalkOptions how;
    how.suffix = suffixFilter.toLower();
    how.asciiSuffix = asciiOrEmpty(how.suffix);
    how.recursive = !topLevelOnly;
    std::vector<Found> found;
    const QString root = QFileInfo(folder).absoluteFilePath();
    walkInto(root, QString(), how, &found);
    QVector<DatedFile> files;
    files.reserve(int(found.size()));
    for (const Found& file : found)
        files.append(DatedFile { childPath(root, file.below), file.created });
    return files;
}

QVector<FoundFile> walk(const QString& folder, const Walk& how)
{
    WalkOptions options;
    options.suffix = how.suffix.toLower();
    options.asciiSuffix = asciiOrEmpty(options.suffix);
    options.recursive = how.recursive;
    options.dated = false;
    options.unlisted = how.unlisted;
    std::vector<Found> found;
    if (how.threads > 1 && how.recursive)
        walkInParallel(folder, options, how.threads, &found);
    else
        walkInto(folder, QString(), options, &found);
    QVector<FoundFile> files;
    files.reserve(int(found.size()));
    for (Found& file : found)
        files.append(FoundFile { std::move(file.below), file.viaLink });
    return files;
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

bool creationTimeOfOpenFile(int fd, qint64* nanoseconds)
{
#ifdef Q_OS_LINUX
    if (g_statxWorks) {
        const LookUp result = statxCreationTime(fd, "", nanoseconds, AT_EMPTY_PATH);
        if (result != LookUp::Unsupported)
            return result == LookUp::Found;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    *nanoseconds = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
#else
    Q_UNUSED(fd);
    Q_UNUSED(nanoseconds);
    return false;
#endif
}
}
