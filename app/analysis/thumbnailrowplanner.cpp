/*
 * Decides row by row where pictures are loaded and which row loses its picture for another. The
 * caller asks for a step, carries it out and reports back through loading, settled and markShown;
 * a Load step by itself records only the drop. Shown rows stand in a list, most recent first, with
 * a hash from row to list position, and both must change together.
 */
#include "thumbnailrowplanner.h"

#include <QtGlobal>

#include <utility>

void ThumbnailRowPlanner::setCapacity(int rows)
{
    m_capacity = qMax(1, rows);
}

void ThumbnailRowPlanner::setVisibleRows(int first, int last)
{
    m_first = first;
    m_last = last;
}

void ThumbnailRowPlanner::restart(int first, int last)
{
    // Marked from last to first, so the top row ends up most recent: rows 3 to 5 are marked 5, 4,
    // 3 and stand as 3, 4, 5.
    for (int row = m_last; row >= m_first; --row) {
        if (isShown(row))
            markShown(row);
    }
    setVisibleRows(first, last);
    m_visited = 0;
    m_waitingForRoom = false;
    for (int row = m_last; row >= m_first; --row) {
        if (isShown(row))
            markShown(row);
    }
}

ThumbnailRowPlanner::Step ThumbnailRowPlanner::next(
    int rowCount, const std::function<bool(int row)>& hasPicture)
{
    Step step;
    if (m_waitingForRoom || m_visited >= rowCount)
        return step;
    // With 10 rows, a start at 8 and 3 rows visited, this gives row 1. An empty list has already
    // returned above, so the modulo never divides by zero.
    step.row = (m_first + m_visited) % rowCount;
    step.kind = Step::Pass;
    if (!isLoading(step.row) && !hasPicture(step.row)) {
        if (isFull()) {
            // Past the capacity only a row on screen takes another's picture.
            if (!isVisible(step.row) || m_shown.empty() || isVisible(m_shown.back())) {
                // The row is not counted as visited, and only restart clears the flag; a settled
                // row alone does not resume the walk.
                m_waitingForRoom = true;
                return Step();
            }
            step.dropped = dropLeastRecent();
        }
        step.kind = Step::Load;
    }
    ++m_visited;
    return step;
}

ThumbnailRowPlanner::Step ThumbnailRowPlanner::soon(int row, int rowCount, bool hasPicture)
{
    Step step;
    if (row < 0 || row >= rowCount || isLoading(row) || hasPicture)
        return step;
    step.kind = Step::Load;
    step.row = row;
    // Unlike the walk, this may drop a row that is on screen. When every place is taken by loading
    // rows there is nothing to drop, and the load goes past the capacity.
    if (isFull() && !m_shown.empty() && m_shown.back() != row)
        step.dropped = dropLeastRecent();
    return step;
}

void ThumbnailRowPlanner::loading(int row)
{
    m_loading.insert(row);
}

void ThumbnailRowPlanner::settled(int row)
{
    m_loading.remove(row);
}

void ThumbnailRowPlanner::markShown(int row)
{
    const auto found = m_shownAt.constFind(row);
    if (found != m_shownAt.constEnd())
        m_shown.erase(found.value());
    // Iterators of a std::list stay valid while other elements come and go, so the hash can hold
    // them.
    m_shown.push_front(row);
    m_shownAt.insert(row, m_shown.begin());
}

void ThumbnailRowPlanner::rowsMoved(
    const std::function<int(int row)>& newRowOf, const QSet<int>& loading)
{
    const std::list<int> shown = std::exchange(m_shown, {});
    m_shownAt.clear();
    for (int row : shown) {
        const int moved = newRowOf(row);
        // If two rows move to the same number, the one shown more recently wins, as the list is
        // read from its front.
        if (moved < 0 || m_shownAt.contains(moved))
            continue;
        m_shown.push_back(moved);
        m_shownAt.insert(moved, std::prev(m_shown.end()));
    }
    m_loading = loading;
}

bool ThumbnailRowPlanner::isFull() const
{
    return m_loading.size() + int(m_shown.size()) >= m_capacity;
}

int ThumbnailRowPlanner::dropLeastRecent()
{
    // The list must not be empty here; both callers test that first.
    const int row = m_shown.back();
    forget(row);
    return row;
}

void ThumbnailRowPlanner::forget(int row)
{
    const auto found = m_shownAt.find(row);
    if (found == m_shownAt.end())
        return;
    m_shown.erase(found.value());
    m_shownAt.erase(found);
}
