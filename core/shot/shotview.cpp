/*
 * Turns the bytes of a shot into numbers: parse() checks the length and header and fills the
 * facts, which the level, palette and temperature functions then rely on without checking again.
 * readFile() fetches the bytes in one bounded read and reports their count apart from the buffer,
 * whose size may be larger. ShotView joins the two steps and keeps bytes, facts and ordered levels
 * together, so its contents belong to one shot only after a call that returned true. readPicture()
 * stands apart and loads just the bitmap part.
 */
#include "shotview.h"

#include "calibrationline.h"
#include "regularfile.h"
#include "shotcollector.h"
#include "systemerror.h"
#include "temperatureunit.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Built from single bytes, so neither alignment nor the host's byte order matters: 34 12 gives
// 0x1234.
quint16 le16(const uchar* at)
{
    return quint16(at[0] | (at[1] << 8));
}

qint32 le32(const uchar* at)
{
    return qint32(
        quint32(at[0]) | (quint32(at[1]) << 8) | (quint32(at[2]) << 16) | (quint32(at[3]) << 24));
}

struct Point
{
    qint32 x;
    qint32 y;
};

// Turns a stored mark into picture coordinates for the model's orientation; with 240 x 320 and
// model 5, u = 10 and v = 20 give (229, 299). Nothing is clamped, so a result can lie outside the
// picture: model 1 with u = 0 gives y = -1. Other models get (0, 0).
Point markedPoint(quint16 u, quint16 v, int width, int height, int modelCode, bool third)
{
    if (modelCode == 1)
        return third ? Point { v - 1, u - 1 } : Point { width - v - 1, u - 1 };
    if (modelCode == 5 || modelCode == 9)
        return Point { width - u - 1, height - v - 1 };
    return Point { 0, 0 };
}
}

