/*
 * Encodes and decodes the discovery datagrams. A fixed-size header, written by BuildHeader and
 * read by ReadHeader, holds the sequence, command, target MAC and IP, status and payload length in
 * little-endian fields. Fixed-width, zero-padded text fields follow it for search records and for
 * login or password-change commands. Both directions are covered: the requests sent and replies
 * read here, and the replies and requests of the answering side. Dotted IP texts and colon MAC
 * texts are also parsed and printed.
 */
#include "DiscoveryProtocol.h"

#include "Text.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace Discovery {

namespace {
// Accepts ASCII hex digits only, so a MAC text with any other character fails to parse.
bool isxdigit(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void Put16(QByteArray& bytes, int offset, uint16_t value) {
    // Little-endian: 0x1234 is written as 0x34 then 0x12. The caller must have sized bytes to hold
    // the field.
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

void Put32(QByteArray& bytes, int offset, uint32_t value) {
    // Same order for 32 bits: 0x0A0B0C0D is written as 0D 0C 0B 0A.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// Byte at offset, or 0 past the end of the data.
uint8_t At(const char* data, int size, int offset) {
    // A byte past the end reads as 0, so a short datagram decodes with its missing bytes as zero
    // instead of reading outside the buffer.
    return offset < size ? uint8_t(data[offset]) : 0;
}

uint16_t Get16(const char* data, int size, int offset) {
    return uint16_t(At(data, size, offset) | (At(data, size, offset + 1) << 8));
}

uint32_t Get32(const char* data, int size, int offset) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(At(data, size, offset + i)) << (8 * i);
    return value;
}

// The 8-bit form of a text for a 64-byte field, or false when it does not fit.
bool FieldBytes(const QString& text, QByteArray* bytes) {
    *bytes = Text::ToAnsi(text);
    // A text of exactly kTextFieldSize bytes fits and fills the field with no zero byte after it.
    return bytes->size() <= kTextFieldSize;
}

// Copies bytes into a zero-filled field, cut at width.
void PutField(QByteArray& out, int offset, int width, const QByteArray& bytes) {
    // Relies on out being zero-filled and long enough for offset plus width. Bytes past width are
    // dropped.
    std::memcpy(out.data() + offset, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), width)));
}

QByteArray CommandHeader(uint16_t sequence, uint16_t command, const MacBytes& mac, const Ipv4Bytes& ip,
                         uint16_t payloadLength) {
    Header h;
    h.sequence = sequence;
    h.command = command;
    h.mac = mac;
    h.ip = ip;
    h.status = 0x7777;
    h.payloadLength = payloadLength;
    return BuildHeader(h);
}
} // namespace

QByteArray BuildHeader(const Header& header) {
    // Starts zero-filled, so every byte not set below, including the gaps between fields, is 0.
    QByteArray out(kHeaderSize, '\0');
    out[0] = char(0xFD);
    out[1] = char(0xFD);
    Put16(out, kSequenceOffset, header.sequence);
    Put16(out, kCommandOffset, header.command);
    std::memcpy(out.data() + kTargetMacOffset, header.mac.data(), header.mac.size());
    std::memcpy(out.data() + kTargetIpOffset, header.ip.data(), header.ip.size());
    Put16(out, kStatusOffset, header.status);
    out[18] = 0x01;
    out[19] = 0x00;
    Put16(out, kPayloadLengthOffset, header.payloadLength);
    return out;
}

bool ReadHeader(const char* data, int size, Header* header) {
    // A short datagram leaves header untouched. The two leading marker bytes are not checked here.
    if (size < kHeaderSize) return false;
    header->sequence = Get16(data, size, kSequenceOffset);
    header->command = Get16(data, size, kCommandOffset);
    std::memcpy(header->mac.data(), data + kTargetMacOffset, header->mac.size());
    std::memcpy(header->ip.data(), data + kTargetIpOffset, header->ip.size());
    header->status = Get16(data, size, kStatusOffset);
    header->payloadLength = Get16(data, size, kPayloadLengthOffset);
    return true;
}

