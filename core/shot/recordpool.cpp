/*
 * Tracks which shots hold decoded records, oldest first, and once the limit is reached passes the
 * front shot's arrays to the newcomer.
 */
#include "recordpool.h"

#include "imagefile.h"

#include <algorithm>

RecordPool::RecordPool(int capacity)
    : m_capacity(qMax(1, capacity))
{
}

void RecordPool::take(ImageFile* file, ThermalImageData* record)
{
    ImageFile* oldest = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Without this removal a reloading shot could be listed twice, or be picked as oldest and
        // swap its record with itself.
        m_loaded.erase(std::remove(m_loaded.begin(), m_loaded.end(), file), m_loaded.end());
        if (int(m_loaded.size()) >= m_capacity) {
            oldest = m_loaded.front();
            m_loaded.pop_front();
        }
        m_loaded.push_back(file);
    }
    if (oldest)
        oldest->giveUpRecord(record);
}

void RecordPool::forget(ImageFile* file)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loaded.erase(std::remove(m_loaded.begin(), m_loaded.end(), file), m_loaded.end());
}
