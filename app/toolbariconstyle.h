#pragma once

#include <QProxyStyle>

// The application's style, but for the picture of a tool bar's extension button ("»"). Qt's
// styles load it from a PNG file through QIcon, which asks every image-format plug-in installed
// whether it reads the file, loading each of them (and libraries such as libtiff and libwebp)
// while the first tool bar is made, a good part of the start-up. This style reads the very same
// pictures with Qt's own PNG reader alone, and only when such a button is first drawn.
class ToolBarIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // key: the style to follow, by name (QStyleFactory), e.g. the application style's.
    explicit ToolBarIconStyle(const QString& key);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;

    // The picture in a resource or file, read as PNG without asking the image plug-ins; a null
    // pixmap when it cannot be read.
    static QPixmap readPng(const QString& path);
};
