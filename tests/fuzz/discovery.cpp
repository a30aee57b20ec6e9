// The datagram protocol as the wizard reads it: a search reply becomes a record, a
// command reply settles a Login or ChangePassword, the texts of a record are read inside
// their fields, and the replies of a search are gathered one record per recorder and
// interface, capped. The whole input is one datagram (an endpoint hands over at most
// 1024 bytes); for the gathering it is also cut into datagrams where "\xFD\xFD" begins.

#include "DiscoveryProtocol.h"
#include "FuzzCheck.h"
#include "RecorderRecord.h"
#include "SearchReplies.h"
#include "Text.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {
using namespace Discovery;

uint16_t Le16(const QByteArray& d, int at) {
    auto byte = [&d](int i) { return i < d.size() ? uint8_t(d[i]) : uint8_t(0); };
    return uint16_t(byte(at) | byte(at + 1) << 8);
}
uint32_t Le32(const QByteArray& d, int at) {
    return Le16(d, at) | uint32_t(Le16(d, at + 2)) << 16;
}

// The text of a field by hand: up to the first zero, the field's end or the data's end.
QByteArray NaiveField(const QByteArray& d, int offset, int width) {
    QByteArray out;
    for (int i = offset; i < offset + width && i < d.size() && d[i] != '\0'; ++i)
        out += d[i];
    return out;
}

void CheckHeaderAndReplies(const QByteArray& d) {
    Header h;
    const bool read = ReadHeader(d.constData(), int(d.size()), &h);
    FUZZ_CHECK(read == (d.size() >= kHeaderSize));
    if (read) {
        FUZZ_CHECK(h.sequence == Le16(d, 2) && h.command == Le16(d, 4));
        FUZZ_CHECK(h.status == Le16(d, 16) && h.payloadLength == Le16(d, 20));
        FUZZ_CHECK(std::memcmp(h.mac.data(), d.constData() + 6, 6) == 0);
        FUZZ_CHECK(std::memcmp(h.ip.data(), d.constData() + 12, 4) == 0);
        // Built again, the header gives back every byte it reads.
        const QByteArray again = BuildHeader(h);
        FUZZ_CHECK(again.size() == kHeaderSize);
        FUZZ_CHECK(again.mid(2, 16) == d.mid(2, 16) && again.mid(20, 2) == d.mid(20, 2));
    }

    // Command replies against the rule of the header file, read by hand.
    for (const uint16_t awaited : {kLogin, kChangePassword}) {
        uint32_t loginId = 0xDEADBEEF;
        const ReplyOutcome outcome = ReadCommandReply(awaited, d.constData(), int(d.size()), &loginId);
        const uint16_t command = Le16(d, 4);
        const bool known = command == kLogin || command == kChangePassword;
        ReplyOutcome expected;
        if (d.startsWith("yesno") && !known)
            expected = ReplyOutcome::Refused;
        else if (d.size() < kHeaderSize || command != awaited)
            expected = ReplyOutcome::Ignore;
        else
            expected = Le16(d, 16) == 0 ? ReplyOutcome::Accepted : ReplyOutcome::Refused;
        FUZZ_CHECK(outcome == expected);
        if (awaited == kLogin && expected != ReplyOutcome::Ignore && command == kLogin)
            FUZZ_CHECK(loginId == (expected == ReplyOutcome::Accepted ? Le32(d, 22) : 0));
        else
            FUZZ_CHECK(loginId == 0xDEADBEEF); // untouched
    }

    // A command request (the simulator's side) reads its fields inside the datagram.
    CommandRequest request;
    if (ReadCommandRequest(d.constData(), int(d.size()), &request)) {
        FUZZ_CHECK(request.user == NaiveField(d, kUserOffset, kTextFieldSize));
        FUZZ_CHECK(request.password == NaiveField(d, kPasswordOffset, kTextFieldSize));
        FUZZ_CHECK(request.header.command == kLogin || request.header.command == kChangePassword);
        // The reply made for it settles exactly that command.
        const uint16_t status = Le16(d, 16) & 1;
        const QByteArray reply = BuildCommandReply(request.header, status, 0x01020304);
        uint32_t id = 0;
        const ReplyOutcome outcome =
            ReadCommandReply(request.header.command, reply.constData(), int(reply.size()), &id);
        FUZZ_CHECK(outcome == (status == 0 ? ReplyOutcome::Accepted : ReplyOutcome::Refused));
        if (request.header.command == kLogin) FUZZ_CHECK(id == (status == 0 ? 0x01020304u : 0u));
    }
}

