#include "temperaturecsv.h"

#include "fixedpoint.h"

#include <cstring>

namespace {
// Every text is copied as one block of this size, whatever its length; the bytes beyond the
// text are overwritten by the next one. The longest temperature a shot can give (a few million
// degrees at twelve decimals) needs 22.
constexpr int slotSize = 32;
}

namespace TemperatureCsv {
void build(const std::array<double, 256>& temperatures, const uchar* levels, int width, int height,
    int decimals, QByteArray* csv, const std::bitset<256>& noTemperature)
{
    QByteArray& out = *csv;
    if (width <= 0 || height <= 0) {
        out.resize(0);
        return;
    }
    char texts[256][slotSize];
    int lengths[256];
    int longest = 0;
    bool fitsSlots = true;
    char number[FixedPoint::bufferSize + 1];
    for (int level = 0; level < 256; ++level) {
        const int length = noTemperature.test(size_t(level))
            ? 0
            : FixedPoint::format(temperatures[size_t(level)], decimals, number);
        number[length] = ',';
        lengths[level] = length + 1;
        longest = qMax(longest, length + 1);
        if (length + 1 > slotSize) {
            fitsSlots = false;
            break;
        }
        std::memcpy(texts[level], number, size_t(length + 1));
    }
    if (!fitsSlots) {
        // Not from any calibration a shot can hold; format value by value.
        out.resize(0);
        for (qint64 i = 0; i < qint64(width) * height; ++i) {
            const int length = noTemperature.test(levels[i])
                ? 0
                : FixedPoint::format(temperatures[levels[i]], decimals, number);
            number[length] = (i + 1) % width == 0 ? '\n' : ',';
            out.append(number, length + 1);
        }
        return;
    }

    // Room for the longest text at every pixel and one block beyond; keeping the buffer's
    // allocation from shot to shot avoids faulting in fresh pages each time.
    const qint64 room = qint64(width) * height * longest + slotSize;
    if (out.capacity() < room)
        out.reserve(int(room));
    out.resize(int(room));
    char* p = out.data();
    for (int y = 0; y < height; ++y) {
        const uchar* row = levels + qint64(y) * width;
        for (int x = 0; x < width; ++x) {
            const uchar level = row[x];
            std::memcpy(p, texts[level], slotSize);
            p += lengths[level];
        }
        p[-1] = '\n';
    }
    out.resize(int(p - out.data()));
}
}
