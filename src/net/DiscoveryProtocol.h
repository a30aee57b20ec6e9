#pragma once
// The LAN datagram protocol of the recorders, as plain functions over bytes: the
// search and its replies, the Login and ChangePassword commands and their replies.
// Both directions live here, so the simulated recorders speak the very layout the
// wizard does. Multi-byte numbers are little-endian; addresses go first octet first,
// MACs byte 0 first.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

using Ipv4Bytes = std::array<uint8_t, 4>;
using MacBytes = std::array<uint8_t, 6>;

namespace Discovery {

constexpr uint16_t kPort = 62976; // 0xF600, where the recorders listen
inline const QString kBroadcastAddress = QStringLiteral("255.255.255.255");

constexpr uint16_t kSearch = 0x00A1;
constexpr uint16_t kLogin = 0x00A3;
constexpr uint16_t kChangePassword = 0x00A4;

constexpr int kHeaderSize = 22;
constexpr int kTextFieldSize = 64;
constexpr int kLoginSize = kHeaderSize + 2 * kTextFieldSize;          // 150
constexpr int kChangePasswordSize = kHeaderSize + 4 * kTextFieldSize; // 278
constexpr int kMaxDatagramSize = 1024;
constexpr int kRecordImageSize = 334; // what a search reply leaves in its record

// Header offsets.
constexpr int kSequenceOffset = 2;
constexpr int kCommandOffset = 4;
constexpr int kTargetMacOffset = 6;
constexpr int kTargetIpOffset = 12;
constexpr int kStatusOffset = 16; // a marker (0x77 0x77) in commands
constexpr int kPayloadLengthOffset = 20;
constexpr int kLoginIdOffset = 22; // in a successful Login reply

// Request text fields.
constexpr int kUserOffset = 22;
constexpr int kPasswordOffset = 86;
constexpr int kUserAgainOffset = 150;
constexpr int kNewPasswordOffset = 214;

// Search reply fields.
constexpr int kModelOffset = 150;
constexpr int kModelWidth = 70;
constexpr int kMacOffset = 220;
constexpr int kNameOffset = 226;
constexpr int kNameWidth = 64;
constexpr int kIpOffset = 290;
constexpr int kHttpPortOffset = 294;

struct Header {
    uint16_t sequence = 0;
    uint16_t command = 0;
    MacBytes mac{};
    Ipv4Bytes ip{};
    uint16_t status = 0; // requests from the wizard: 0 for a search, the marker 0x7777 for commands
    uint16_t payloadLength = 0;
};

// The 22 header bytes.
QByteArray BuildHeader(const Header& header);
// Reads a header from a datagram; missing bytes read as zero. False when the datagram is
// shorter than a header.
bool ReadHeader(const char* data, int size, Header* header);

QByteArray BuildSearchRequest();

// Commands. False, with out untouched, when a text converts to more than 64 bytes of the
// 8-bit code page: a text cut to fit would be a different password.
bool BuildLoginRequest(uint16_t sequence, const MacBytes& mac, const Ipv4Bytes& ip, const QString& user,
                       const QString& password, QByteArray* out);
bool BuildChangePasswordRequest(uint16_t sequence, const MacBytes& mac, const Ipv4Bytes& ip,
                                const QString& user, const QString& currentPassword,
                                const QString& newPassword, QByteArray* out);

// What a reply to a command means to the one waiting for `awaited` (kLogin or
// kChangePassword).
enum class ReplyOutcome { Ignore, Accepted, Refused };
// A reply of the awaited command: status 0 accepts it (a Login reply then carries the
// login identifier, read as 0 where the datagram ends early), any other status refuses.
// A datagram that starts with "yesno" and names neither command refuses. Everything
// else, replies to the other command included, is ignored. With a sequence number
// (0..65535) a reply must also carry it: a late answer to an earlier command is ignored.
ReplyOutcome ReadCommandReply(uint16_t awaited, const char* data, int size, uint32_t* loginId,
                              int32_t sequence = -1);

// Zero-ended 8-bit text of a field: it ends at the first zero byte, at the end of the
// field, or at the end of the data, whichever comes first.
QByteArray FieldText(const char* data, int size, int offset, int width);

// Texts as the wizard shows them: "192.168.1.20", "00:1b:7e:aa:bb:cc".
QString IpText(const Ipv4Bytes& ip);
QString MacText(const MacBytes& mac);
// The reverse, for the texts a record gave: four decimal fields 0-255, six hexadecimal
// pairs split by colons (either case). False for anything else.
bool ParseIpText(const QString& text, Ipv4Bytes* ip);
bool ParseMacText(const QString& text, MacBytes* mac);

// The recorder's side, for the simulator and the tests.
struct SearchReply {
    QByteArray model; // 8-bit text
    MacBytes mac{};
    QByteArray name; // 8-bit text
    Ipv4Bytes ip{};
    uint16_t httpPort = 80;
};
// A reply of kRecordImageSize bytes; texts longer than their field are cut there.
QByteArray BuildSearchReply(const SearchReply& reply);

struct CommandRequest {
    Header header;
    QByteArray user, password, userAgain, newPassword; // 8-bit texts, as sent
};
// A Login or ChangePassword request; false when the datagram is not one or is short.
bool ReadCommandRequest(const char* data, int size, CommandRequest* request);
// A reply header with the given status; a Login reply carries loginId after it.
QByteArray BuildCommandReply(const Header& request, uint16_t status, uint32_t loginId);

} // namespace Discovery