namespace ShotParts {
ShotFault parse(const uchar* file, qint64 size, ShotFacts* facts)
{
    using namespace ShotLayout;
    // Must come first: only these two lengths guarantee that the header fields read next lie
    // inside the bytes.
    if (size != fileLength && size != extendedLength) {
        facts->fileSize = size;
        return ShotFault::WrongLength;
    }
    const qint32 width = le32(file + widthOffset);
    const qint32 height = le32(file + heightOffset);
    // Set before the checks below, because faultText() quotes the size in both of the faults they
    // can return.
    facts->fileSize = size;
    facts->width = width;
    facts->height = height;
    if (width <= 0 || height <= 0)
        return ShotFault::NoPictureSize;
    // 64-bit: a header may claim up to 2^62 pixels.
    const qint64 pixelCount = qint64(width) * qint64(height);
    if (trailerOffset + pixelCount + scalarsLength > size)
        return ShotFault::TrailerOutsideFile;

    ShotFacts& f = *facts;
    // The cast cannot overflow now that the count is known to fit the file. A 240 x 320 picture
    // has 76800 levels, which puts the palette at 153657 + 76800 = 230457 and leaves 538 bytes of
    // a 230995-byte shot.
    f.paletteOffset = trailerOffset + int(pixelCount);
    const uchar* tail = file + f.paletteOffset;
    f.unitFlag = tail[512];
    // The cast through qint16 restores the sign: a stored 65535 is -1.
    f.highTemp = qint16(le16(tail + 513));
    f.lowTemp = qint16(le16(tail + 515));
    f.highLevel = tail[517];
    f.lowLevel = tail[518];
    f.centerTemp = qint16(le16(tail + 519));
    f.emissivity = tail[521];
    f.modelCode = tail[522];
    for (int i = 0; i < 3; ++i) {
        const Point p = markedPoint(
            le16(tail + 526 + 4 * i), le16(tail + 528 + 4 * i), width, height, f.modelCode, i == 2);
        f.marks[size_t(2 * i)] = p.x;
        f.marks[size_t(2 * i + 1)] = p.y;
    }
    return ShotFault::None;
}

// Needs facts from a successful parse() and room for pixelCount() bytes in levels, which must not
// overlap the file's bytes.
void levelsInPictureOrder(const uchar* file, const ShotFacts& facts, uchar* levels)
{
    const uchar* raw = file + ShotLayout::trailerOffset;
    const int width = facts.width;
    const int height = facts.height;
    const int count = facts.pixelCount();
    if (facts.modelCode == 1) {
        // Stored as W rows of H bytes: the picture turned a quarter turn. Turned back in tiles,
        // so that the stored rows a tile reads stay in the cache while it is written.
        constexpr int tile = 32;
        // For 240 x 320 the top left pixel comes from raw[239 * 320] and the top right one from
        // raw[0]. qMin cuts the last tiles short where a side is no multiple of 32, as 240 is not.
        for (int y0 = 0; y0 < height; y0 += tile) {
            const int y1 = qMin(y0 + tile, height);
            for (int x0 = 0; x0 < width; x0 += tile) {
                const int x1 = qMin(x0 + tile, width);
                for (int y = y0; y < y1; ++y) {
                    uchar* row = levels + qint64(y) * width;
                    for (int x = x0; x < x1; ++x)
                        row[x] = raw[qint64(width - 1 - x) * height + y];
                }
            }
        }
    } else if (facts.modelCode == 5 || facts.modelCode == 9) {
        // Stored last pixel first: reversed eight bytes at a time (std::reverse_copy goes byte
        // by byte).
        int i = 0;
        // With 10 pixels, one pass turns raw[9..2] into levels[0..7] and the loop after it copies
        // raw[1] and raw[0]. memcpy is used because these addresses need not be aligned for a
        // quint64.
        for (; i + 8 <= count; i += 8) {
            quint64 word;
            std::memcpy(&word, raw + count - i - 8, sizeof word);
            word = qbswap(word);
            std::memcpy(levels + i, &word, sizeof word);
        }
        for (; i < count; ++i)
            levels[i] = raw[count - 1 - i];
    } else {
        std::copy(raw, raw + count, levels);
    }
}

// k must be 0 to 255; it is not checked, and a larger one would read the trailer's scalars as
// colours.
quint16 paletteWord(const uchar* file, const ShotFacts& facts, int k)
{
    return le16(file + facts.paletteOffset + 2 * k);
}

// Gives an opaque 0xAARRGGBB value with each channel shifted to the top of its byte, so the word
// 0xffff becomes 0xfff8fcf8.
quint32 rgbOf(quint16 word)
{
    return 0xff000000u | (quint32(word >> 11) << 19) | (quint32((word >> 5) & 63) << 10)
        | (quint32(word & 31) << 3);
}

void levelTemperatures(
    const ShotFacts& facts, std::array<double, 256>* celsius, std::array<double, 256>* fahrenheit)
{
    const kelvo::CalibrationLine line(
        facts.highLevel, facts.highTemp, facts.lowLevel, facts.lowTemp);
    *celsius = line.levelTemperatures(kelvo::Celsius);
    *fahrenheit = line.levelTemperatures(kelvo::Fahrenheit);
}

// Expects the facts that parse() left with this fault: the length for WrongLength, the picture
// size for the others. None gives an empty text.
QString faultText(ShotFault fault, const ShotFacts& facts)
{
    switch (fault) {
    case ShotFault::None:
        break;
    case ShotFault::WrongLength:
        return QString("not a shot: %1 bytes, a shot has %2 or %3 bytes")
            .arg(facts.fileSize)
            .arg(ShotLayout::fileLength)
            .arg(ShotLayout::extendedLength);
    case ShotFault::NoPictureSize:
        return QString("not a shot: its picture header gives the size %1 x %2")
            .arg(facts.width)
            .arg(facts.height);
    case ShotFault::TrailerOutsideFile:
        return QString("not a shot: its picture size %1 x %2 does not fit the file")
            .arg(facts.width)
            .arg(facts.height);
    }
    return QString();
}
}

