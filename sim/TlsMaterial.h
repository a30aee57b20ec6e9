#pragma once
// Throw-away TLS material for one run of vqr-sim, made in-process with OpenSSL in a private
// temporary folder that is removed when vqr-sim ends: a test CA and one server certificate
// signed by it, valid for the given addresses. The recorders' TLS port and the cloud portal
// use the same certificate; tests trust the CA (HttpGet::SetCaFile).
//
// Made in-process rather than with the openssl command: in the ThreadSanitizer build, once
// vqr-sim had started openssl through QProcess, ThreadSanitizer no longer saw its main
// thread's locks (started with fork and exec instead, it did), and the first sign-up on the
// portal stopped the simulator with a false report of a race on the accounts.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TlsMaterial {
public:
    bool Make(const QStringList& addresses, QString* error);
    QString CaFile() const { return m_dir.filePath("ca.crt"); }
    QString CertFile() const { return m_dir.filePath("server.crt"); }
    QString KeyFile() const { return m_dir.filePath("server.key"); }

private:
    QTemporaryDir m_dir;
};
