/*
 * Splits the mount table into entries. Fields are cut at blanks first and unescaped afterwards, so
 * an escaped blank cannot split a mount point.
 */
#include "mounttable.h"

#include <QList>

namespace MountTable {

QVector<MountEntry> parse(const QByteArray& text)
{
    QVector<MountEntry> entries;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || fields.at(0).isEmpty())
            continue;
        entries.append({ unescape(fields.at(0)), unescape(fields.at(1)), unescape(fields.at(2)) });
    }
    return entries;
}

QString unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    for (int i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        // An escape cut short by the end of the field is kept as it stands.
        if (c == '\\' && i + 3 < field.size() && isOctal(field.at(i + 1))
            && isOctal(field.at(i + 2)) && isOctal(field.at(i + 3))) {
            // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a blank.
            const int value = (field.at(i + 1) - '0') * 64 + (field.at(i + 2) - '0') * 8
                + (field.at(i + 3) - '0');
            out.append(char(value & 0xff));
            i += 3;
        } else {
            out.append(c);
        }
    }
    // Decoded only once all bytes are joined, since one character may span several escapes.
    return QString::fromUtf8(out);
}

}
