#include "TlsMaterial.h"

#include <QFile>
#include <QProcess>

bool TlsMaterial::Run(const QStringList& arguments, QString* error) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    if (!p.waitForStarted(10000)) {
        *error = QStringLiteral("openssl does not start: ") + p.errorString();
        return false;
    }
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(arguments.join(' '), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

bool TlsMaterial::Make(const QStringList& addresses, QString* error) {
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder for the TLS material");
        return false;
    }
    const QString d = m_dir.path();
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    QStringList names;
    for (const QString& a : addresses)
        names.append("IP:" + a);
    QFile ext(d + "/server.ext");
    if (!ext.open(QIODevice::WriteOnly) || ext.write(("subjectAltName=" + names.join(',') +
                                                      "\nbasicConstraints=CA:FALSE\n"
                                                      "extendedKeyUsage=serverAuth\n")
                                                         .toLatin1()) < 0)
        return false;
    ext.close();
    return Run(QStringList{"req", "-x509"} + ec +
                   QStringList{"-keyout", d + "/ca.key", "-out", d + "/ca.crt", "-days", "30", "-subj",
                               "/CN=vqr-sim throw-away test CA", "-addext",
                               "basicConstraints=critical,CA:TRUE", "-addext",
                               "keyUsage=critical,keyCertSign,cRLSign"},
               error) &&
           Run(QStringList{"req"} + ec +
                   QStringList{"-keyout", d + "/server.key", "-out", d + "/server.csr", "-subj",
                               "/CN=vqr-sim device"},
               error) &&
           Run({"x509", "-req", "-in", d + "/server.csr", "-CA", d + "/ca.crt", "-CAkey", d + "/ca.key",
                "-CAcreateserial", "-out", d + "/server.crt", "-days", "30", "-extfile", d + "/server.ext"},
               error);
}
