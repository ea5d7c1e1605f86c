/*
 * Draws an icon from an SVG file on demand and keeps the results. pixmap() looks in m_pixmaps
 * first, then has actualSize() fit the drawing, which makes renderer() read the file the first
 * time.
 */
#include "svgiconengine.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

SvgIconEngine::SvgIconEngine(const QString& path)
    : m_path(path)
{
}

// Defined here, where QSvgRenderer is a complete type, as the unique_ptr needs to delete it.
SvgIconEngine::~SvgIconEngine() = default;

QSvgRenderer* SvgIconEngine::renderer()
{
    if (!m_read) {
        // Set before the attempt, so a missing or invalid file is not tried again at each paint.
        m_read = true;
        if (QFile::exists(m_path)) {
            auto renderer = std::make_unique<QSvgRenderer>(m_path);
            if (renderer->isValid())
                m_renderer = std::move(renderer);
        }
    }
    return m_renderer.get();
}

QSize SvgIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    QSvgRenderer* drawing = renderer();
    if (!drawing)
        return QSize();
    QSize actual = drawing->defaultSize();
    // A 20x10 drawing asked for at 32x32 becomes 32x16.
    if (!actual.isNull())
        actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    // The mode takes the low 4 bits, the height starts at bit 4 and the width at bit 34, so
    // ordinary icon sizes do not overlap. The state is left out, as it does not change the
    // drawing.
    const quint64 key = (quint64(quint32(size.width())) << 34) | (quint64(quint32(size.height())) << 4)
        | quint64(mode);
    const auto cached = m_pixmaps.constFind(key);
    if (cached != m_pixmaps.constEnd())
        return *cached;

    const QSize actual = actualSize(size, mode, state);
    if (actual.isEmpty())
        return QPixmap();
    QImage image(actual, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The renderer is not null here: without one, actualSize() is empty and the method has
    // returned.
    renderer()->render(&painter);
    painter.end();
    // A disabled or selected icon looks as the style makes it from the normal one.
    const QPixmap drawn = inMode(QPixmap::fromImage(image), mode);
    m_pixmaps.insert(key, drawn);
    return drawn;
}

QIconEngine* SvgIconEngine::clone() const
{
    // The copy shares only the path; it reads the file and fills its cache itself.
    return new SvgIconEngine(m_path);
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("svg");
}

void SvgIconEngine::virtual_hook(int id, void* data)
{
    // Null only when there is no file: whether it draws is known once it is read.
    if (id == QIconEngine::IsNullHook) {
        *static_cast<bool*>(data) = !QFile::exists(m_path);
        return;
    }
    QIconEngine::virtual_hook(id, data);
}