QByteArray BuildSearchRequest() {
    Header h;
    h.command = kSearch;
    h.mac.fill(0xFF);
    return BuildHeader(h);
}

bool BuildLoginRequest(uint16_t sequence, const MacBytes& mac, const Ipv4Bytes& ip, const QString& user,
                       const QString& password, QByteArray* out) {
    QByteArray userBytes, passwordBytes;
    // Both texts are checked before anything is built, so out stays unchanged when either is too
    // long.
    if (!FieldBytes(user, &userBytes) || !FieldBytes(password, &passwordBytes)) return false;
    // payloadLength counts only the bytes after the header: kLoginSize minus kHeaderSize.
    QByteArray bytes = CommandHeader(sequence, kLogin, mac, ip, kLoginSize - kHeaderSize);
    bytes.resize(kLoginSize, '\0');
    PutField(bytes, kUserOffset, kTextFieldSize, userBytes);
    PutField(bytes, kPasswordOffset, kTextFieldSize, passwordBytes);
    *out = bytes;
    return true;
}

bool BuildChangePasswordRequest(uint16_t sequence, const MacBytes& mac, const Ipv4Bytes& ip,
                                const QString& user, const QString& currentPassword,
                                const QString& newPassword, QByteArray* out) {
    QByteArray userBytes, currentBytes, newBytes;
    if (!FieldBytes(user, &userBytes) || !FieldBytes(currentPassword, &currentBytes) ||
        !FieldBytes(newPassword, &newBytes))
        return false;
    QByteArray bytes = CommandHeader(sequence, kChangePassword, mac, ip, kChangePasswordSize - kHeaderSize);
    bytes.resize(kChangePasswordSize, '\0');
    PutField(bytes, kUserOffset, kTextFieldSize, userBytes);
    PutField(bytes, kPasswordOffset, kTextFieldSize, currentBytes);
    // The user name is written twice, once before each password.
    PutField(bytes, kUserAgainOffset, kTextFieldSize, userBytes);
    PutField(bytes, kNewPasswordOffset, kTextFieldSize, newBytes);
    *out = bytes;
    return true;
}

ReplyOutcome ReadCommandReply(uint16_t awaited, const char* data, int size, uint32_t* loginId,
                              int32_t sequence) {
    const uint16_t command = Get16(data, size, kCommandOffset);
    const bool known = command == kLogin || command == kChangePassword;
    // A "yesno" datagram counts as a refusal before the size and sequence checks, even when it is
    // shorter than a header. This does not apply if its command word is a known command.
    if (size >= 5 && std::memcmp(data, "yesno", 5) == 0 && !known) return ReplyOutcome::Refused;
    // Answers to other commands, and truncated datagrams, are ignored so that the caller keeps
    // waiting.
    if (size < kHeaderSize || command != awaited) return ReplyOutcome::Ignore;
    // A negative sequence skips this check. Otherwise the low 16 bits must match: a sequence of
    // 65537 expects 1.
    if (sequence >= 0 && Get16(data, size, kSequenceOffset) != uint16_t(sequence))
        return ReplyOutcome::Ignore;
    const bool accepted = Get16(data, size, kStatusOffset) == 0;
    // loginId is written only for a login: the identifier on acceptance and 0 on refusal. A
    // password change leaves it untouched.
    if (command == kLogin) *loginId = accepted ? Get32(data, size, kLoginIdOffset) : 0;
    return accepted ? ReplyOutcome::Accepted : ReplyOutcome::Refused;
}

QByteArray FieldText(const char* data, int size, int offset, int width) {
    // Example: with width 64 and data "admin" followed by zeros, the result is "admin". With no
    // zero byte inside the field, the text runs to the width or the end of the data, whichever
    // comes first.
    if (offset >= size || width <= 0) return {};
    const int available = std::min(width, size - offset);
    const char* start = data + offset;
    const void* zero = std::memchr(start, 0, size_t(available));
    return QByteArray(start, zero ? int(static_cast<const char*>(zero) - start) : available);
}

