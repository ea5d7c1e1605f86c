#include "drivewatcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

DriveWatcher::DriveWatcher(const DrivePaths& paths, QObject* parent)
    : QObject(parent)
    , m_probe(paths)
{
    const QByteArray table = QFile::encodeName(paths.mountTable);
    m_tableFd = ::open(table.constData(), O_RDONLY | O_CLOEXEC);
    if (m_tableFd >= 0) {
        // Only the kernel's table ever signals an exception; a plain file never wakes this.
        m_mountNotifier = new QSocketNotifier(m_tableFd, QSocketNotifier::Exception, this);
        connect(m_mountNotifier, &QSocketNotifier::activated, this, &DriveWatcher::checkDisks);
    }

    // A written table changes as a file: settle the burst of events one rewrite makes first.
    m_settle.setSingleShot(true);
    m_settle.setInterval(30);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        watchTableFile();
        checkDisks();
    });
    if (!paths.mountTable.startsWith(QLatin1String("/proc/"))) {
        m_fileWatcher = new QFileSystemWatcher(this);
        connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, &m_settle,
            qOverload<>(&QTimer::start));
        connect(m_fileWatcher, &QFileSystemWatcher::directoryChanged, &m_settle,
            qOverload<>(&QTimer::start));
        watchTableFile();
    }

    m_disks = m_probe.scan();
}

DriveWatcher::~DriveWatcher()
{
    delete m_mountNotifier;
    if (m_tableFd >= 0)
        ::close(m_tableFd);
}

void DriveWatcher::refreshDisks()
{
    m_disks = m_probe.scan();
    emit disksFresh(m_disks.size());
}

void DriveWatcher::checkDisks()
{
    const QStringList now = m_probe.scan();
    if (now == m_disks)
        return;
    m_disks = now;
    emit disksFresh(m_disks.size());
}

void DriveWatcher::watchTableFile()
{
    // Replacing the file drops its watch; the folder's watch sees the new one arrive.
    if (!m_fileWatcher)
        return;
    const QFileInfo table(m_probe.paths().mountTable);
    const QStringList watched = m_fileWatcher->files() + m_fileWatcher->directories();
    if (table.exists() && !watched.contains(table.filePath()))
        m_fileWatcher->addPath(table.filePath());
    if (QFileInfo(table.path()).isDir() && !watched.contains(table.path()))
        m_fileWatcher->addPath(table.path());
}
