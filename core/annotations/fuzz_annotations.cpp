// libFuzzer target: the reader of kept annotations over arbitrary bytes. Besides the
// sanitizers' reports, it stops when a document the reader accepts is not written the same
// after a second read, or its known parts change on the way: what Kelvo writes it must read
// back, unknown keys and shapes included.

#include "shotannotations.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    ShotAnnotations read;
    QString reason;
    if (ShotAnnotations::fromJson(json, &read, &reason) != ShotAnnotations::Read::Ok)
        return 0;
    const QByteArray written = read.toJson(QStringLiteral("IR_0001.bmp"));
    ShotAnnotations again;
    if (ShotAnnotations::fromJson(written, &again, &reason) != ShotAnnotations::Read::Ok)
        std::abort(); // written, then refused
    // Compared as written: a number Qt read as a double may come back as an integer of the
    // same value, which QJsonValue tells apart.
    if (again.toJson(QStringLiteral("IR_0001.bmp")) != written)
        std::abort(); // lost or changed on the way
    if (!(again.shapes == read.shapes) || again.remark != read.remark
        || again.nameCounter != read.nameCounter || again.rangeMin != read.rangeMin
        || again.rangeMax != read.rangeMax || again.otherShapes.size() != read.otherShapes.size())
        std::abort(); // the known parts changed on the way
    ShotAnnotations third;
    if (ShotAnnotations::fromJson(written, &third, &reason) != ShotAnnotations::Read::Ok
        || !(third == again))
        std::abort(); // one text read twice differs
    return 0;
}
