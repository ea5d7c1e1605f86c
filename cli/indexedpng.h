#pragma once

#include <QByteArray>

#include <array>
#include <vector>

#include <zlib.h>

// Writes 8-bit palette PNGs. A shot is one level per pixel through 256 colours, so its picture
// is the levels themselves with the colours as the palette: the same pixels as a true-colour
// PNG at a third of the bytes to compress. One object per worker keeps its deflate state and
// buffers from picture to picture instead of making them anew.
class IndexedPng
{
public:
    IndexedPng();
    ~IndexedPng();
    IndexedPng(const IndexedPng&) = delete;
    IndexedPng& operator=(const IndexedPng&) = delete;

    // The PNG of width x height indexes in rows (index y * width + x), each pixel enlarged to a
    // block of scale x scale, coloured by colours (0xAARRGGBB, alpha ignored). False when the
    // picture is too large or the compressor fails; png then holds nothing useful.
    bool write(const uchar* indexes, int width, int height, int scale,
        const std::array<quint32, 256>& colours, QByteArray* png);

private:
    z_stream m_stream {};
    bool m_ready = false;
    std::vector<uchar> m_rows; // each row its filter byte, then the indexes
};