void CheckFields(const QByteArray& d) {
    // Any field, anywhere: never more than the field or the data holds.
    const int n = int(d.size());
    const int offsets[] = {0, kModelOffset, kNameOffset, n - 1, n, n + 5, int(Le16(d, 0) % 1100)};
    const int widths[] = {0, 1, kModelWidth, kNameWidth, int(Le16(d, 2) % 1100)};
    for (const int offset : offsets) {
        if (offset < 0) continue;
        for (const int width : widths) {
            const QByteArray text = FieldText(d.constData(), n, offset, width);
            FUZZ_CHECK(text.size() <= width && text.size() <= std::max(0, n - offset));
            FUZZ_CHECK(text == NaiveField(d, offset, width));
        }
    }
}

void CheckRecord(const QByteArray& d) {
    const RecorderRecord r = RecorderRecord::FromDatagram(d.constData(), int(d.size()), 3);
    FUZZ_CHECK(r.length == d.size() && r.interfaceIndex == 3 && !r.unique);
    const int kept = std::min<int>(int(d.size()), kRecordImageSize);
    FUZZ_CHECK(std::memcmp(r.image.data(), d.constData(), size_t(kept)) == 0);
    FUZZ_CHECK(std::all_of(r.image.begin() + kept, r.image.end(), [](uint8_t b) { return b == 0; }));

    // Texts: read inside their fields, never longer (in UTF-16 units) than the bytes.
    const QByteArray image(reinterpret_cast<const char*>(r.image.data()), kRecordImageSize);
    const QByteArray model = NaiveField(image, kModelOffset, kModelWidth);
    const QByteArray name = NaiveField(image, kNameOffset, kNameWidth);
    for (const char* codePage : Fuzz::kCodePages) {
        Text::OverrideCodePage(codePage);
        const QString modelText = r.ModelText(), nameText = r.NameText();
        FUZZ_CHECK(modelText == Text::FromAnsi(model) && nameText == Text::FromAnsi(name));
        FUZZ_CHECK(modelText.size() <= model.size() && nameText.size() <= name.size());
        FUZZ_CHECK(model.isEmpty() == modelText.isEmpty() && name.isEmpty() == nameText.isEmpty());
    }
    Text::OverrideCodePage({});

    // Address and MAC texts read back to the bytes.
    Ipv4Bytes ip{};
    MacBytes mac{};
    FUZZ_CHECK(ParseIpText(r.IpText(), &ip) && ip == r.Ip());
    FUZZ_CHECK(ParseMacText(r.MacText(), &mac) && mac == r.Mac());
    FUZZ_CHECK(r.HttpPort() == Le16(image, kHttpPortOffset));

    // A reply built from what the record read is read the same way again.
    SearchReply fields;
    fields.model = model;
    fields.name = name;
    fields.mac = r.Mac();
    fields.ip = r.Ip();
    fields.httpPort = r.HttpPort();
    const QByteArray built = BuildSearchReply(fields);
    FUZZ_CHECK(built.size() == kRecordImageSize);
    const RecorderRecord again = RecorderRecord::FromDatagram(built.constData(), int(built.size()), 0);
    FUZZ_CHECK(again.Mac() == r.Mac() && again.Ip() == r.Ip() && again.HttpPort() == r.HttpPort());
    FUZZ_CHECK(NaiveField(built, kModelOffset, kModelWidth) == model);
    FUZZ_CHECK(NaiveField(built, kNameOffset, kNameWidth) == name);
}

