#pragma once

#include "shotdecoder.h"

#include <QByteArray>

#include <cstring>
#include <memory>

// The fuzz target's input: a shot with its picture and level bytes left out. Those 230,403
// bytes steer no branch of the decoder, and leaving them out keeps each input a few hundred
// bytes long, so the fuzzer mutates what matters (the picture header and the trailer) at
// thousands of runs a second. An input is the first 54 bytes of the file (the bitmap's headers,
// with the picture size), then the trailer: the palette, the scalars and the marked points,
// and whatever follows them. A trailer of up to 538 bytes stands for a shot of the common
// length, one of up to 556 bytes for the long variant, the rest of it zeros; a longer one for a
// file 230,403 bytes longer than the input. So the many mutations that insert or erase a byte
// still give a shot length, and the fuzzer spends its runs in the decoder rather than on its
// length check. The file has zeros between the head and the trailer, which lies where the
// picture size puts it (or at the end when it does not fit there). An input of at most 54 bytes
// is a file of its own, too short to be a shot.
namespace FuzzInput {
constexpr int headLength = 54;
constexpr int omitted = ShotLayout::fileLength - headLength - ShotLayout::scalarsLength;
// Long enough for every length near a shot's, short enough to keep the corpus small.
constexpr int maxLength = headLength + ShotLayout::scalarsLength + 1024;

namespace Detail {
inline qint64 le32At(const char* at)
{
    const auto* b = reinterpret_cast<const uchar*>(at);
    return qint32(
        quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24));
}

// Where the trailer of a file of length with this header begins, for tailLength bytes of it.
inline qint64 trailerPlace(const char* head, qint64 length, qint64 tailLength)
{
    const qint64 width = le32At(head + ShotLayout::widthOffset);
    const qint64 height = le32At(head + ShotLayout::heightOffset);
    if (width > 0 && height > 0 && width * height <= length) {
        const qint64 place = ShotLayout::trailerOffset + width * height;
        if (place + tailLength <= length)
            return place;
    }
    return length - tailLength;
}

// The length of the file an input of size bytes stands for.
inline int fileLength(int size)
{
    const int tailLength = size - headLength;
    if (tailLength <= 0)
        return size;
    if (tailLength <= ShotLayout::scalarsLength)
        return ShotLayout::fileLength;
    if (tailLength <= ShotLayout::extendedLength - headLength - omitted)
        return ShotLayout::extendedLength;
    return size + omitted;
}

// Writes the file an input stands for into file, which holds fileLength(size) zeros, and
// returns where its trailer went (or 0 for an input that is a file of its own).
inline int place(const uchar* data, int size, char* file)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size <= headLength) {
        std::memcpy(file, bytes, size_t(size));
        return 0;
    }
    const int tailLength = size - headLength;
    std::memcpy(file, bytes, headLength);
    const qint64 at = trailerPlace(bytes, fileLength(size), tailLength);
    std::memcpy(file + at, bytes + headLength, size_t(tailLength));
    return int(at);
}
}

// The shot file an input stands for.
inline QByteArray expand(const uchar* data, int size)
{
    QByteArray file(Detail::fileLength(size), '\0');
    Detail::place(data, size, file.data());
    return file;
}

// expand() for one run after another without allocating or clearing a file each time: the file
// lies in a zeroed block kept from run to run, and only the bytes an input wrote are zeroed
// again before the next. A file of either shot length has a block of exactly its length, so a
// read past either end is reported as for a file of its own; files of other lengths, of which
// the decoder reads nothing, share one block and end where it ends.
class Expander
{
public:
    // The file data stands for, valid until the next call.
    QByteArray expand(const uchar* data, int size)
    {
        clearLast();
        const int length = Detail::fileLength(size);
        char* file = blockFor(length);
        const int tailLength = size > headLength ? size - headLength : 0;
        const int at = Detail::place(data, size, file);
        m_head = file;
        m_headLength = qMin(size, headLength);
        m_tail = file + at;
        m_tailLength = tailLength;
        return QByteArray::fromRawData(file, length);
    }

private:
    char* blockFor(int length)
    {
        if (length == ShotLayout::fileLength)
            return tailOf(&m_shot, length, length);
        if (length == ShotLayout::extendedLength)
            return tailOf(&m_extended, length, length);
        if (length > m_otherLength) // the bytes last written were cleared already
            m_other.reset();
        m_otherLength = qMax(m_otherLength, length);
        return tailOf(&m_other, m_otherLength, length);
    }

    // The last length bytes of a zeroed block of blockLength bytes, made on first use.
    static char* tailOf(std::unique_ptr<char[]>* block, int blockLength, int length)
    {
        if (!*block)
            block->reset(new char[size_t(blockLength)]());
        return block->get() + (blockLength - length);
    }

    void clearLast()
    {
        if (m_head)
            std::memset(m_head, 0, size_t(m_headLength));
        if (m_tail)
            std::memset(m_tail, 0, size_t(m_tailLength));
    }

    std::unique_ptr<char[]> m_shot;
    std::unique_ptr<char[]> m_extended;
    std::unique_ptr<char[]> m_other;
    int m_otherLength = maxLength + omitted; // grows for a longer input than the target takes
    char* m_head = nullptr;
    int m_headLength = 0;
    char* m_tail = nullptr;
    int m_tailLength = 0;
};

// The input that stands for a file: a shot or a longer file without its picture and levels.
// A file of a length that no input stands for (shorter than a shot, or between the two
// lengths) is stood for by its head alone: a file too short to be a shot.
inline QByteArray compact(const QByteArray& file)
{
    if (file.size() <= headLength)
        return file;
    const int tailLength = file.size() - headLength - omitted;
    if (tailLength <= 0 || Detail::fileLength(headLength + tailLength) != file.size())
        return file.left(headLength);
    const qint64 place = Detail::trailerPlace(file.constData(), file.size(), tailLength);
    return file.left(headLength) + file.mid(int(place), tailLength);
}
}
