/*
 * Decides what one simulated recorder sends back over the datagram protocol. Answer checks each
 * datagram, builds a search reply or a Login or ChangePassword reply through the Discovery
 * helpers, and passes every reply through Shape, which applies the configured garbage, cut,
 * padding and delay. The password is read and written only through the two callbacks given to the
 * constructor, so the web side, which holds the same password, sees a change at once. The xorshift
 * state m_random starts from the address and advances with every garbage reply.
 */
#include "SimRecorder.h"

#include "Text.h"

namespace {
// The wizard's time-outs, which a "late" recorder overshoots.
constexpr int kSearchTimeoutMs = 6000;
constexpr int kCommandTimeoutMs = 3000;
} // namespace

SimRecorder::SimRecorder(const SimRecorderConfig& config, PasswordGet password, PasswordSet setPassword)
    : m_config(config), m_user(Text::ToAnsi(config.user)), m_password(std::move(password)),
      m_setPassword(std::move(setPassword)),
      m_random(0x9E3779B9u ^ (uint32_t(config.ipBytes[2]) << 8 | config.ipBytes[3])) {}

uint32_t SimRecorder::Address() const {
    const Ipv4Bytes& ip = m_config.ipBytes;
    return uint32_t(ip[0]) << 24 | uint32_t(ip[1]) << 16 | uint32_t(ip[2]) << 8 | ip[3];
}

std::vector<SimReply> SimRecorder::Answer(const char* data, int size) {
    using namespace Discovery;
    if (m_config.silent) return {};
    Header h;
    // A header that reads but does not start with the two 0xFD bytes is dropped like an unreadable
    // one, without any reply.
    if (!ReadHeader(data, size, &h) || uint8_t(data[0]) != 0xFD || uint8_t(data[1]) != 0xFD) return {};

    // Searches are answered before the command is parsed, and they carry reportedIp rather than
    // the real address; burst only repeats this reply, never command replies.
    if (h.command == kSearch) {
        SearchReply fields;
        fields.model = Text::ToAnsi(m_config.model);
        fields.mac = m_config.mac;
        fields.name = Text::ToAnsi(m_config.name);
        fields.ip = m_config.reportedIp;
        fields.httpPort = m_config.httpPort;
        // Shaped against the 6000 ms search time-out, so lateMs puts the reply that far past it.
        SimReply reply = Shape(BuildSearchReply(fields), kSearchTimeoutMs, QStringLiteral("search reply"));
        reply.count = m_config.burst;
        return {reply};
    }

    CommandRequest request;
    if (!ReadCommandRequest(data, size, &request)) return {};
    // A command is broadcast; only the recorder it names answers.
    if (request.header.mac != m_config.mac || request.header.ip != m_config.reportedIp) return {};
    if (m_config.mute) return {};
    // The refusal is "yesno" zero-filled to a full header's length, and it is still shaped like
    // any other reply.
    if (m_config.yesno) {
        QByteArray refusal("yesno");
        refusal.resize(kHeaderSize, '\0');
        return {Shape(refusal, kCommandTimeoutMs, QStringLiteral("yesno"))};
    }
    // Compared as 8-bit bytes; m_password is called on every request, so a password changed
    // through the web side counts at once.
    bool accepted = request.user == m_user && request.password == m_password();
    QString what;
    if (h.command == kLogin) {
        what = accepted ? QStringLiteral("Login accepted") : QStringLiteral("Login refused");
    } else {
        // Every command other than Login is handled as ChangePassword: it also needs the user
        // repeated in userAgain, and the new password is stored only once all checks pass.
        accepted = accepted && request.userAgain == m_user && !m_config.refuseChange;
        if (accepted) m_setPassword(request.newPassword);
        what = accepted ? QStringLiteral("password changed") : QStringLiteral("password change refused");
    }
    // Result 0 with loginId when accepted, 1 with identifier 0 when refused.
    const QByteArray reply =
        BuildCommandReply(request.header, accepted ? 0 : 1, accepted ? m_config.loginId : 0);
    return {Shape(reply, kCommandTimeoutMs, what)};
}

// Order matters: garbage replaces the content first, then the cut, then the padding; e.g.
// garbageBytes 100 with shortBytes 40 and longBytes 60 yields 40 random bytes followed by 20
// pattern bytes.
SimReply SimRecorder::Shape(QByteArray reply, int timeoutMs, QString what) {
    if (m_config.garbageBytes >= 0) {
        reply.resize(m_config.garbageBytes);
        for (char& c : reply) { // xorshift: the same garbage on every run
            m_random ^= m_random << 13;
            m_random ^= m_random >> 17;
            m_random ^= m_random << 5;
            c = char(m_random & 0xFF);
        }
        what += QStringLiteral(" as garbage");
    }
    if (m_config.shortBytes >= 0 && reply.size() > m_config.shortBytes) {
        reply.truncate(m_config.shortBytes);
        what += QStringLiteral(", cut");
    }
    if (m_config.longBytes >= 0 && reply.size() < m_config.longBytes) {
        const qsizetype from = reply.size();
        reply.resize(m_config.longBytes);
        for (qsizetype i = from; i < reply.size(); ++i)
            reply[i] = char(0xA5 ^ (i & 0xFF));
        what += QStringLiteral(", padded");
    }
    SimReply out;
    out.bytes = reply;
    // E.g. a command with slowMs 500 and lateMs 200 waits 500 + 3000 + 200 = 3700 ms.
    out.delayMs = m_config.slowMs + (m_config.lateMs >= 0 ? timeoutMs + m_config.lateMs : 0);
    out.broadcast = m_config.broadcastReplies;
    out.what = what;
    return out;
}
