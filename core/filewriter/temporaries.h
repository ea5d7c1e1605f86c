#pragma once

#include <QByteArray>
#include <QString>

// The temporary files Kelvo writes before renaming them into place, and what happens to them
// when a run is stopped. Each is named ".kelvo-tmp-XXXXXX" in the folder of the file it becomes:
// short, so that any valid target name can be written, and recognisable, so that one left by a
// killed run is removed by a later one.
namespace kelvo::Temporaries {

// The name pattern for mkostemp() in folder (an encoded path).
QByteArray pattern(const QByteArray& folder);
// Whether a file name is one of ours.
bool isTemporaryName(const QByteArray& name);

// Notes a temporary being written, so that a forced stop (see installStopHandlers) removes it;
// forget() when it was renamed or removed. Safe on any thread; paths beyond the table's room
// are not noted (their write still cleans up after itself).
void note(const QByteArray& path);
void forget(const QByteArray& path);

// Removes the temporaries of our pattern in folder that are older than maxAgeSeconds: those a
// run that was killed left. Only regular files directly in folder; links are not followed.
// Returns how many were removed.
int removeStale(const QString& folder, qint64 maxAgeSeconds = 3600);

// SIGINT and SIGTERM ask the run to stop: the first sets stopSignal(), which the run checks
// between files, finishing the file it writes; a second removes the noted temporaries and ends
// the process at once with 128 + the signal's number.
void installStopHandlers();
// The signal that asked to stop, or 0.
int stopSignal();
// Sets stopSignal() as the signal would (for the run's own tests).
void requestStop(int signalNumber);

} // namespace kelvo::Temporaries
