#pragma once

#include <QByteArray>
#include <QString>

#include "regularfile.h"

#include <array>
#include <limits>
#include <vector>

// Where the parts of a shot file lie: the bitmap of the picture, then the trailer (level bytes,
// palette, scalars and marked points), optionally followed by 18 bytes nobody reads.
namespace ShotLayout {
constexpr int trailerOffset = 153657; // first level byte; everything before is the bitmap
constexpr int trailerLength = 77338; // 76800 levels + 512 palette bytes + 26 scalar bytes
constexpr int fileLength = 230995; // trailerOffset + trailerLength
constexpr int extendedLength = 231013; // the long variant, also accepted
constexpr int paletteLength = 512;
constexpr int scalarsLength = 538; // palette, scalars and marked points after the levels
constexpr int widthOffset = 18; // int32 fields of the bitmap header
constexpr int heightOffset = 22;
}

// Why bytes are not a shot.
enum class ShotFault {
    None,
    WrongLength, // neither 230995 nor 231013 bytes
    NoPictureSize, // the bitmap header's width or height is not positive
    TrailerOutsideFile, // W x H level bytes and the scalars after them do not fit the file
};

// The scalars of a shot's trailer, and the marked points in picture coordinates.
struct ShotFacts
{
    qint64 fileSize = 0;
    qint32 width = 0;
    qint32 height = 0;
    int paletteOffset = 0; // P = 153657 + W x H
    quint8 unitFlag = 0;
    qint16 highTemp = 0;
    qint16 lowTemp = 0;
    quint8 highLevel = 0;
    quint8 lowLevel = 0;
    qint16 centerTemp = 0;
    quint8 emissivity = 0;
    qint32 modelCode = 0;
    std::array<qint32, 6> marks {}; // x1 y1 x2 y2 x3 y3

    int pixelCount() const { return width * height; }
};

// A shot as batch work needs it: the facts, the levels in picture order and the palette, read
// straight from the file's bytes. The full decoder builds the plug-in's record from the same
// parts, so both accept and refuse exactly the same files for the same reasons.
namespace ShotParts {
// Checks that file holds a shot and reads its facts. Never reads outside the size bytes.
ShotFault parse(const uchar* file, qint64 size, ShotFacts* facts);

// The W x H level bytes in picture order (the level of column x, row y at y x W + x): code 1 is
// stored turned a quarter turn, codes 5 and 9 reversed; no reordering is known for the other
// codes, so their stored order is taken as the picture order.
void levelsInPictureOrder(const uchar* file, const ShotFacts& facts, uchar* levels);

// The RGB565 word of palette entry k as stored.
quint16 paletteWord(const uchar* file, const ShotFacts& facts, int k);

// The colour the camera means by an RGB565 word, as 0xAARRGGBB; the low bits are not
// replicated, so 0xFFFF gives (248, 252, 248).
quint32 rgbOf(quint16 word);

// The temperature of each of the 256 levels in degrees Celsius and Fahrenheit, from the
// calibration line. Equal calibration levels divide by zero: the values are then not finite.
void levelTemperatures(
    const ShotFacts& facts, std::array<double, 256>* celsius, std::array<double, 256>* fahrenheit);

// The reason in words, as shown next to the file's name.
QString faultText(ShotFault fault, const ShotFacts& facts);

// The creation time of a file whose time is not known.
constexpr qint64 undated = std::numeric_limits<qint64>::min();

// Reads the file at path (an encoded name) into buffer, whose allocation is reused, with one
// read of at most one byte more than the longest shot. The file is opened without blocking and
// refused unless it is a regular file, so a pipe or a device never stalls the reader. length
// receives the file's length (for a longer file its real length, of which only the start is in
// buffer), createdMSecs the shot's time (kelvo::shotDate: the earlier of birth and last
// modification) in ms since the epoch (or undated). On failure returns false with the reason:
// "not a regular file", "the file no longer exists" or the system's own text. stamp (when given)
// receives the stamp of the file read, to tell later whether it changed since.
bool readFile(const QByteArray& path, QByteArray* buffer, qint64* length, qint64* createdMSecs,
    QString* reason, kelvo::FileStamp* stamp = nullptr);

// A file larger than this that has no shot's length is not read as a picture.
constexpr qint64 maxPictureBytes = 64 * 1024 * 1024;

// Reads the picture part of the file at path into bitmap, opened as readFile() does: of a file
// with a shot's length, the bitmap before the trailer; of any other, the whole file, so that a
// plain bitmap among the shots still shows. On failure returns false with the reason.
bool readPicture(const QByteArray& path, QByteArray* bitmap, QString* reason);
}

// One shot file read into buffers that are kept from shot to shot, for programs that go
// through many shots and need neither a colour nor a temperature per pixel. Not thread-safe:
// each worker has its own.
class ShotView
{
public:
    // Reads the shot at path (an encoded file name; see ShotParts::readFile) and parses it. On
    // failure returns false with the reason: why the file cannot be read, or why it is no shot.
    bool read(const QByteArray& path, QString* reason);
    // Parses bytes already in memory (the view keeps a shallow copy).
    bool parse(const QByteArray& bytes, QString* reason);

    const ShotFacts& facts() const { return m_facts; }
    const uchar* levels() const { return m_levels.data(); }
    quint16 paletteWord(int k) const { return ShotParts::paletteWord(file(), m_facts, k); }
    // The whole shot file as read, without a copy: valid after a successful read() or parse()
    // until the next one. Checksums come from here, so a shot is read from disk only once.
    QByteArray fileBytes() const
    {
        return QByteArray::fromRawData(m_bytes.constData(), int(m_facts.fileSize));
    }
    // Birth time of the file, else its last modification, in ms since the epoch, when known.
    qint64 createdMSecs() const { return m_createdMSecs; }
    bool isDated() const { return m_createdMSecs != ShotParts::undated; }

private:
    const uchar* file() const { return reinterpret_cast<const uchar*>(m_bytes.constData()); }
    bool parseBytes(qint64 length, QString* reason);

    QByteArray m_bytes;
    std::vector<uchar> m_levels;
    ShotFacts m_facts;
    qint64 m_createdMSecs = ShotParts::undated;
};
