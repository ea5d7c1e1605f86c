#include "toolbariconstyle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

ToolBarIconStyle::ToolBarIconStyle(const QString& key)
    : QProxyStyle(key)
{
}

QPixmap ToolBarIconStyle::readPng(const QString& path)
{
    QImageReader reader(path, "png");
    // With detection on, the reader would try every plug-in before its own PNG handler.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon ToolBarIconStyle::standardIcon(
    StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    // The pictures and sizes Qt's common style gives these buttons.
    const bool rightToLeft = option
        ? option->direction == Qt::RightToLeft
        : (widget ? widget->isRightToLeft() : QGuiApplication::isRightToLeft());
    const bool vertical = which == SP_ToolBarVerticalExtensionButton;
    const QString name = vertical
        ? QStringLiteral("toolbar-ext-v")
        : (rightToLeft ? QStringLiteral("toolbar-ext-h-rtl") : QStringLiteral("toolbar-ext-h"));
    const QString base = QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + name;
    QIcon icon;
    const int small = vertical ? 10 : 16;
    for (int size : { small, 2 * small }) {
        const QPixmap pixmap = readPng(base + QStringLiteral("-%1.png").arg(size));
        if (pixmap.isNull())
            return QProxyStyle::standardIcon(which, option, widget);
        icon.addPixmap(pixmap);
    }
    return icon;
}
