/*
 * One single-shot timer runs the rounds: schedule() arms it, and sliceUsed(), which needs begin()
 * first, re-arms it when time runs out.
 */
#include "applyrounds.h"

#include <utility>

ApplyRounds::ApplyRounds(std::function<void()> round)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, std::move(round));
}

int ApplyRounds::waitMs(bool hadRound, qint64 sinceLastRoundMs, bool moreOnTheWay)
{
    if (!hadRound || !moreOnTheWay)
        return 0;
    // 5 ms since the last round leaves 11 to wait; 40 ms gives -24, raised to 0.
    return int(qBound<qint64>(0, paceMs - sinceLastRoundMs, paceMs));
}

void ApplyRounds::schedule(bool moreOnTheWay)
{
    m_timer.start(waitMs(hadRound(), hadRound() ? m_lastRound.elapsed() : 0, moreOnTheWay));
}

void ApplyRounds::begin()
{
    m_lastRound.start();
    m_slice.start();
}

bool ApplyRounds::sliceUsed()
{
    if (m_slice.elapsed() < sliceMs)
        return false;
    m_timer.start(0);
    return true;
}