// The input as address and MAC texts: what the parsers take prints back the same way.
void CheckTexts(const QByteArray& d) {
    const QString text = QString::fromLatin1(d.left(40));
    Ipv4Bytes ip{};
    if (ParseIpText(text, &ip)) {
        // Four fields of one to three digits, each at most 255.
        const QStringList parts = text.split('.');
        FUZZ_CHECK(parts.size() == 4);
        for (int i = 0; i < 4; ++i)
            FUZZ_CHECK(parts[i].size() >= 1 && parts[i].size() <= 3 && parts[i].toInt() == ip[size_t(i)]);
        Ipv4Bytes back{};
        FUZZ_CHECK(ParseIpText(IpText(ip), &back) && back == ip);
    }
    MacBytes mac{};
    if (ParseMacText(text, &mac)) FUZZ_CHECK(MacText(mac) == text.toLower());
}

// The gathering of a search against a plain model of its rule.
void CheckGathering(const QByteArray& d) {
    std::vector<QByteArray> datagrams;
    qsizetype from = 0;
    while (from < d.size()) {
        qsizetype next = d.indexOf("\xFD\xFD", from + 1);
        if (next < 0) next = d.size();
        datagrams.push_back(d.mid(from, next - from));
        from = next;
    }
    const int interfaces = 1 + (d.isEmpty() ? 0 : uint8_t(d[0]) % 3);
    const int cap = 1 + (d.size() < 2 ? 0 : uint8_t(d[1]) % 6);
    SearchReplies replies(interfaces, cap);
    struct Model {
        std::vector<std::vector<RecorderRecord>> byInterface;
        std::map<std::pair<int, MacBytes>, size_t> index;
        int count = 0;
        uint32_t repeats = 0, dropped = 0;
    } model;
    model.byInterface.resize(size_t(interfaces));
    for (size_t i = 0; i < datagrams.size(); ++i) {
        const QByteArray& g = datagrams[i];
        const int interfaceIndex = int(i % size_t(interfaces + 1)) - (i % 7 == 6 ? 2 : 0); // some unknown
        const bool added = replies.Add(interfaceIndex, g.constData(), int(g.size()));
        const RecorderRecord r = RecorderRecord::FromDatagram(g.constData(), int(g.size()), interfaceIndex);
        bool expected = false;
        if (interfaceIndex >= 0 && interfaceIndex < interfaces) {
            const auto key = std::make_pair(interfaceIndex, r.Mac());
            auto& list = model.byInterface[size_t(interfaceIndex)];
            if (model.index.count(key)) {
                list[model.index[key]] = r;
                ++model.repeats;
                expected = true;
            } else if (model.count < cap) {
                model.index[key] = list.size();
                list.push_back(r);
                ++model.count;
                expected = true;
            }
        }
        if (!expected) ++model.dropped;
        FUZZ_CHECK(added == expected);
    }
    const std::vector<RecorderRecord> records = replies.Records();
    FUZZ_CHECK(int(records.size()) == model.count && replies.RecordCount() == model.count);
    FUZZ_CHECK(model.count <= cap);
    FUZZ_CHECK(replies.Repeats() == model.repeats && replies.Dropped() == model.dropped);
    std::vector<std::array<uint8_t, 10>> seen;
    size_t at = 0;
    for (const auto& list : model.byInterface) {
        for (const RecorderRecord& m : list) {
            const RecorderRecord& r = records[at++];
            FUZZ_CHECK(r.image == m.image && r.length == m.length && r.interfaceIndex == m.interfaceIndex);
            std::array<uint8_t, 10> key;
            std::memcpy(key.data(), m.image.data() + kIpOffset, 4);
            std::memcpy(key.data() + 4, m.image.data() + kMacOffset, 6);
            const bool first = std::find(seen.begin(), seen.end(), key) == seen.end();
            if (first) seen.push_back(key);
            FUZZ_CHECK(r.unique == first);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray whole = Fuzz::Bytes(data, size);
    const QByteArray datagram = whole.left(kMaxDatagramSize);
    CheckHeaderAndReplies(datagram);
    CheckFields(datagram);
    CheckRecord(datagram);
    CheckTexts(datagram);
    CheckGathering(whole);
    return 0;
}
