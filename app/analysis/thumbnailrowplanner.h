#pragma once

#include <QHash>
#include <QSet>

#include <functional>
#include <list>

// Which rows of one list the thumbnail walk gives a picture, in which order, and which rows give
// theirs up. It knows rows by number only; the list's own facts (its length, whether a row holds
// a picture, where a row went in a sort) come as arguments, so the rules are tested without a
// widget.
//
// The walk starts at the first row on screen and goes round the list once. At most capacity()
// rows hold a picture or are on their way to one; past that only a row on screen gets one, by
// taking the picture of the row shown least recently (unless that one is on screen too), and
// the walk waits for the view to move. The rows on screen count as shown most recently.
class ThumbnailRowPlanner
{
public:
    // What the walk does with the next row.
    struct Step
    {
        enum Kind {
            Stop, // no row left to look at, or no room until the view moves
            Pass, // the row holds a picture or is on its way to one
            Load, // the row needs its picture
        };
        Kind kind = Stop;
        int row = -1;
        int dropped = -1; // the row whose picture goes to make room, or -1
    };

    void setCapacity(int rows);
    int capacity() const { return m_capacity; }

    // The rows on screen, first to last (last -1 when none): sets where the walk starts.
    void setVisibleRows(int first, int last);
    int firstVisible() const { return m_first; }
    int lastVisible() const { return m_last; }
    bool isVisible(int row) const { return row >= m_first && row <= m_last; }
    // The view shows other rows: the walk goes round again from the first of them, with room
    // for them. The rows on screen until now, and then the new ones, count as shown last.
    void restart(int first, int last);

    // The next row of a list of rowCount rows; hasPicture tells a row that holds one.
    Step next(int rowCount, const std::function<bool(int row)>& hasPicture);
    // The row is wanted before all others: Load (dropping the least recently shown row when the
    // capacity is used up), or Stop when it is out of range, has its picture or is on its way.
    Step soon(int row, int rowCount, bool hasPicture);
    // True when the walk stopped at the capacity and waits for the view to move.
    bool isWaitingForRoom() const { return m_waitingForRoom; }

    // The row's picture is on its way.
    void loading(int row);
    // The row's picture arrived or was given up: no longer on its way.
    void settled(int row);
    bool isLoading(int row) const { return m_loading.contains(row); }
    bool hasRowsLoading() const { return !m_loading.isEmpty(); }
    // The row got its picture: it is now the row shown most recently.
    void markShown(int row);
    bool isShown(int row) const { return m_shownAt.contains(row); }
    // The rows holding a picture, shown most recently first.
    const std::list<int>& shownRows() const { return m_shown; }

    // The rows were sorted: each shown row is now at newRowOf(row), or gone at -1, and keeps
    // its place in the order of showing; loading are the rows now on their way.
    void rowsMoved(const std::function<int(int row)>& newRowOf, const QSet<int>& loading);

private:
    bool isFull() const;
    int dropLeastRecent();
    void forget(int row);

    int m_capacity = 1;
    int m_first = 0;
    int m_last = -1;
    int m_visited = 0; // rows looked at from m_first on, wrapping round
    bool m_waitingForRoom = false;
    QSet<int> m_loading;
    std::list<int> m_shown;
    QHash<int, std::list<int>::iterator> m_shownAt;
};
