#pragma once
// HTTP and HTTPS transfers, one request at a time to one host. The only code that
// talks to libcurl. Each transfer is driven on the calling thread, so every wait is
// bounded by the time-out and ends within a few milliseconds of the owner's stop.
//
// A request: Open (method and request target), AddHeader, Send (returns once the
// response's headers are in), then Status, HeaderValues and Read (pull reads of the
// body). Every request has a libcurl handle of its own; connections are kept between
// requests to the same target.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class HttpTransport {
public:
    // Who is at the other end decides how TLS certificates are checked.
    enum class Peer {
        // Recorders and cameras on the LAN carry self-signed certificates: the
        // certificate is accepted unchecked, and old protocol versions are allowed.
        LanDevice,
        // A service on the internet: certificate and host name are always verified
        // against the system's trust store (or the CA file given by SetCaFile).
        CloudPortal,
    };
    enum class Error { None, NoRequest, Failed, Tls, Timeout, Stopped };

    HttpTransport();
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Where requests go. Changing the target closes the open request and the kept
    // connections. host is a name or a dotted address.
    void SetTarget(const QByteArray& host, uint16_t port, bool secure, Peer peer);
    // Bounds connecting and every wait for data (sending or receiving); 0 = unbounded.
    void SetTimeout(int ms);
    // The owner's run flag: once it reads zero, a transfer in progress ends (within
    // 100 ms) and reports Stopped. Null: only the time-out ends a transfer.
    void SetRunFlag(const std::atomic<int32_t>* run);
    void SetUserAgent(const QByteArray& agent);
    // Trust exactly the certificates in this PEM file instead of the system's store
    // for cloud portal connections. The program never calls it; tests hand their
    // throw-away CA here. Empty: the system store.
    void SetCaFile(const QString& path);

    // Starts a new request (closing the previous one). target is the request target
    // as it goes on the wire ("/path?query"); it must hold no blanks or control bytes.
    bool Open(const QByteArray& method, const QByteArray& target);
    // One header line "Name: value". "Name:" removes a header the transport would send
    // by itself. A line that holds CR, LF or a zero byte is refused (false), never sent.
    bool AddHeader(const QByteArray& line);
    // Sends the request with body (POST) and waits until the response's headers have
    // arrived. False on a transport failure, a time-out or a stop.
    bool Send(const QByteArray& body = QByteArray());

    // Status of the current response, 0 when there is none.
    int Status() const;
    // Every value of the named header of the current response, in order, full length.
    QList<QByteArray> HeaderValues(const QByteArray& name) const;
    // The response's header lines as received, status line first.
    QList<QByteArray> HeaderLines() const;

    // Waits until body bytes are available and copies up to capacity of them. True
    // with count > 0: data; true with count 0: the body has ended. False: no request,
    // transport failure, time-out or stop.
    bool Read(char* buffer, int64_t capacity, int64_t& count);
    // Waits until body bytes are available or the body has ended (ended = true),
    // consuming nothing. False on failure, time-out or stop.
    bool WaitForBody(bool& ended);
    // Reads and drops the rest of the body, at most limit bytes, so that the
    // connection can serve the next request. True when the body ended.
    bool Discard(int64_t limit);

    // Ends the current request; the connection is kept only if the body was complete.
    void CloseRequest();
    // Ends the current request and drops every kept connection.
    void CloseAll();

    bool HasRequest() const;
    Error LastError() const;
    // libcurl's description of the last failure, for diagnostics.
    QString ErrorText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
