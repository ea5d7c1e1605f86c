#include "indexedpng.h"

#include <cstring>
#include <limits>

namespace {
// zlib level 4 with no row filters: palette indexes gain nothing from the filters, and this
// level takes a third of the time of the default for files about a tenth larger.
constexpr int compressionLevel = 4;

void putBigEndian(uchar* at, quint32 value)
{
    at[0] = uchar(value >> 24);
    at[1] = uchar(value >> 16);
    at[2] = uchar(value >> 8);
    at[3] = uchar(value);
}

// Appends a chunk of the given type whose data the caller writes into the returned place.
uchar* beginChunk(QByteArray* png, const char* type, int length)
{
    const int at = png->size();
    png->resize(at + 12 + length);
    auto* chunk = reinterpret_cast<uchar*>(png->data()) + at;
    putBigEndian(chunk, quint32(length));
    std::memcpy(chunk + 4, type, 4);
    return chunk + 8;
}

// Closes the chunk whose data begins at data: the CRC over its type and data.
void endChunk(uchar* data, int length)
{
    putBigEndian(data + length, quint32(crc32(crc32(0, nullptr, 0), data - 4, uInt(length + 4))));
}
}

IndexedPng::IndexedPng()
{
    m_ready = deflateInit(&m_stream, compressionLevel) == Z_OK;
}

IndexedPng::~IndexedPng()
{
    if (m_ready)
        deflateEnd(&m_stream);
}

bool IndexedPng::write(const uchar* indexes, int width, int height, int scale,
    const std::array<quint32, 256>& colours, QByteArray* png)
{
    if (!m_ready || width <= 0 || height <= 0 || scale < 1)
        return false;
    const qint64 outWidth = qint64(width) * scale;
    const qint64 outHeight = qint64(height) * scale;
    const qint64 rowBytes = outWidth + 1;
    const qint64 total = rowBytes * outHeight;
    // The rows and their compressed form must fit a QByteArray and zlib's counts.
    if (outWidth > std::numeric_limits<qint32>::max() || total > (1 << 30))
        return false;

    m_rows.resize(size_t(total));
    for (int y = 0; y < height; ++y) {
        uchar* row = m_rows.data() + qint64(y) * scale * rowBytes;
        row[0] = 0; // filter: none
        const uchar* source = indexes + qint64(y) * width;
        if (scale == 1) {
            std::memcpy(row + 1, source, size_t(width));
            continue;
        }
        for (int x = 0; x < width; ++x)
            std::memset(row + 1 + qint64(x) * scale, source[x], size_t(scale));
        // The other rows of the block repeat the first.
        for (int k = 1; k < scale; ++k)
            std::memcpy(row + k * rowBytes, row, size_t(rowBytes));
    }

    // Reserved, so that the buffer is kept when emptied for the next picture.
    png->reserve(int(8 + 25 + 12 + 3 * 256 + 12 + deflateBound(&m_stream, uLong(total)) + 12));
    png->resize(0);
    png->append("\x89PNG\r\n\x1a\n", 8);
    uchar* header = beginChunk(png, "IHDR", 13);
    putBigEndian(header, quint32(outWidth));
    putBigEndian(header + 4, quint32(outHeight));
    header[8] = 8; // bits per index
    header[9] = 3; // palette colours
    header[10] = header[11] = header[12] = 0; // deflate, no filter method, not interlaced
    endChunk(header, 13);

    uchar* palette = beginChunk(png, "PLTE", 3 * 256);
    for (int k = 0; k < 256; ++k) {
        const quint32 rgb = colours[size_t(k)];
        palette[3 * k] = uchar(rgb >> 16);
        palette[3 * k + 1] = uchar(rgb >> 8);
        palette[3 * k + 2] = uchar(rgb);
    }
    endChunk(palette, 3 * 256);

    if (deflateReset(&m_stream) != Z_OK)
        return false;
    const int bound = int(deflateBound(&m_stream, uLong(total)));
    const int start = png->size();
    uchar* data = beginChunk(png, "IDAT", bound);
    m_stream.next_in = m_rows.data();
    m_stream.avail_in = uInt(total);
    m_stream.next_out = data;
    m_stream.avail_out = uInt(bound);
    if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
        return false;
    const int length = int(m_stream.total_out);
    png->resize(start + 12 + length);
    data = reinterpret_cast<uchar*>(png->data()) + start + 8;
    putBigEndian(data - 8, quint32(length));
    endChunk(data, length);

    endChunk(beginChunk(png, "IEND", 0), 0);
    return true;
}
