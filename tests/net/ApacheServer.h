#pragma once
// A throw-away Apache httpd on loopback ports for the HTTP client's tests and benchmark:
// its own configuration, ServerRoot, documents, user files (made with htdigest and
// htpasswd) and logs in a temporary folder, and throw-away TLS certificates made at start
// (TestCertificate). Never touches the system's Apache service. Set VQR_KEEP_APACHE=1 to keep the
// folder for a look after the run.
//
// Served on every port:
//   /open/hello.txt "hello", /open/body64k.bin and /open/body100k.bin (PatternBytes),
//   /open/missing -> 404 "no such page"
//   /open/cgi/echo      the request body back
//   /open/cgi/status?N  status N with the body "status N"
//   /open/cgi/cookies   two Set-Cookie headers, the second one long
//   /d/...  the same under Digest (realm DigestRealm, AuthDigestNcCheck on), with
//           /d/cgi/auth echoing the Authorization header
//   /b/...  the same under Basic
// Users: Digest "alice"/"secret"; Basic "bob"/"pw" and "empty" with an empty password;
// "juergen"/"grüße" under both, the password stored in windows-1252.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

class ApacheServer {
public:
    ~ApacheServer();

    // Writes everything, starts httpd and waits until it answers. On failure error says why.
    bool Start(QString& error);
    void Stop();

    uint16_t HttpPort() const { return m_httpPort; }
    // HTTPS with a certificate for "localhost" signed by the throw-away CA.
    uint16_t TlsPort() const { return m_tlsPort; }
    // HTTPS with a self-signed certificate, as a camera would have.
    uint16_t SelfSignedPort() const { return m_selfPort; }
    // The throw-away CA's certificate (PEM).
    QString CaFile() const;
    QString ErrorLog() const;

    static QByteArray DigestRealm();
    // Deterministic bytes for the large bodies.
    static QByteArray PatternBytes(int size);

private:
    bool Run(const QString& program, const QStringList& args, const QByteArray& input, QString& error);
    bool MakeCertificates(QString& error);
    bool WriteFiles(QString& error);

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_httpd;
    uint16_t m_httpPort = 0, m_tlsPort = 0, m_selfPort = 0;
};

// A loopback port that is free right now.
uint16_t FreeLoopbackPort();
// True once something accepts TCP connections on 127.0.0.1:port.
bool LoopbackPortOpen(uint16_t port);
