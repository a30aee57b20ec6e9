#pragma once
// The replies of one search as they arrive, on every endpoint's receive thread: one
// record per recorder (its MAC) and interface. A recorder that answers again on the same
// interface updates its record in place instead of adding one, so a flood of repeated
// replies costs no memory. The records are capped: what arrives for a new recorder once
// kMaxRecords are held is dropped, and counted.

#include "RecorderRecord.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

class SearchReplies {
public:
    // More recorders than any LAN holds.
    static constexpr int kMaxRecords = 1024;

    explicit SearchReplies(int interfaceCount = 0, int maxRecords = kMaxRecords);
    SearchReplies(const SearchReplies&) = delete;
    SearchReplies& operator=(const SearchReplies&) = delete;

    // Forgets every record and count and takes this many interfaces.
    void Reset(int interfaceCount);
    // One datagram received on interface (0 .. interfaceCount - 1). False when it was
    // dropped: the table is full, or the interface is unknown.
    bool Add(int32_t interfaceIndex, const char* data, int size);

    // The records grouped by interface, in interface order, and within one interface in
    // the order their recorders first answered; each holds the latest reply. The unique
    // flag is set on the first record of each address and MAC.
    std::vector<RecorderRecord> Records() const;
    int RecordCount() const;
    // Replies that updated a record already held.
    uint32_t Repeats() const;
    // Replies dropped because the table was full.
    uint32_t Dropped() const;

private:
    mutable std::mutex m_lock;
    int m_maxRecords;
    int m_count = 0;
    uint32_t m_repeats = 0;
    uint32_t m_dropped = 0;
    std::vector<std::vector<RecorderRecord>> m_byInterface;
    std::map<std::pair<int32_t, MacBytes>, size_t> m_index; // (interface, MAC) -> position
};
