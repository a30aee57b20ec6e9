/*
 * Builds a discovery record from a received datagram and reads its fixed fields (address, MAC,
 * HTTP port, model and name) straight out of the stored image, at the offsets DiscoveryProtocol
 * gives.
 */
#include "RecorderRecord.h"

#include "Text.h"

#include <algorithm>
#include <cstring>

RecorderRecord RecorderRecord::FromDatagram(const char* data, int size, int32_t interfaceIndex) {
    RecorderRecord r;
    // length keeps the reply's real size even beyond the image, so callers can tell a long reply
    // from a short one; a negative size counts as 0.
    r.length = std::max(size, 0);
    // Copies at most the image's size; for a short reply the zero-initialised rest stays zero, so
    // fields it did not reach read as zeros.
    std::memcpy(r.image.data(), data, size_t(std::clamp(size, 0, int(r.image.size()))));
    r.interfaceIndex = interfaceIndex;
    return r;
}

Ipv4Bytes RecorderRecord::Ip() const {
    Ipv4Bytes ip;
    std::memcpy(ip.data(), image.data() + Discovery::kIpOffset, ip.size());
    return ip;
}

MacBytes RecorderRecord::Mac() const {
    MacBytes mac;
    std::memcpy(mac.data(), image.data() + Discovery::kMacOffset, mac.size());
    return mac;
}

uint16_t RecorderRecord::HttpPort() const {
    // Two bytes, low byte first: bytes 0x50 then 0x00 give port 80.
    return uint16_t(image[Discovery::kHttpPortOffset] | (image[Discovery::kHttpPortOffset + 1] << 8));
}

QString RecorderRecord::IpText() const {
    return Discovery::IpText(Ip());
}

QString RecorderRecord::MacText() const {
    return Discovery::MacText(Mac());
}

QString RecorderRecord::ModelText() const {
    const auto* bytes = reinterpret_cast<const char*>(image.data());
    return Text::FromAnsi(
        Discovery::FieldText(bytes, int(image.size()), Discovery::kModelOffset, Discovery::kModelWidth));
}

QString RecorderRecord::NameText() const {
    const auto* bytes = reinterpret_cast<const char*>(image.data());
    return Text::FromAnsi(
        Discovery::FieldText(bytes, int(image.size()), Discovery::kNameOffset, Discovery::kNameWidth));
}
