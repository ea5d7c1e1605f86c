#pragma once

#include <QtGlobal>

#include <deque>
#include <memory>
#include <mutex>

class ImageFile;
struct ThermalImageData;

// The decoded records of one collection's shots, of which at most `capacity` are held at a time.
// A shot that loads beyond that takes over the arrays of the one loaded longest ago, which gives
// up its record and decodes again when it is next loaded. Stepping through a folder then
// decodes into memory used before: no fresh allocation, zero-filling or page faults per shot,
// and the memory stays bounded however many shots are viewed. The shown shot is always among the
// last ones loaded (the window loads a shot only to show it), so it keeps its record.
class RecordPool
{
public:
    explicit RecordPool(int capacity = 3);

    // file is about to decode into record: when the pool is full, the arrays of the record of
    // the shot loaded longest ago are moved into record and that shot is unloaded.
    void take(ImageFile* file, ThermalImageData* record);
    // file is gone, or holds no decoded record any more.
    void forget(ImageFile* file);

private:
    const int m_capacity;
    std::mutex m_mutex;
    std::deque<ImageFile*> m_loaded; // oldest first
};

using SharedRecordPool = std::shared_ptr<RecordPool>;
