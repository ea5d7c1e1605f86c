/*
 * Draws an icon through the engine's own pixmap() and derives the other modes through the
 * application's style.
 */
#include "ondemandiconengine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

void OnDemandIconEngine::paint(
    QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    QSize size = rect.size();
    // A 16x16 rect at ratio 2 asks for 32x32 pixels, drawn back into the 16x16 rect.
    if (painter->device())
        size *= painter->device()->devicePixelRatioF();
    painter->drawPixmap(rect, pixmap(size, mode, state));
}

QPixmap OnDemandIconEngine::inMode(const QPixmap& normal, QIcon::Mode mode)
{
    // Without a QApplication there is no widget style to ask.
    if (mode == QIcon::Normal || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return normal;
    QStyleOption option;
    option.palette = QApplication::palette();
    const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, normal, &option);
    return generated.isNull() ? normal : generated;
}
