#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's icons are the SVG drawings of resources/svg, compiled in under /icon and drawn
// (SvgIconEngine) at the size and screen scale a bar asks for: sharp at twice the scale, where a
// 16 pixel picture would be blown up.
namespace ToolIcon {
// ":/icon/NAME.svg"
QString path(const QString& name);
QIcon icon(const QString& name);

// The drawing NAME at size (in device-independent pixels, at the application's pixel ratio)
// with its pure black pixels in colour and every other pixel transparent.
QPixmap tinted(const QString& name, QSize size, const QColor& colour);
}
