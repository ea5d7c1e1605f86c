#include "temperaturecsv.h"

#include "fixedpoint.h"

#include <cstdint>
#include <cstring>

namespace {
// A shot's temperatures come from 256 level bytes, so a matrix holds few distinct values: each
// is formatted once and its text, separator included, copied for every other pixel that has
// it. The cache is keyed by the exact bits of the double, so a hit always gives the text
// format() would write.
class TextCache
{
public:
    // Every hit writes this many bytes and advances by the text's length; the rest is
    // overwritten by what follows.
    static constexpr int copySize = 24;

    struct Entry
    {
        std::uint64_t bits = 0;
        char text[copySize - 1]; // the number and its separator
        std::uint8_t length = 0; // 0: empty
    };

    Entry& entryOf(std::uint64_t bits)
    {
        return m_entries[(bits * 0x9e3779b97f4a7c15ull) >> (64 - slotBits)];
    }

private:
    static constexpr int slotBits = 10;
    Entry m_entries[1 << slotBits];
};

static_assert(sizeof(TextCache::Entry) == 8 + TextCache::copySize, "one entry copies as a block");
}

namespace TemperatureCsv {
QByteArray build(const double* values, int width, int height, int decimals)
{
    QByteArray out;
    build(values, width, height, decimals, &out);
    return out;
}

void build(const double* values, int width, int height, int decimals, QByteArray* csv)
{
    QByteArray& out = *csv;
    if (width <= 0 || height <= 0) {
        out.resize(0);
        return;
    }
    // A guess that fits typical temperatures ("-12.3,") so the buffer rarely grows; resizing
    // keeps an allocation that is already large enough.
    out.resize(qMax(1024, width * height * (decimals + 6)));
    qint64 used = 0;
    // Room for the rest of a row of cached texts, and for one long text besides.
    const qint64 rowRoom = qint64(width) * TextCache::copySize + FixedPoint::bufferSize + 1;
    TextCache cache;
    for (int y = 0; y < height; ++y) {
        if (out.size() - used < rowRoom)
            out.resize(int(qMax(2 * qint64(out.size()), used + rowRoom)));
        char* p = out.data() + used;
        const double* row = values + qint64(y) * width;
        for (int x = 0; x < width; ++x) {
            std::uint64_t bits;
            std::memcpy(&bits, &row[x], sizeof bits);
            TextCache::Entry& entry = cache.entryOf(bits);
            if (entry.length != 0 && entry.bits == bits) {
                std::memcpy(p, entry.text, TextCache::copySize);
                p += entry.length;
                continue;
            }
            const int length = FixedPoint::format(row[x], decimals, p);
            p[length] = ',';
            if (length + 1 <= int(sizeof entry.text)) {
                entry.bits = bits;
                entry.length = std::uint8_t(length + 1);
                std::memcpy(entry.text, p, size_t(length + 1));
            }
            p += length + 1;
            // A long text takes room meant for the rest of the row.
            if (length + 1 > TextCache::copySize) {
                const qint64 at = p - out.data();
                if (out.size() - at < rowRoom) {
                    out.resize(int(qMax(2 * qint64(out.size()), at + rowRoom)));
                    p = out.data() + at;
                }
            }
        }
        p[-1] = '\n';
        used = p - out.data();
    }
    out.truncate(int(used));
}
}
