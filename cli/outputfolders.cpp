/*
 * Makes the folders that outputs are written into, in two steps with different trust. The output
 * folder itself is created by path and its new names are synced to disk. Folders below it are
 * walked one component at a time through directory descriptors, so that each is created and opened
 * relative to the one just checked.
 */
#include "outputfolders.h"

#include "atomicfilewriter.h"
#include "systemerror.h"

#include <QFile>
#include <QStringList>
#include <QVector>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OutputFolders {
bool makeOutputDir(const QString& outputDir, QString* error)
{
    QList<QByteArray> made;
    if (!kelvo::makeFolders(outputDir, error, &made))
        return false;
    // The names of the folders made here are durable once the folder holding each is synced
    // (OUTDIR's own names are synced after the run writes them).
    for (const QByteArray& folder : qAsConst(made)) {
        // The search starts before the last character, so a trailing slash is not taken for the
        // separator. "out/x" gives "out", "/x" gives "/" because at least one character is kept,
        // and "x" gives ".".
        const int slash = folder.lastIndexOf('/', folder.size() - 2);
        const QByteArray parent = slash < 0 ? QByteArray(".") : folder.left(qMax(slash, 1));
        if (!kelvo::syncFolder(QFile::decodeName(parent), error))
            return false;
    }
    return true;
}

bool makeBelow(const QString& outputDir, const QString& below, QString* error)
{
    int folder = ::open(QFile::encodeName(outputDir).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        *error = kelvo::systemErrorText(errno);
        return false;
    }
    QString shown = outputDir;
    const QStringList parts = below.split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QByteArray name = QFile::encodeName(part);
        shown += '/' + part;
        // An existing name is no error here, since another worker may have just made the same
        // folder. Whether it is a real folder is decided by the open that follows.
        if (::mkdirat(folder, name.constData(), 0777) != 0 && errno != EEXIST) {
            *error = QString("cannot create the folder %1: %2")
                         .arg(shown, kelvo::systemErrorText(errno));
            ::close(folder);
            return false;
        }
        // O_NOFOLLOW together with O_DIRECTORY makes the open fail on a link, even one that leads
        // to a folder.
        const int next
            = ::openat(folder, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved at once, because close and fstatat may overwrite errno before the message is
        // built.
        const int code = errno;
        ::close(folder);
        if (next < 0) {
            // The refusal already stands; this look only chooses the wording of the message.
            struct stat st;
            const bool isLink = ::fstatat(AT_FDCWD, QFile::encodeName(shown).constData(), &st,
                                    AT_SYMLINK_NOFOLLOW)
                    == 0
                && S_ISLNK(st.st_mode);
            if (isLink)
                *error = QString("%1 is a link; nothing is written through it").arg(shown);
            else
                *error = QString("cannot create the folder %1: %2")
                             .arg(shown, kelvo::systemErrorText(code));
            return false;
        }
        folder = next;
    }
    ::close(folder);
    return true;
}
}
