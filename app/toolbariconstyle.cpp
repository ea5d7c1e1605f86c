#include "toolbariconstyle.h"
#include "ondemandiconengine.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

namespace {
// The pictures of one button at several sizes, read when the button is first drawn: every tool
// bar asks for its extension button's icon when it is made, and most never show that button.
// Chooses and scales a picture as Qt's own pixmap icons do.
class PngSetIconEngine : public OnDemandIconEngine
{
public:
    explicit PngSetIconEngine(const QStringList& paths)
        : m_paths(paths)
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QPixmap* best = bestFor(size);
        if (!best)
            return QPixmap();
        const QSize fitted = fit(best->size(), size);
        const QPixmap shown = best->size() == fitted
            ? *best
            : best->scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return inMode(shown, mode);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QPixmap* best = bestFor(size);
        return best ? fit(best->size(), size) : QSize();
    }

    QIconEngine* clone() const override { return new PngSetIconEngine(m_paths); }

private:
    static QSize fit(QSize picture, const QSize& size)
    {
        if (picture.width() > size.width() || picture.height() > size.height())
            picture.scale(size, Qt::KeepAspectRatio);
        return picture;
    }

    // The smallest picture at least as large as size, else the largest.
    const QPixmap* bestFor(const QSize& size)
    {
        if (!m_read) {
            m_read = true;
            for (const QString& path : m_paths) {
                const QPixmap pixmap = ToolBarIconStyle::readPng(path);
                if (!pixmap.isNull())
                    m_pixmaps.append(pixmap);
            }
        }
        const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
        const QPixmap* smallestLarger = nullptr;
        const QPixmap* largest = nullptr;
        for (const QPixmap& pixmap : m_pixmaps) {
            const qint64 a = area(pixmap.size());
            if (a >= area(size) && (!smallestLarger || a < area(smallestLarger->size())))
                smallestLarger = &pixmap;
            if (!largest || a > area(largest->size()))
                largest = &pixmap;
        }
        return smallestLarger ? smallestLarger : largest;
    }

    QStringList m_paths;
    bool m_read = false;
    QVector<QPixmap> m_pixmaps;
};
}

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
        : (widget ? widget->isRightToLeft() : QApplication::isRightToLeft());
    const bool vertical = which == SP_ToolBarVerticalExtensionButton;
    const QString name = vertical
        ? QStringLiteral("toolbar-ext-v")
        : (rightToLeft ? QStringLiteral("toolbar-ext-h-rtl") : QStringLiteral("toolbar-ext-h"));
    const QString base = QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + name;
    const int small = vertical ? 10 : 16;
    QStringList paths;
    for (int size : { small, 2 * small }) {
        const QString path = base + QStringLiteral("-%1.png").arg(size);
        if (!QFile::exists(path))
            return QProxyStyle::standardIcon(which, option, widget);
        paths.append(path);
    }
    return QIcon(new PngSetIconEngine(paths));
}
