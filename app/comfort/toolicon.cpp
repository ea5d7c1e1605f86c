/*
 * Makes icons from the compiled-in SVG drawings by name, and one-colour pixmaps from them.
 */
#include "toolicon.h"
#include "svgiconengine.h"

#include <QBitmap>

namespace ToolIcon {

QString path(const QString& name)
{
    return QStringLiteral(":/icon/") + name + QStringLiteral(".svg");
}

QIcon icon(const QString& name)
{
    // QIcon takes ownership of the engine.
    return QIcon(new SvgIconEngine(path(name)));
}

QPixmap tinted(const QString& name, QSize size, const QColor& colour)
{
    QPixmap pixmap = icon(name).pixmap(size);
    if (pixmap.isNull())
        return pixmap;
    // The mask must be taken before fill() overwrites the black pixels it is made from.
    const QBitmap mask = pixmap.createMaskFromColor(Qt::black, Qt::MaskOutColor);
    pixmap.fill(colour);
    pixmap.setMask(mask);
    return pixmap;
}

}
