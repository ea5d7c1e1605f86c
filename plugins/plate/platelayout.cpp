/*
 * Converts between places 0..255 and pixel rows, and turns a press and the moves after it into
 * ranges. For a drag, hit() names the part taken, begin() records the range and place at the
 * press, and dragTo() works out each later range from that record until end(). Ranges are
 * returned, not applied, so the caller has to store them.
 */
#include "platelayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

PlateLayout::PlateLayout(const QRect& area, int textHeight)
    : m_area(area)
{
    // Room above and below the bar for half a label, so labels at the ends stay whole.
    const int margin = textHeight / 2 + 4;
    // A fifth of the width within limits: 90 gives a bar of 18, while 120 would give 24 and is
    // held at 22.
    const int barWidth = std::clamp(area.width() / 5, 8, 22);
    m_bar = QRect(
        area.left() + 8, area.top() + margin, barWidth, std::max(0, area.height() - 2 * margin));
}

double PlateLayout::yOfLevel(int level) const
{
    // Level 255 on the bar's top row, level 0 on its bottom row, evenly between.
    return m_bar.top() + (255 - level) * double(m_bar.height() - 1) / 255.0;
}

int PlateLayout::levelAtY(int y) const
{
    // Also keeps the division below from a zero divisor, which a bar one row high would give.
    if (isNull())
        return 0;
    const double fromTop = double(y - m_bar.top()) * 255.0 / (m_bar.height() - 1);
    return std::clamp(255 - int(std::lround(fromTop)), 0, 255);
}

RangeDrag::Part RangeDrag::hit(const PlateLayout& layout, const DisplayRange& range, QPoint pos)
{
    if (layout.isNull())
        return Part::None;
    const QRect bar = layout.bar();
    const int left = bar.left() - 4;
    const int right = layout.labelLeft() - 2;
    const double highY = layout.yOfLevel(range.maxV);
    const double lowY = layout.yOfLevel(range.minV);
    const double toHigh = std::abs(pos.y() - highY);
    const double toLow = std::abs(pos.y() - lowY);

    // Handles can be taken across the whole plate's width, by their row.
    if (std::min(toHigh, toLow) <= PlateLayout::grabDistance && pos.x() >= left) {
        if (toHigh == toLow)
            return pos.y() < (highY + lowY) / 2 ? Part::High : Part::Low;
        return toHigh < toLow ? Part::High : Part::Low;
    }
    if (pos.x() < left || pos.x() > right || pos.y() < bar.top() - PlateLayout::grabDistance
        || pos.y() > bar.bottom() + PlateLayout::grabDistance) {
        return Part::None;
    }
    // Rows grow downwards, so the span between the handles lies below highY and above lowY.
    if (pos.y() > highY && pos.y() < lowY)
        return Part::Window;
    return toHigh < toLow ? Part::High : Part::Low;
}

DisplayRange RangeDrag::withLow(const DisplayRange& range, int level)
{
    // Stops one level short of the high end: with maxV 100, level 120 gives 99.
    return DisplayRange { std::clamp(level, 0, range.maxV - 1), range.maxV };
}

DisplayRange RangeDrag::withHigh(const DisplayRange& range, int level)
{
    return DisplayRange { range.minV, std::clamp(level, range.minV + 1, 255) };
}

DisplayRange RangeDrag::shifted(const DisplayRange& range, int levels)
{
    // Limiting the step rather than each end keeps the span's width: 200..240 moved by 30 goes
    // only 15, to 215..255.
    const int step = std::clamp(levels, -range.minV, 255 - range.maxV);
    return DisplayRange { range.minV + step, range.maxV + step };
}

DisplayRange RangeDrag::begin(
    const PlateLayout& layout, Part part, const DisplayRange& range, QPoint pos)
{
    const int level = layout.levelAtY(pos.y());
    DisplayRange start = range;
    if (part == Part::Low
        && std::abs(pos.y() - layout.yOfLevel(range.minV)) > PlateLayout::grabDistance)
        start = withLow(range, level);
    else if (part == Part::High
        && std::abs(pos.y() - layout.yOfLevel(range.maxV)) > PlateLayout::grabDistance)
        start = withHigh(range, level);
    m_part = part;
    // The range after any jump is kept, so the drag goes on from where the handle landed.
    m_start = start;
    m_startLevel = level;
    return start;
}

DisplayRange RangeDrag::dragTo(int level) const
{
    // Relative to where the drag began, so taking hold of a handle a little off its middle
    // does not make it jump.
    const int step = level - m_startLevel;
    switch (m_part) {
    case Part::Low:
        return withLow(m_start, m_start.minV + step);
    case Part::High:
        return withHigh(m_start, m_start.maxV + step);
    case Part::Window:
        return shifted(m_start, step);
    case Part::None:
        break;
    }
    return m_start;
}
