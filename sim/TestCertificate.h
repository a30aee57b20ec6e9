#pragma once
// A throw-away TLS key and certificate for tests, made in-process with OpenSSL: a test CA,
// a server certificate signed by it, or a self-signed one. vqr-sim's devices and the tests'
// Apache httpd take theirs from here.
//
// In-process rather than with the openssl command: in the ThreadSanitizer build, once a
// program had started openssl through QProcess, ThreadSanitizer no longer saw its main
// thread's locks (started with fork and exec instead, it did) and stopped it with false
// reports of races.

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

struct evp_pkey_st;
struct x509_st;

class TestCertificate {
public:
    // X.509v3 extensions by their OpenSSL names, with values written as in openssl.cnf:
    // {"basicConstraints", "critical,CA:TRUE"}, {"subjectAltName", "DNS:localhost"}.
    using Extensions = std::initializer_list<std::pair<const char*, QByteArray>>;

    // A new P-256 key and a certificate for it named cn, valid from a minute ago for 30
    // days, with the given extensions, signed by issuer's key (null: by its own). On
    // failure error says what OpenSSL refused.
    bool Make(const char* cn, const Extensions& extensions, const TestCertificate* issuer, QString* error);

    // PEM files: the certificate, and the private key unencrypted.
    bool WriteCertificate(const QString& path) const;
    bool WriteKey(const QString& path) const;

private:
    std::shared_ptr<evp_pkey_st> m_key;
    std::shared_ptr<x509_st> m_cert;
};
