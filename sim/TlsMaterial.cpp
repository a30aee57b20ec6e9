/*
 * Makes a self-signed CA and one server certificate signed by it that names every given address as
 * an IP subjectAltName, then writes the CA certificate, the server certificate and the server key
 * into the temporary folder.
 */
#include "TlsMaterial.h"

#include "TestCertificate.h"

bool TlsMaterial::Make(const QStringList& addresses, QString* error) {
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder for the TLS material");
        return false;
    }
    QStringList names;
    for (const QString& a : addresses)
        names.append("IP:" + a);
    TestCertificate ca, server;
    // The CA must succeed first, since server.Make needs its certificate and key.
    if (!ca.Make("vqr-sim throw-away test CA",
                 {{"basicConstraints", "critical,CA:TRUE"},
                  {"keyUsage", "critical,keyCertSign,cRLSign"},
                  {"subjectKeyIdentifier", "hash"}},
                 nullptr, error) ||
        !server.Make("vqr-sim device",
                     {{"subjectAltName", names.join(',').toLatin1()},
                      {"basicConstraints", "CA:FALSE"},
                      {"extendedKeyUsage", "serverAuth"},
                      {"authorityKeyIdentifier", "keyid"}},
                     &ca, error))
        return false;
    if (!ca.WriteCertificate(CaFile()) || !server.WriteCertificate(CertFile()) || !server.WriteKey(KeyFile())) {
        *error = QStringLiteral("cannot write the TLS material to ") + m_dir.path();
        return false;
    }
    return true;
}
