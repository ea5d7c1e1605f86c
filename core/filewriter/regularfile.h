#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace kelvo {

// What tells one version of a file from another: where it lives, its length and its last
// modification. A file replaced, truncated or rewritten since it was read has another stamp.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;

    bool isValid() const { return size >= 0; }
    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modifiedNs == other.modifiedNs;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }

    static FileStamp of(const struct stat& status);
    // The stamp of the file at path now (a link is followed); invalid when there is none.
    static FileStamp ofPath(const QString& path);
};

// A file opened for reading without ever blocking (opening a pipe would wait for a writer),
// and only when it is a regular file; closed when it goes.
class RegularFile
{
public:
    enum class Links { Follow, Refuse };

    RegularFile() = default;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // Opens path (an encoded name). On failure the reason: "the file no longer exists", "not a
    // regular file", "a link stands in its place" (Links::Refuse) or the system's own text.
    bool open(const QByteArray& path, QString* reason, Links links = Links::Follow);

    int fd() const { return m_fd; }
    qint64 size() const { return m_status.st_size; }
    FileStamp stamp() const { return FileStamp::of(m_status); }
    // Whether open() failed because nothing is at the path.
    bool missing() const { return m_missing; }

    // Up to length bytes into data, fewer only at the end of the file; -1 with the reason.
    int read(char* data, int length, QString* reason);

private:
    int m_fd = -1;
    bool m_missing = false;
    struct stat m_status = {};
};

// Reads the whole regular file at path when it holds at most maxBytes: a pipe, a device or a
// longer file is refused before anything is read, and so is a file that grew while it was read.
// missing (when given) tells that nothing is at the path.
bool readSmallFile(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* reason,
    RegularFile::Links links = RegularFile::Links::Follow, bool* missing = nullptr);

} // namespace kelvo
