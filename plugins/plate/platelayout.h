#pragma once

#include <QPoint>
#include <QRect>

#include "displayrange.h"

// Where the plate draws its parts inside its contents: the colour bar (level 255 at the top,
// 0 at the bottom), the two range handles to the right of it and the labels beyond them. Its
// levels and ranges are places on the bar from the cold end: a shot's own levels, reversed on
// an inverted shot (DisplayColours::ranked).
class PlateLayout
{
public:
    static constexpr int handleWidth = 12;
    static constexpr int handleHalfHeight = 7;
    static constexpr int grabDistance = 7; // how near a handle the mouse takes hold of it

    PlateLayout() = default;
    PlateLayout(const QRect& area, int textHeight);

    bool isNull() const { return m_bar.height() < 2; }
    QRect bar() const { return m_bar; }
    // Left edge of the labels.
    int labelLeft() const { return m_bar.right() + handleWidth + 6; }
    QRect area() const { return m_area; }

    // The row of a level on the bar: 255 on the top row, 0 on the bottom row.
    double yOfLevel(int level) const;
    // The level nearest to row y (255 above the bar, 0 below it).
    int levelAtY(int y) const;

private:
    QRect m_area;
    QRect m_bar;
};

// A drag on the plate that changes the display range.
class RangeDrag
{
public:
    enum class Part {
        None,
        Low, // the handle of minV
        High, // the handle of maxV
        Window, // the span between them, moved as a whole
    };

    // What a press at pos takes hold of: a handle within grabDistance, the span between the
    // handles on the bar, or (on the bar outside the span) the nearer handle, which jumps there.
    static Part hit(const PlateLayout& layout, const DisplayRange& range, QPoint pos);

    // The range with its low end, high end or whole span moved; always 0 <= minV < maxV <= 255.
    static DisplayRange withLow(const DisplayRange& range, int level);
    static DisplayRange withHigh(const DisplayRange& range, int level);
    static DisplayRange shifted(const DisplayRange& range, int levels);

    // A press at pos that takes hold of part: the range the press itself makes (a handle
    // taken on the bar beyond its grab distance jumps to the press) and the start of the drag.
    DisplayRange begin(const PlateLayout& layout, Part part, const DisplayRange& range, QPoint pos);
    bool isActive() const { return m_part != Part::None; }
    Part part() const { return m_part; }
    // The range with the held part moved by as many levels as the mouse moved since the press.
    DisplayRange dragTo(int level) const;
    void end() { m_part = Part::None; }

private:
    Part m_part = Part::None;
    DisplayRange m_start;
    int m_startLevel = 0;
};
