#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPixmap>

// The common part of the program's icon engines, which make a pixmap when one is asked for:
// drawing it at the painter's pixel ratio, and the other modes made from the normal pixmap by the
// style, as Qt's own icons are.
class OnDemandIconEngine : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;

protected:
    // normal as the style shows it in mode (disabled greyed, selected tinted...).
    static QPixmap inMode(const QPixmap& normal, QIcon::Mode mode);
};
