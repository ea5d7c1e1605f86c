#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// When the GUI thread applies the thumbnail walk's finished rows. Laying out and painting the
// lists costs as much after one new picture as after hundreds, so rounds of applying start at
// least paceMs apart while more rows are on their way; and each round lasts at most sliceMs,
// so that painting, layout and input come in between. A round runs from a timer, after the
// other events of its turn of the event loop.
class ApplyRounds
{
public:
    static constexpr int sliceMs = 10;
    static constexpr int paceMs = 16;

    explicit ApplyRounds(std::function<void()> round);

    // How long to wait before the next round: none before the first, nor when every row asked
    // for is in; else what is left of paceMs since the last round began.
    static int waitMs(bool hadRound, qint64 sinceLastRoundMs, bool moreOnTheWay);

    // True once a round has begun.
    bool hadRound() const { return m_lastRound.isValid(); }
    // True while a round waits for its turn.
    bool isScheduled() const { return m_timer.isActive(); }
    // Rows have finished: the next round starts after waitMs().
    void schedule(bool moreOnTheWay);
    // Called as a round begins.
    void begin();
    // True when the round has had its time; the rest follows in the event loop's next turn.
    bool sliceUsed();
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
    QElapsedTimer m_lastRound; // since the last round began
    QElapsedTimer m_slice;
};
