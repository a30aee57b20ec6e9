/*
 * Collects the replies of one search into one list per interface, indexed by interface and MAC so
 * that a repeat overwrites its record instead of adding one. Add runs on the receive threads and
 * Records on a reader, all under one mutex. Records copies the lists under the lock, then marks
 * duplicates of address and MAC on the copy outside it.
 */
#include "SearchReplies.h"

#include <array>
#include <cstring>
#include <set>

SearchReplies::SearchReplies(int interfaceCount, int maxRecords) : m_maxRecords(maxRecords) {
    Reset(interfaceCount);
}

void SearchReplies::Reset(int interfaceCount) {
    std::lock_guard lock(m_lock);
    // A negative count gives no interfaces, so every later Add is dropped as coming from an
    // unknown interface.
    m_byInterface.assign(size_t(std::max(interfaceCount, 0)), {});
    m_index.clear();
    m_count = 0;
    m_repeats = 0;
    m_dropped = 0;
}

bool SearchReplies::Add(int32_t interfaceIndex, const char* data, int size) {
    // The datagram is parsed before the lock is taken, so the lock covers only the table.
    RecorderRecord record = RecorderRecord::FromDatagram(data, size, interfaceIndex);
    const auto key = std::make_pair(interfaceIndex, record.Mac());
    std::lock_guard lock(m_lock);
    // An out-of-range interface is counted in m_dropped, like a full table.
    if (interfaceIndex < 0 || size_t(interfaceIndex) >= m_byInterface.size()) {
        ++m_dropped;
        return false;
    }
    std::vector<RecorderRecord>& records = m_byInterface[size_t(interfaceIndex)];
    const auto found = m_index.find(key);
    if (found != m_index.end()) {
        // The record is overwritten at its stored position, so first-answer order is kept and
        // m_count does not change.
        records[found->second] = record;
        ++m_repeats;
        return true;
    }
    // The cap counts records across all interfaces; with 1024 of 1024 held, a new MAC is dropped
    // while a repeat still updates, because the index is checked first.
    if (m_count >= m_maxRecords) {
        ++m_dropped;
        return false;
    }
    // The stored position indexes this interface's vector; it stays valid because records are only
    // appended and Reset clears both together.
    m_index.emplace(key, records.size());
    records.push_back(record);
    ++m_count;
    return true;
}

std::vector<RecorderRecord> SearchReplies::Records() const {
    std::vector<RecorderRecord> out;
    {
        std::lock_guard lock(m_lock);
        out.reserve(size_t(m_count));
        for (const auto& records : m_byInterface)
            out.insert(out.end(), records.begin(), records.end());
    }
    // Address and MAC of every record so far, for the unique flag.
    std::set<std::array<uint8_t, 10>> seen;
    // The key is 4 address bytes then 6 MAC bytes; in interface order the first holder wins, so a
    // recorder heard on two interfaces is unique only on the first.
    for (RecorderRecord& record : out) {
        std::array<uint8_t, 10> key;
        std::memcpy(key.data(), record.image.data() + Discovery::kIpOffset, 4);
        std::memcpy(key.data() + 4, record.image.data() + Discovery::kMacOffset, 6);
        record.unique = seen.insert(key).second;
    }
    return out;
}

int SearchReplies::RecordCount() const {
    std::lock_guard lock(m_lock);
    return m_count;
}

uint32_t SearchReplies::Repeats() const {
    std::lock_guard lock(m_lock);
    return m_repeats;
}

uint32_t SearchReplies::Dropped() const {
    std::lock_guard lock(m_lock);
    return m_dropped;
}
