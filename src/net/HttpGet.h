#pragma once
// HttpGet: one HTTP connection to one host (the recorder, a camera or the cloud portal)
// with one request at a time on it. It authenticates with Basic first and with Digest
// (RFC 2617, MD5, qop "auth") once the server asks for it: a request answered 401 with
// a Digest challenge is repeated once, with Digest, within the same call, and later
// requests carry Digest from the start.
//
// Credentials and the Digest fields go out in the system's 8-bit code page, form bodies
// in UTF-8. Every request begins with a 50 ms pause (the devices expect it) and reuses
// the connection. Used by one thread at a time; the owner's run flag ends any transfer.

#include "HttpTransport.h"
#include "HttpAuth.h"

#include <QString>

#include <atomic>
#include <cstdint>

class HttpGet {
public:
    using Peer = HttpTransport::Peer;
    enum AuthMode { AuthBasic = 0, AuthDigest = 1 };

    // run: the run flag of the job that uses this connection (see SetRunFlag).
    explicit HttpGet(const std::atomic<int32_t>* run = nullptr);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // Once the flag reads zero, a transfer (or pause) in progress ends within 100 ms and
    // its call fails. Null: transfers end only by their time-out.
    void SetRunFlag(const std::atomic<int32_t>* run);

    // Targets a host: resets to Basic, keeps the credentials, and uses port (when not 0),
    // else 443 when secure, else 80. timeoutMs bounds connecting and every wait for
    // data. peer says whether this is a LAN device (self-signed certificates accepted)
    // or the cloud portal (certificate and name verified). Sends nothing yet; false for
    // an unusable host text.
    bool Connect(const QString& host, const QString& user, const QString& password, int timeoutMs, bool secure,
                 Peer peer, uint16_t port = 0);

    // GET path. True when a response came and its status is neither 401 nor 409
    // (404, 500 and the like count as answered: the caller reads what body came).
    bool Get(const QString& path);
    // Get, then the whole body into buffer. capacity holds the buffer's size on entry
    // and the byte count on return. A body larger than the buffer fills it to capacity
    // and sets *cut (when given); the call still succeeds. The bytes are not
    // zero-terminated.
    bool GetToBuffer(const QString& path, char* buffer, int64_t& capacity, bool* cut = nullptr);
    // The next bytes of the current response's body, waiting until some arrive: true
    // with count > 0, true with count 0 once the body has ended, false without a
    // request or on failure, time-out or stop.
    bool ReadAvailable(char* buffer, int64_t capacity, int64_t& count);

    // POST body (sent as UTF-8) with extra header lines (CR LF separated, may be empty).
    // In Basic mode the request carries Basic authorisation from user and password.
    // True when the request was answered (any status but a 401 after the Digest repeat).
    bool PostForm(const QString& path, const QString& extraHeaders, const QString& body);
    // POST the local file as a multipart form field "upfile". Fails, sending nothing,
    // when the file cannot be read or the body would exceed 64,000 bytes.
    bool PostFile(const QString& path, const QString& localFile);

    // Status of the current response; false when there is none.
    bool QueryStatus(int& status) const;
    // The current response's Set-Cookie headers, full length, joined with "; " when
    // there are several; empty when there is none.
    QString QuerySetCookie() const;
    // Every value of a response header, for callers that need more than the above.
    QList<QByteArray> QueryHeader(const QByteArray& name) const;

    // Pauses 50 ms, then closes the request and the connection. Requests fail until
    // the next Connect.
    bool CloseAll();

    int Mode() const { return m_authMode; }
    // Failure details of the last request, for diagnostics and tests.
    HttpTransport::Error LastError() const { return m_transport.LastError(); }

    // Trust this CA file instead of the system's store for the cloud portal. Tests only.
    void SetCaFile(const QString& path) { m_transport.SetCaFile(path); }
    // The pause before each request, 50 ms. The benchmark sets 0 to time the transfer alone.
    void SetPauseMs(int ms) { m_pauseMs = ms; }

    // The request target for a path: "/" added in front when missing, the text in the
    // 8-bit code page, and bytes that may not appear in a request line (blanks, control
    // and non-ASCII bytes, quotes, "#", ...) percent-encoded. The rest, including "%",
    // "?", "&" and "=", stays as given.
    static QByteArray RequestTarget(const QString& path);
    // The multipart body PostFile sends for a file name and content.
    static QByteArray MultipartBody(const QByteArray& fileName, const QByteArray& content);
    static const char kBoundary[];

private:
    // Sends the request, repeating it once when a 401 names a challenge the client can
    // answer. True when a response came; repeated tells whether the repeat was made.
    bool Request(const QByteArray& method, const QString& path, const QByteArray& body,
                 const QList<QByteArray>& extraHeaders, bool isPost, bool& repeated);
    bool Exchange(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                  const QList<QByteArray>& extraHeaders, bool isPost, bool& repeated);
    void AddAuthorization(const QByteArray& method, const QByteArray& target, bool isPost, bool answerBasic);
    bool ReadChallenge();
    void Pause();

    HttpTransport m_transport;
    const std::atomic<int32_t>* m_run = nullptr;
    bool m_connected = false;
    QString m_host;
    QByteArray m_user;     // in the 8-bit code page
    QByteArray m_password; // in the 8-bit code page
    uint16_t m_port = 80;
    int m_timeoutMs = 0;
    bool m_secure = false;
    int m_authMode = AuthBasic;
    // The server asked for Basic once: later GETs answer it at once, as a browser would.
    bool m_basicAnswered = false;
    int m_pauseMs = 50;

    // Digest state: the last challenge, its cnonce and the count of headers made for it.
    HttpAuth::DigestChallenge m_digest;
    QByteArray m_cnonce;
    uint32_t m_nonceCount = 0;
};
