/*
 * Builds the summary page's web addresses and places the desktop link. Parse splits a
 * recorder-reported address into scheme, host, port and rest, and accepts only http or https, a
 * numeric port from 1 to 65535, a host that passes IsSafeHost, and a rest of plain URL characters.
 * SafeWebAddress and For rebuild addresses only from such parsed parts. For falls back to the home
 * address when no address survives. Place reads the icon pictures, installs the icon and creates
 * the link through Shell.
 */
#include "DesktopShortcut.h"

#include "PageArt.h"
#include "Resource.h"
#include "SafeHost.h"
#include "Shell.h"
#include "WebAddresses.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace DesktopShortcut {

namespace {
// Portal numbers longer than this are cut to their first 64 characters in the file name.
constexpr int kMaxNumberInName = 64;
constexpr int kIconSize = 128; // the icon picture's size; its 2x rendering is twice that

// These are plain ASCII ranges, so non-Latin digits and letters never pass.
bool AsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool AsciiLetterOrDigit(QChar c) {
    return AsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The characters a path, query or fragment may keep: no blank, quote, angle bracket,
// backslash, control or non-ASCII character.
bool PlainUrlRest(const QString& rest) {
    static const QString kAllowed = QStringLiteral("-._~!$&()*+,;=:@/?#%");
    for (const QChar c : rest)
        if (!AsciiLetterOrDigit(c) && !kAllowed.contains(c)) return false;
    return true;
}

struct Address {
    QString scheme, host, port, rest;
    QString Origin() const {
        return scheme + QStringLiteral("://") + host +
               (port.isEmpty() ? QString() : QStringLiteral(":") + port);
    }
};

bool Parse(const QString& address, const QString& defaultScheme, Address* out) {
    QString text = address.trimmed();
    Address a;
    a.scheme = defaultScheme;
    const qsizetype sep = text.indexOf(QStringLiteral("://"));
    if (sep >= 0) {
        a.scheme = text.left(sep).toLower();
        if (a.scheme != QLatin1String("http") && a.scheme != QLatin1String("https")) return false;
        text = text.mid(sep + 3);
    }
    qsizetype end = 0;
    // The authority ends at the first '/', '?' or '#'; everything from there on is the rest.
    while (end < text.size() && text[end] != QLatin1Char('/') && text[end] != QLatin1Char('?') &&
           text[end] != QLatin1Char('#'))
        ++end;
    QString authority = text.left(end);
    a.rest = text.mid(end);
    // The last colon separates the port. The port must be 1 to 5 ASCII digits within 1..65535, so
    // "host:" and "host:+80" fail rather than dropping the port.
    const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        a.port = authority.mid(colon + 1);
        authority.truncate(colon);
        bool ok = false;
        const int port = a.port.toInt(&ok);
        if (a.port.isEmpty() || a.port.size() > 5 || !ok || port < 1 || port > 65535 ||
            !std::all_of(a.port.begin(), a.port.end(), AsciiDigit))
            return false;
    }
    // Host and rest are checked only after the port is split off, and out is written only when
    // every check passes.
    a.host = authority;
    if (!IsSafeHost(a.host) || !PlainUrlRest(a.rest)) return false;
    *out = a;
    return true;
}

// The portal number as part of a file name.
QString NamePart(const QString& number) {
    // Each character outside the allowed set becomes '_'; for example, "AB 12/3" becomes
    // "AB_12_3".
    QString part;
    for (const QChar c : number.left(kMaxNumberInName))
        part +=
            AsciiLetterOrDigit(c) || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_')
                ? c
                : QChar(u'_');
    return part;
}
} // namespace

QString SafeWebAddress(const QString& address, const QString& defaultScheme) {
    Address a;
    if (!Parse(address, defaultScheme, &a)) return QString();
    // An empty rest becomes "/", so a path always follows the origin.
    return a.Origin() + (a.rest.isEmpty() ? QStringLiteral("/") : a.rest);
}

Link For(const CloudTexts& cloud) {
    // Only the exact text "1" means the cloud service is offered.
    const bool service = cloud.cloudSupported == QLatin1String("1");
    Link link;
    link.name = QLatin1String(kModel);
    if (service && !cloud.portalNumber.isEmpty())
        link.name += QLatin1Char('(') + NamePart(cloud.portalNumber) + QLatin1Char(')');
    Address a;
    // With a portal number, the portal's path is dropped, the scheme is forced to https, and the
    // percent-encoded number goes into the fragment. Without a number, the whole portal address is
    // kept as SafeWebAddress rebuilds it.
    if (service && Parse(cloud.portalUrl, QStringLiteral("https"), &a)) {
        if (cloud.portalNumber.isEmpty()) {
            link.url = SafeWebAddress(cloud.portalUrl, QStringLiteral("https"));
        } else {
            a.scheme = QStringLiteral("https");
            link.url = a.Origin() + QStringLiteral("/device#") +
                       QString::fromLatin1(QUrl::toPercentEncoding(cloud.portalNumber)) +
                       QStringLiteral("?lang=en");
        }
    } else if (!service) {
        // A service whose portal address fails Parse sets no url here and so gets the home address
        // below.
        link.url = SafeWebAddress(cloud.localLink, QStringLiteral("http"));
    }
    if (link.url.isEmpty()) link.url = QLatin1String(WebAddress::kHome);
    return link;
}

QString WebInterfaceUrl(const QString& address, uint16_t port) {
    if (!IsSafeHost(address)) return QString();
    // The port is a number, so only the address needs the host check.
    return QStringLiteral("http://%1:%2/").arg(address).arg(port == 0 ? 80 : port);
}

QString Place(const Link& link) {
    const QString picture = Resource::Path(QStringLiteral("PNG"), Art::kAppIcon);
    QString twice = picture;
    twice.insert(twice.size() - 4, QStringLiteral("@2x"));
    QList<Shell::IconPicture> pictures;
    for (const auto& [size, path] : {std::pair{kIconSize, picture}, std::pair{2 * kIconSize, twice}}) {
        QFile file(path);
        // A picture that cannot be read is left out, so InstallIcon may get one picture or none.
        if (file.open(QIODevice::ReadOnly)) pictures.append({size, file.readAll()});
    }
    const bool icon = Shell::InstallIcon(QLatin1String(kIconName), pictures);
    // The link is created even when the icon install fails, just without an icon name.
    return Shell::CreateDesktopLink(link.name, link.url, icon ? QLatin1String(kIconName) : QString());
}

} // namespace DesktopShortcut
