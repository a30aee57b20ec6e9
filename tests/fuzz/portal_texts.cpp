// What the recorder and the portal say about the cloud service, as the cloud and summary
// pages read it: the portal text (CloudTexts::FromPortalText), the host check every host
// from a device passes (IsSafeHost), the addresses the summary page opens or writes into
// the desktop shortcut (DesktopShortcut), and the readings of the portal's answers
// (Orbnest::ReadRefusal, Orbnest::BindConfirmed). The bytes are read as Latin-1 (every
// ASCII case within reach) and as UTF-16. Properties:
// - the seven fields joined again by "&" give back the text's first seven fields; none
//   holds an "&"; the cloud service counts as offered only when the text says "1";
// - an accepted host is 1..253 letters, digits, "-" and "." (so no "/", "@", ":", blank
//   or control character), and put into an address it names exactly that host;
// - every address built is http or https, holds nothing but printable ASCII without
//   blanks, quotes, angle brackets or backslashes, and has no user part; its host passes
//   the check and is the host a reader of the address finds; the shortcut's name is a
//   plain file name;
// - a refusal marks an input only when an answer holds a code; a sign-in answer only adds
//   to what the sign-up answer marked; every message has its words; a bind is confirmed
//   only by an answer that names the recorder and refuses nothing.

#include "CloudRequests.h"
#include "CloudTexts.h"
#include "DesktopShortcut.h"
#include "FuzzCheck.h"
#include "OrbnestRules.h"
#include "SafeHost.h"

#include <QList>
#include <QRegularExpression>
#include <QUrl>

namespace {
bool HostCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'.';
}

void CheckHost(const QString& host) {
    if (!IsSafeHost(host)) return;
    FUZZ_CHECK_SHOW(!host.isEmpty() && host.size() <= 253, host);
    for (const QChar c : host)
        FUZZ_CHECK_SHOW(HostCharacter(c), host);
    for (const QStringView label : QStringView(host).split(u'.'))
        FUZZ_CHECK_SHOW(!label.isEmpty() && label.size() <= 63, host);
    // Put into an address, the host is the address's host, and nothing else changes.
    const QUrl url(QStringLiteral("https://") + host + QStringLiteral("/x"), QUrl::StrictMode);
    FUZZ_CHECK_SHOW(url.isValid() && url.host() == host.toLower() && url.port() == -1 &&
                        url.userInfo().isEmpty() && url.path() == QLatin1String("/x"),
                    host);
}

void CheckAddress(const QString& address) {
    if (address.isEmpty()) return;
    FUZZ_CHECK_SHOW(address.startsWith(QLatin1String("http://")) ||
                        address.startsWith(QLatin1String("https://")),
                    address);
    for (const QChar c : address)
        FUZZ_CHECK_SHOW(c.unicode() > 0x20 && c.unicode() < 0x7F && !QStringView(u"\"<>\\`{}|^").contains(c),
                        address);
    // The host a reader of the address finds is the one written in it, and it passed the check.
    const qsizetype start = address.indexOf(QLatin1String("://")) + 3;
    qsizetype end = start;
    while (end < address.size() && !QStringView(u"/?#").contains(address[end]))
        ++end;
    const QString written = address.mid(start, end - start).section(QLatin1Char(':'), 0, 0);
    const QUrl url(address);
    FUZZ_CHECK_SHOW(url.isValid() && url.userInfo().isEmpty() && url.host() == written.toLower() &&
                        IsSafeHost(written),
                    address);
}

void CheckPortalText(const QString& text) {
    const CloudTexts t = CloudTexts::FromPortalText(text);
    const QStringList fields = {t.cloudRegistered, t.cloudSupported, t.portalUrl, t.portalNumber,
                                t.portalDfp,       t.model,          t.localLink};
    for (const QString& field : fields)
        FUZZ_CHECK_SHOW(!field.contains(QLatin1Char('&')), text);
    const qsizetype given = text.isEmpty() ? 0 : std::min<qsizetype>(text.count(QLatin1Char('&')) + 1, 7);
    QStringList expected;
    for (qsizetype i = 0; i < 7; ++i)
        expected.append(i < given ? text.section(QLatin1Char('&'), int(i), int(i)) : QString());
    if (given < 2) expected[1] = QStringLiteral("0");
    FUZZ_CHECK_SHOW(fields == expected, text);
    FUZZ_CHECK(t.OffersRegistration() ==
               (t.cloudSupported == QLatin1String("1") && t.cloudRegistered != QLatin1String("1")));

    for (const QString& field : fields) {
        CheckHost(field);
        CheckHost(Cloud::PortalHost(field));
        CheckAddress(DesktopShortcut::SafeWebAddress(field, QStringLiteral("https")));
        CheckAddress(DesktopShortcut::SafeWebAddress(field, QStringLiteral("http")));
        CheckAddress(DesktopShortcut::WebInterfaceUrl(field, uint16_t(field.size() * 997)));
    }
    const DesktopShortcut::Link link = DesktopShortcut::For(t);
    FUZZ_CHECK_SHOW(!link.url.isEmpty(), text);
    CheckAddress(link.url);
    static const QRegularExpression kName(QStringLiteral("^VQR-7410(\\([A-Za-z0-9._-]{1,64}\\))?$"));
    FUZZ_CHECK_SHOW(kName.match(link.name).hasMatch(), link.name);
}

bool HasCode(const QString& reply) {
    return reply.contains(QLatin1String("SIGNUPERR00")) || reply.contains(QLatin1String("SIGNINERR"));
}

void CheckAnswers(const QString& signUp, const QString& signIn) {
    using Orbnest::Message;
    const Orbnest::Refusal both = Orbnest::ReadRefusal(signUp, signIn);
    const Orbnest::Refusal alone = Orbnest::ReadRefusal(signUp, QString());
    FUZZ_CHECK((both.message == Message::None) == (signUp.isEmpty() && signIn.isEmpty()));
    if (!HasCode(signUp) && !HasCode(signIn))
        FUZZ_CHECK(!both.email && !both.password && both.message != Message::SignInRefused);
    if (both.email || both.password) FUZZ_CHECK(HasCode(signUp) || HasCode(signIn));
    FUZZ_CHECK((both.email || !alone.email) && (both.password || !alone.password));
    const Orbnest::Wording words = Orbnest::MessageWording(both.message);
    FUZZ_CHECK((both.message == Message::None) == words.key.isEmpty());
    FUZZ_CHECK(words.key.isEmpty() == words.english.isEmpty());

    // The sign-in answer as the bind's answer, the sign-up answer as the portal number.
    const QString number = signUp.left(40);
    const bool confirmed = Orbnest::BindConfirmed(signIn, number);
    if (confirmed)
        FUZZ_CHECK(!number.isEmpty() && signIn.contains(number) &&
                   signIn.contains(QLatin1String("VQR-7410")));
    FUZZ_CHECK(!Orbnest::BindConfirmed(signIn + QStringLiteral("BINDERR"), number));
}

void Check(const QString& text) {
    CheckPortalText(text);
    CheckHost(text);
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    CheckAnswers(cut < 0 ? text : text.left(cut), cut < 0 ? QString() : text.mid(cut + 1));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    Check(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
    Check(Fuzz::Utf16(data, size));
    return 0;
}
