#pragma once

#include "ondemandiconengine.h"

#include <QHash>
#include <QPixmap>
#include <QString>

#include <memory>

class QSvgRenderer;

// An icon drawn from an SVG file, read when it is first drawn or measured. Qt's own SVG icon
// engine reads and checks each file when the icon is made, so a window that makes dozens of
// icons and shows a few reads them all while it starts; this one reads only what is shown, once,
// and draws it the same way: at the asked size in device pixels, the drawing's aspect kept.
class SvgIconEngine : public OnDemandIconEngine
{
public:
    explicit SvgIconEngine(const QString& path);
    ~SvgIconEngine() override;

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    void virtual_hook(int id, void* data) override;

private:
    // The parsed drawing, or null when the file is not a valid SVG.
    QSvgRenderer* renderer();

    QString m_path;
    std::unique_ptr<QSvgRenderer> m_renderer;
    bool m_read = false;
    QHash<quint64, QPixmap> m_pixmaps; // by size and mode
};
