#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the signals that ask the program to stop (SIGTERM from kill or a logout, SIGINT from
// Ctrl+C, SIGHUP when the terminal goes) into a normal close of every window, so each window
// runs its close handling (the main window writes options.xml), and then ends the event loop.
//
// The signal handler only writes the signal's number into a pipe (async-signal-safe); the
// closing happens on the GUI thread when the event loop reads it. One instance at a time; the
// handlers that were there before are put back when it goes. Does nothing on non-Unix systems.
// Modal boxes are closed first, so a box waiting for an answer never keeps the program alive.
class ShutdownSignals : public QObject
{
    Q_OBJECT

public:
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;

    // True when the handlers are installed.
    bool isActive() const { return m_active; }

    // Ends the process with 128 + the signal's number when it still runs deadlineMs after the
    // first signal, whatever it waits for (a box, a refused close, a read that hangs). Set by the
    // program; 0, the default, waits for ever, as a test running windows in-process needs.
    void setDeadline(int deadlineMs);

signals:
    // Emitted on the GUI thread for each signal received, before the windows are closed.
    void received(int signalNumber);

private:
    void readSignals();
    void closeWindows();

    bool m_active = false;
    QSocketNotifier* m_notifier = nullptr;
};
