#pragma once
// Throw-away TLS material for one run of vqr-sim (TestCertificate), in a private temporary
// folder that is removed when vqr-sim ends: a test CA and one server certificate signed by
// it, valid for the given addresses. The recorders' TLS port and the cloud portal use the
// same certificate; tests trust the CA (HttpGet::SetCaFile).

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
