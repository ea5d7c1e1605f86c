/*
 * Builds shot files byte by byte from a ShotSpec, so that the tests know which values a reader has
 * to find. build() joins three parts: the bitmap with its zero padding up to trailerOffset, the
 * levels in the order the model code calls for, and a tail of 538 bytes with palette, calibration
 * and marks. The offsets are a contract with the readers under test, so a change on one side alone
 * breaks them. write() puts the result on disk.
 */
#include "shotwriter.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace
{
void putLe16(QByteArray& bytes, int offset, quint16 value)
{
    bytes[offset] = char(value & 0xff);
    bytes[offset + 1] = char(value >> 8);
}

void putLe32(QByteArray& bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

// Takes channels from 0 to 255; a larger one would spill into its neighbour's bits. 255, 225, 70
// becomes 31, 56, 8 and so the word 0xff08.
quint16 rgb565(int r, int g, int b)
{
    return quint16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The colour a decoder makes of an RGB565 word: low bits are not replicated.
QColor colourOf(quint16 word)
{
    return QColor((word >> 11) << 3, ((word >> 5) & 63) << 2, (word & 31) << 3);
}
}

namespace ShotWriter
{
QVector<quint16> ironPalette()
{
    // Control points of a classic "iron" ramp, from cold to hot.
    struct Stop { double at; int r, g, b; };
    static const Stop stops[] = {
        {0.00, 0, 0, 16},    {0.15, 40, 0, 110},  {0.35, 150, 10, 140}, {0.55, 225, 60, 40},
        {0.75, 250, 150, 0}, {0.90, 255, 225, 70}, {1.00, 255, 255, 240},
    };
    QVector<quint16> palette(256);
    for (int k = 0; k < 256; ++k) {
        const double t = k / 255.0;
        int s = 0;
        // Stops at the last pair of points, so s + 1 stays inside the table. Level 128 gives t =
        // 0.502, between 0.35 and 0.55, so f is 0.76 and the colour 207, 48, 64.
        while (s + 2 < int(std::size(stops)) && t > stops[s + 1].at)
            ++s;
        const Stop& a = stops[s];
        const Stop& b = stops[s + 1];
        const double f = (t - a.at) / (b.at - a.at);
        auto mix = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
        palette[k] = rgb565(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
    }
    return palette;
}

QVector<quint16> greyPalette()
{
    QVector<quint16> palette(256);
    // Steps finer than the packed word are lost: levels 0 to 3 all give the word 0.
    for (int k = 0; k < 256; ++k)
        palette[k] = rgb565(k, k, k);
    return palette;
}

ShotSpec inverted(ShotSpec spec)
{
    spec.highLevel = 0;
    spec.highTemp = 500;
    spec.lowLevel = 255;
    spec.lowTemp = 100;
    return spec;
}

ShotSpec makeSpec(int width, int height, const std::function<quint8(int x, int y)>& level)
{
    ShotSpec spec;
    spec.width = width;
    spec.height = height;
    spec.palette = ironPalette();
    spec.levels.resize(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            spec.levels[y * width + x] = char(level(x, y));
    return spec;
}

QByteArray storedLevels(const QByteArray& pictureLevels, int width, int height, int modelCode)
{
    const int n = width * height;
    QByteArray raw(n, '\0');
    // In the 3 x 2 picture abcdef, a at (0, 0) goes to (3 - 1 - 0) * 2 + 0 = 4 and f at (2, 1)
    // goes to 1, which gives cfbead.
    if (modelCode == 1) {
        // Picture column x, row y is stored at (W - 1 - x) * H + y.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                raw[(width - 1 - x) * height + y] = pictureLevels[y * width + x];
    } else if (modelCode == 5 || modelCode == 9) {
        for (int i = 0; i < n; ++i)
            raw[n - 1 - i] = pictureLevels[i];
    } else {
        raw = pictureLevels.left(n);
    }
    return raw;
}

QByteArray bitmapPart(const ShotSpec& spec)
{
    // Bitmap rows are padded to a multiple of 4 bytes: 7 pixels take 8, 320 take 320.
    const int stride = (spec.width + 3) & ~3;
    const int headerSize = 14 + 40 + 256 * 4;
    const int imageSize = stride * spec.height;
    // Header fields not set below stay zero, among them the compression at offset 30, where 0
    // means uncompressed.
    QByteArray bmp(headerSize + imageSize, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Counts the bitmap alone, before the padding: 1078 + 76800 = 77878 for 320 x 240.
    putLe32(bmp, 2, quint32(bmp.size()));
    putLe32(bmp, 10, quint32(headerSize));
    putLe32(bmp, 14, 40);
    putLe32(bmp, 18, quint32(spec.width));
    putLe32(bmp, 22, quint32(spec.height));
    putLe16(bmp, 26, 1);
    putLe16(bmp, 28, 8);
    putLe32(bmp, 34, quint32(imageSize));
    putLe32(bmp, 38, 2835);
    putLe32(bmp, 42, 2835);
    putLe32(bmp, 46, 256);
    for (int k = 0; k < 256; ++k) {
        const QColor c = colourOf(spec.palette.value(k));
        const int at = 54 + 4 * k;
        bmp[at] = char(c.blue());
        bmp[at + 1] = char(c.green());
        bmp[at + 2] = char(c.red());
    }
    // Rows are stored bottom-up; each pixel is its level, an index into the colour table.
    for (int y = 0; y < spec.height; ++y) {
        const int row = headerSize + (spec.height - 1 - y) * stride;
        for (int x = 0; x < spec.width; ++x)
            bmp[row + x] = spec.levels.at(y * spec.width + x);
    }
    if (bmp.size() < ShotFormat::trailerOffset)
        bmp.append(QByteArray(ShotFormat::trailerOffset - bmp.size(), '\0'));
    return bmp;
}

QByteArray build(const ShotSpec& spec, int fileLength)
{
    const int n = spec.width * spec.height;
    // A bitmap that runs past the trailer offset loses its end here, since the levels must start
    // at exactly that offset.
    QByteArray file = bitmapPart(spec).left(ShotFormat::trailerOffset);
    file.append(storedLevels(spec.levels, spec.width, spec.height, spec.modelCode));

    QByteArray tail(ShotFormat::scalarsLength, '\0');
    for (int k = 0; k < 256; ++k)
        putLe16(tail, 2 * k, spec.palette.value(k));
    tail[512] = char(spec.unitFlag);
    putLe16(tail, 513, quint16(spec.highTemp));
    putLe16(tail, 515, quint16(spec.lowTemp));
    tail[517] = char(spec.highLevel);
    tail[518] = char(spec.lowLevel);
    putLe16(tail, 519, quint16(spec.centerTemp));
    tail[521] = char(spec.emissivity);
    tail[522] = char(spec.modelCode);
    // The last mark ends at 526 + 12 = 538, the end of the tail; bytes 523 to 525 stay zero.
    for (int i = 0; i < 6; ++i)
        putLe16(tail, 526 + 2 * i, spec.storedMarks[size_t(i)]);
    file.append(tail);
    Q_ASSERT(file.size() == ShotFormat::trailerOffset + n + ShotFormat::scalarsLength);

    // For 320 x 240 the parts add up to 153657 + 76800 + 538 = 230995, the short length, so by
    // default only the long variant is padded, with 18 zeros.
    int length = fileLength;
    if (length < 0)
        length = spec.longVariant ? ShotFormat::longLength : ShotFormat::shortLength;
    if (file.size() < length)
        file.append(QByteArray(length - file.size(), '\0'));
    file.truncate(length);
    return file;
}

bool write(const QString& path, const ShotSpec& spec, int fileLength)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = build(spec, fileLength);
    // The write may only fill a buffer, so the flush is needed to notice a full disk.
    return out.write(bytes) == bytes.size() && out.flush();
}

bool setFileTime(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // ReadWrite leaves the contents in place, where WriteOnly alone would empty the file.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    file.setFileTime(time, QFileDevice::FileAccessTime);
    return file.setFileTime(time, QFileDevice::FileModificationTime);
}
}
