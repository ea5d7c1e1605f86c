#pragma once

#include "exportpictures.h"
#include "indexedpng.h"

#include <QVector>

// The PNG of a shot as kelvo-export writes it: the shot's own palette unless --palette chose
// another, the isotherm painted over it, each pixel a block of --scale pixels. Without these
// options exactly the camera's picture. Written as an 8-bit palette PNG, the levels being the
// indexes. One per worker: the compressor and the bytes are reused.
class PngPicture final : public ExportPictures::Png
{
public:
    explicit PngPicture(const ExportOptions& options);

    const QByteArray* make(const ShotView& view, const std::array<double, 256>& temperatures,
        const std::bitset<256>& noTemperature, QString* error) override;

private:
    bool levelColours(const ShotView& view, const std::array<double, 256>& temperatures,
        const std::bitset<256>& noTemperature, std::array<quint32, 256>* colours,
        QString* error) const;

    const ExportOptions& m_options;
    // A built-in palette does not depend on the shot: made once.
    const QVector<QRgb> m_paletteTable;
    IndexedPng m_writer;
    QByteArray m_png;
};
