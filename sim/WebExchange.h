#pragma once
// One web request to a simulated device and its reply, free of the HTTP library, so
// that the devices' behaviour is plain code over plain data.

#include "Text.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

struct WebRequest {
    QByteArray method;
    QString path;                                 // percent-decoded, without the query
    QByteArray target;                            // as it came on the request line
    std::multimap<QByteArray, QByteArray> params; // the query, percent-decoded bytes
    QByteArray body;
    QByteArray contentType;
    QByteArray cookie;
    uint16_t port = 0; // the port the request came in on

    bool Has(const QByteArray& name) const { return params.find(name) != params.end(); }
    QByteArray Param(const QByteArray& name) const {
        const auto it = params.find(name);
        return it == params.end() ? QByteArray() : it->second;
    }
    // A parameter as text of the 8-bit code page (how the wizard sends query values).
    QString Text(const QByteArray& name) const { return Text::FromAnsi(Param(name)); }
};

struct WebReply {
    int status = 200;
    QByteArray contentType = "text/plain";
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    bool dropMidBody = false; // announce the whole body, send half of it, close the connection
    // Set for a reply that streams: called until it returns false; each call may write
    // through the given function, which returns false once the client is gone.
    std::function<bool(const std::function<bool(const QByteArray&)>& write)> stream;

    static WebReply Text(const QByteArray& body, int status = 200) {
        WebReply r;
        r.status = status;
        r.body = body;
        return r;
    }
};

// "a=1&b=x%20y" into decoded pairs; "+" is a blank, as forms write it. Literal: the
// pairs as they stand, nothing undone.
std::multimap<QByteArray, QByteArray> ParseForm(const QByteArray& text, bool literal = false);
