#pragma once
// One recorder found by a search: the first 334 bytes of its reply, where it arrived,
// and whether it is the first record of the search with its address and MAC.

#include "DiscoveryProtocol.h"

#include <QString>

#include <array>
#include <cstdint>

struct RecorderRecord {
    // The reply's first bytes; a shorter reply leaves the rest zero.
    std::array<uint8_t, Discovery::kRecordImageSize> image{};
    int32_t length = 0;          // bytes the reply had (at most the 1024 an endpoint takes)
    int32_t interfaceIndex = -1; // the endpoint (local address) that received it
    bool unique = false;
    bool directed = false; // heard in answer to a search sent to its address alone

    static RecorderRecord FromDatagram(const char* data, int size, int32_t interfaceIndex);

    Ipv4Bytes Ip() const;
    MacBytes Mac() const;
    uint16_t HttpPort() const;
    QString IpText() const;  // "%d.%d.%d.%d"
    QString MacText() const; // "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x"
    // Zero-ended texts of the 8-bit code page, never past their field.
    QString ModelText() const;
    QString NameText() const;
};
