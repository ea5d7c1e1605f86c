/*
 * Names temporary files, tracks those being written and removes the ones left behind. Writers
 * note() a path and forget() it afterwards; the table between them is shared with the signal
 * handler, which is why it consists of fixed arrays and atomics. The other shared value is the
 * requested signal number, which stopSignal() hands to the run.
 */
#include "temporaries.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::Temporaries {
namespace {

const char prefix[] = ".kelvo-tmp-";
// sizeof counts the closing null, hence the -1: 11 characters, so a temporary name is 17 long.
constexpr int prefixLength = int(sizeof prefix) - 1;
constexpr int randomLength = 6;

// The table the signal handler reads: a slot is claimed (state 1), filled, then published
// (state 2); the handler only unlinks published paths. Written paths stay in static storage,
// so the handler never reads memory another thread frees.
constexpr int slotCount = 128;
constexpr int pathRoom = 4096;
struct Slot
{
    std::atomic<int> state { 0 };
    char path[pathRoom];
};
Slot noted[slotCount];

std::atomic<int> requested { 0 };

// The exchange succeeds only while no stop is requested. After requestStop() with a non-zero
// number, the first real signal therefore already takes the second path.
extern "C" void onStopSignal(int signalNumber)
{
    int expected = 0;
    if (requested.compare_exchange_strong(expected, signalNumber))
        return; // the first: the run stops between files
    // The second: the run is not stopping soon enough. Only async-signal-safe calls.
    for (Slot& slot : noted) {
        if (slot.state.load() == 2)
            ::unlink(slot.path);
    }
    ::_exit(128 + signalNumber);
}

} // namespace

// The X count must match randomLength, which isTemporaryName() checks; mkostemp() needs at least
// six at the end.
QByteArray pattern(const QByteArray& folder)
{
    return folder + '/' + prefix + QByteArray(randomLength, 'X');
}

bool isTemporaryName(const QByteArray& name)
{
    if (name.size() != prefixLength + randomLength || !name.startsWith(prefix))
        return false;
    for (int i = prefixLength; i < name.size(); ++i) {
        const char c = name.at(i);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void note(const QByteArray& path)
{
    // The null must fit too, so 4095 bytes is the longest path noted.
    if (path.size() >= pathRoom)
        return;
    for (Slot& slot : noted) {
        int expected = 0;
        if (!slot.state.compare_exchange_strong(expected, 1))
            continue;
        // The extra byte copies the terminating null. State 2 may be stored only after the copy,
        // or the handler could unlink a half-written path.
        std::memcpy(slot.path, path.constData(), size_t(path.size()) + 1);
        slot.state.store(2);
        return;
    }
}

// Call it after the rename or removal: a slot freed earlier would leave the file behind if a
// forced stop came in between.
void forget(const QByteArray& path)
{
    for (Slot& slot : noted) {
        if (slot.state.load() == 2 && std::strcmp(slot.path, path.constData()) == 0) {
            slot.state.store(0);
            return;
        }
    }
}

int removeStale(const QString& folder, qint64 maxAgeSeconds)
{
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = ::opendir(encoded.constData());
    if (!dir)
        return 0;
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(QByteArray(entry->d_name)))
            continue;
        struct stat status;
        // Working relative to the open folder keeps check and removal in the same one. The age
        // limit spares temporaries a parallel run is still writing; at exactly maxAgeSeconds a
        // file is removed.
        if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(status.st_mode) || now - status.st_mtime < maxAgeSeconds)
            continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void installStopHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted resume after the first signal, so the file in progress
    // can be finished.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

int stopSignal()
{
    return requested.load(std::memory_order_relaxed);
}

void requestStop(int signalNumber)
{
    requested.store(signalNumber);
}

} // namespace kelvo::Temporaries