QString IpText(const Ipv4Bytes& ip) {
    return QString::asprintf("%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
}

QString MacText(const MacBytes& mac) {
    // Two lowercase hex digits per byte, for example 00:1a:2b:3c:4d:5e.
    return QString::asprintf("%.2x:%.2x:%.2x:%.2x:%.2x:%.2x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

bool ParseIpText(const QString& text, Ipv4Bytes* ip) {
    const QStringList parts = text.split('.');
    if (parts.size() != 4) return false;
    Ipv4Bytes out;
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part.size() > 3) return false;
        for (QChar c : part)
            if (c < '0' || c > '9') return false;
        const int value = part.toInt();
        if (value > 255) return false;
        out[i] = uint8_t(value);
    }
    *ip = out;
    return true;
}

bool ParseMacText(const QString& text, MacBytes* mac) {
    const QStringList parts = text.split(':');
    if (parts.size() != 6) return false;
    MacBytes out;
    for (int i = 0; i < 6; ++i) {
        const QString& part = parts[i];
        // Each part must be exactly two hex digits, in either case: "0A:1b:…" passes, "a:1b:…"
        // fails. mac is written only on success.
        if (part.size() != 2 || !isxdigit(part[0].unicode()) || !isxdigit(part[1].unicode())) return false;
        out[i] = uint8_t(part.toInt(nullptr, 16));
    }
    *mac = out;
    return true;
}

QByteArray BuildSearchReply(const SearchReply& reply) {
    Header h;
    h.command = kSearch;
    h.mac = reply.mac;
    h.ip = reply.ip;
    h.payloadLength = kRecordImageSize - kHeaderSize;
    QByteArray out = BuildHeader(h);
    out.resize(kRecordImageSize, '\0');
    PutField(out, kModelOffset, kModelWidth, reply.model);
    // The MAC and address appear twice, once in the header and again in the record body.
    std::memcpy(out.data() + kMacOffset, reply.mac.data(), reply.mac.size());
    PutField(out, kNameOffset, kNameWidth, reply.name);
    std::memcpy(out.data() + kIpOffset, reply.ip.data(), reply.ip.size());
    Put16(out, kHttpPortOffset, reply.httpPort);
    return out;
}

bool ReadCommandRequest(const char* data, int size, CommandRequest* request) {
    Header h;
    // Unlike ReadHeader, this also requires both marker bytes and, below, the full size for the
    // command. Anything else is rejected.
    if (!ReadHeader(data, size, &h) || uint8_t(data[0]) != 0xFD || uint8_t(data[1]) != 0xFD) return false;
    if (h.command == kLogin && size >= kLoginSize) {
        *request = {h,
                    FieldText(data, size, kUserOffset, kTextFieldSize),
                    FieldText(data, size, kPasswordOffset, kTextFieldSize),
                    {},
                    {}};
        return true;
    }
    if (h.command == kChangePassword && size >= kChangePasswordSize) {
        *request = {h, FieldText(data, size, kUserOffset, kTextFieldSize),
                    FieldText(data, size, kPasswordOffset, kTextFieldSize),
                    FieldText(data, size, kUserAgainOffset, kTextFieldSize),
                    FieldText(data, size, kNewPasswordOffset, kTextFieldSize)};
        return true;
    }
    return false;
}

QByteArray BuildCommandReply(const Header& request, uint16_t status, uint32_t loginId) {
    Header h = request;
    h.status = status;
    // The reply keeps the request's sequence, MAC and IP, and ReadCommandReply matches against
    // that sequence. Only a login reply carries a payload, the 4-byte identifier.
    h.payloadLength = request.command == kLogin ? 4 : 0;
    QByteArray out = BuildHeader(h);
    if (request.command == kLogin) {
        out.resize(kHeaderSize + 4);
        Put32(out, kLoginIdOffset, loginId);
    }
    return out;
}

} // namespace Discovery