namespace ShotParts {
bool readFile(const QByteArray& path, QByteArray* buffer, qint64* length, qint64* createdMSecs,
    QString* reason, kelvo::FileStamp* stamp)
{
    kelvo::RegularFile file;
    if (!file.open(path, reason))
        return false;
    // Taken before the bytes are read, so that a file changed during the read does not pass for
    // the one stamped when ImageFile::load() compares again.
    if (stamp)
        *stamp = file.stamp();
    // One byte more than the longest shot tells a longer file from a shot without reading it.
    const int room = ShotLayout::extendedLength + 1;
    // A shorter file leaves the buffer at this size, with bytes past *length that are not the
    // file's; callers must go by *length.
    buffer->resize(room);
    const int got = file.read(buffer->data(), room, reason);
    if (got < 0)
        return false;
    qint64 created = 0;
    *createdMSecs
        = ShotCollector::creationTimeOfOpenFile(file.fd(), &created) ? created / 1000000 : undated;
    // A file longer than any shot is told by its real length.
    *length = got == room ? file.size() : got;
    if (got == room)
        buffer->resize(got);
    return true;
}

bool readPicture(const QByteArray& path, QByteArray* bitmap, QString* reason)
{
    kelvo::RegularFile file;
    if (!file.open(path, reason))
        return false;
    // A shot's picture is all before its trailer: the temperature data is not read.
    const qint64 size = file.size();
    // The length alone decides here; the header is not parsed.
    const bool shot = size == ShotLayout::fileLength || size == ShotLayout::extendedLength;
    if (!shot && size > maxPictureBytes) {
        *reason = "the picture is too large";
        return false;
    }
    // A shot is cut at the trailer, and any other file is read whole, its size already bounded
    // above.
    const int wanted = shot ? ShotLayout::trailerOffset : int(size);
    bitmap->resize(wanted);
    const int got = file.read(bitmap->data(), wanted, reason);
    // Fewer bytes than the size promised also counts as failure, and the buffer is cleared so that
    // no half-filled picture remains. A negative count keeps the reason that read() was given to
    // fill.
    if (got != wanted) {
        if (got >= 0)
            *reason = "the file could not be read";
        bitmap->clear();
        return false;
    }
    return true;
}
}

bool ShotView::read(const QByteArray& path, QString* reason)
{
    qint64 length = 0;
    if (!ShotParts::readFile(path, &m_bytes, &length, &m_createdMSecs, reason))
        return false;
    return parseBytes(length, reason);
}

bool ShotView::parse(const QByteArray& bytes, QString* reason)
{
    m_bytes = bytes;
    m_createdMSecs = ShotParts::undated;
    return parseBytes(bytes.size(), reason);
}

// Shared end of read() and parse(). A refusal leaves m_levels as it was while m_bytes and m_facts
// may already be those of the refused file.
bool ShotView::parseBytes(qint64 length, QString* reason)
{
    // A length beyond the bytes held is a long file of which only the start was read.
    const qint64 held = qMin<qint64>(length, m_bytes.size());
    // After read() the buffer has 231014 bytes even for a 230995-byte shot, so the smaller number
    // is passed. For a 5000000-byte file it is 231014, which matches neither shot length and is
    // refused.
    ShotFault fault = ShotParts::parse(file(), held, &m_facts);
    // parse() saw only the held bytes; the message should quote the file's real length.
    if (fault == ShotFault::WrongLength)
        m_facts.fileSize = length;
    if (fault != ShotFault::None) {
        *reason = ShotParts::faultText(fault, m_facts);
        return false;
    }
    m_levels.resize(size_t(m_facts.pixelCount()));
    ShotParts::levelsInPictureOrder(file(), m_facts, m_levels.data());
    return true;
}
