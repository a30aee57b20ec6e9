/*
 * Handles the portal's form posts against the first portal in the SimWorld, holding the world lock
 * for the whole request. The path, and the action field or query parameters, choose sign-up,
 * sign-in or bind. Each branch either fills a reply or leaves only a result code, which is turned
 * into a plain answer at the end. Every handled request is appended to the portal's request log
 * with its action, e-mail, err_count and result. Anything else gets a 404 and is not logged.
 */
#include "PortalWeb.h"

#include <QRandomGenerator>

namespace {
// A form field as text: UTF-8, without the CR LF pairs that end the body.
QString Field(const std::multimap<QByteArray, QByteArray>& form, const char* name) {
    // Takes the first field of that name when the form repeats it.
    const auto it = form.find(name);
    return it == form.end() ? QString() : QString::fromUtf8(it->second).trimmed();
}

QString Token() {
    // 16 random bytes, which give a 32-character hex token.
    QByteArray random(16, '\0');
    for (char& c : random)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(random.toHex());
}

bool ValidEmail(const QString& email) {
    const qsizetype at = email.indexOf('@');
    return at > 0 && email.indexOf('.', at + 2) > at + 1 && !email.contains(' ');
}

WebReply Answer(const QString& result, const QString& extra = QString()) {
    return WebReply::Text(("result=" + result + "\r\n" + extra).toUtf8());
}
} // namespace

WebReply PortalWeb::Handle(const WebRequest& q) {
    if (q.method != "POST") return WebReply::Text("405 Method Not Allowed", 405);
    const auto form = ParseForm(q.body);
    auto lock = m_world.Lock();
    // The world must hold at least one portal.
    SimPortalState& portal = m_world.portals.front();
    SimPortalRequest log;
    log.path = QString::fromLatin1(q.target);
    log.action = Field(form, "action");
    log.email = Field(form, "email");
    bool ok = false;
    log.errCount = Field(form, "err_count").toInt(&ok);
    // An err_count that is missing or not numeric is logged as -1.
    if (!ok) log.errCount = -1;
    const auto find = [&portal](const QString& email) -> SimAccount* {
        for (SimAccount& a : portal.accounts)
            if (a.email.compare(email, Qt::CaseInsensitive) == 0) return &a;
        return nullptr;
    };
    WebReply reply;
    QString result;
    if (q.path == "/signin" && log.action == "sign-up") {
        const QString email = log.email, password = Field(form, "password");
        // Checks run in order and the first failure gives the code; a 3-character password with a
        // different verify field gives SIGNUPERR002, not 003.
        if (!ValidEmail(email))
            result = "SIGNUPERR001";
        else if (password.size() < 6)
            result = "SIGNUPERR002";
        else if (password != Field(form, "password_verify"))
            result = "SIGNUPERR003";
        else if (password.size() > 30 || password.contains(' '))
            result = "SIGNUPERR004";
        else if (Field(form, "accept") != "accept")
            result = "SIGNUPERR005";
        else if (find(email))
            result = "SIGNUPERR006";
        else {
            SimAccount a;
            a.email = email;
            a.password = password;
            a.nameFirst = Field(form, "name_first");
            a.nameLast = Field(form, "name_last");
            a.token = Token();
            portal.accounts.push_back(a);
            result = "success";
            reply = Answer(result, "email=" + email + "\r\n");
            reply.headers.emplace_back("Set-Cookie",
                                       "orbnest=" + a.token.toLatin1() + "; path=/; Secure; HttpOnly");
        }
    } else if ((q.path == "/signin" || q.path == "/account/") && (q.path == "/signin" || q.Has("signin"))) {
        SimAccount* a = find(log.email);
        if (!a) {
            result = "SIGNINERR001";
        } else if (a->password != Field(form, "password")) {
            result = "SIGNINERR002";
        } else {
            // Each sign-in issues a new token, so a cookie from an earlier session no longer
            // matches.
            a->token = Token();
            result = "success";
            reply = Answer(result, "email=" + a->email + "\r\n");
            reply.headers.emplace_back("Set-Cookie",
                                       "orbnest=" + a->token.toLatin1() + "; path=/; Secure; HttpOnly");
        }
    } else if (q.path == "/account/" && q.Has("add")) {
        QString token;
        for (const QByteArray& item : q.cookie.split(';')) {
            const QByteArray t = item.trimmed();
            // When the cookie header carries several session cookies, the last one wins.
            if (t.startsWith("orbnest=")) token = QString::fromLatin1(t.mid(8));
        }
        SimAccount* account = nullptr;
        for (SimAccount& a : portal.accounts)
            if (!token.isEmpty() && a.token == token) account = &a;
        const QString hub = Field(form, "hubid_no");
        log.email = account ? account->email : QString();
        const SimAccount* owner = nullptr;
        for (const SimAccount& a : portal.accounts)
            if (a.hubs.contains(hub)) owner = &a;
        if (!account) {
            result = "BINDERR001";
        } else if (hub.isEmpty()) {
            result = "BINDERR002";
        } else if (owner && owner != account) {
            result = "BINDERR003";
        } else {
            // A hub already bound to this account is not appended again, and the bind still
            // succeeds.
            if (!owner) account->hubs.append(hub);
            // The model defaults to the part of wizard_version before the first underscore, and is
            // replaced by the model of a recorder whose portal number equals the hub.
            QString model = Field(form, "wizard_version").section('_', 0, 0);
            for (const SimRecorderState& r : m_world.recorders)
                if (r.config.portalNumber == hub) model = r.config.model;
            result = "success";
            reply = Answer(result, "hubid_no=" + hub + "\r\nmodel=" + model + "\r\n");
        }
    } else {
        return WebReply::Text("404 Not Found", 404);
    }
    // Failure branches leave the body empty, so only the result line is sent for them.
    if (reply.body.isEmpty()) reply = Answer(result);
    // Failures get the portal's configured refusal status; success keeps the reply's default
    // status.
    if (result != "success") reply.status = portal.config.refusalStatus;
    log.result = result;
    portal.requests.push_back(log);
    m_world.Changed();
    return reply;
}
