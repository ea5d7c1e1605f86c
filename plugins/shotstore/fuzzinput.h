#pragma once

#include "shotdecoder.h"

#include <QByteArray>

#include <cstring>

// The fuzz target's input: a shot with its picture and level bytes left out. Those 230,403
// bytes steer no branch of the decoder, and leaving them out keeps each input a few hundred
// bytes long, so the fuzzer mutates what matters (the picture header and the trailer) at
// thousands of runs a second. An input is the first 54 bytes of the file (the bitmap's headers,
// with the picture size), then the trailer: the palette, the scalars and the marked points,
// and whatever follows them. It expands to a file 230,403 bytes longer, zeros in between, the
// trailer placed where the picture size puts it (or at the end when it does not fit there).
// An input of at most 54 bytes is a file of its own, too short to be a shot.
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
}

// The shot file an input stands for.
inline QByteArray expand(const uchar* data, int size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size <= headLength)
        return QByteArray(bytes, size);
    const int tailLength = size - headLength;
    QByteArray file(size + omitted, '\0');
    std::memcpy(file.data(), bytes, headLength);
    const qint64 place = Detail::trailerPlace(bytes, file.size(), tailLength);
    std::memcpy(file.data() + place, bytes + headLength, size_t(tailLength));
    return file;
}

// The input that stands for a shot file (its picture and levels left out); a file too short to
// hold a trailer keeps its head alone.
inline QByteArray compact(const QByteArray& file)
{
    if (file.size() <= headLength)
        return file;
    const int tailLength = file.size() - headLength - omitted;
    if (tailLength <= 0)
        return file.left(headLength);
    const qint64 place = Detail::trailerPlace(file.constData(), file.size(), tailLength);
    return file.left(headLength) + file.mid(int(place), tailLength);
}
}
