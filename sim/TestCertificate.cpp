/*
 * Builds a P-256 key and an X.509 certificate with OpenSSL and saves them as PEM files. Make first
 * makes the key, then sets serial, version, validity, name, issuer and public key, adds each
 * extension with the signer as context, and signs; the certificate is kept only when every step
 * succeeds. A CA is made first with no issuer and is then passed as the issuer of the certificates
 * it signs, which need both its certificate and its key. The helpers turn OpenSSL's error queue
 * into text and write one object to a file.
 */
#include "TestCertificate.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {
// Takes only the first queued error as the message, then clears the queue so a later failure does
// not report this one.
QString OpenSslError(const QString& what) {
    const unsigned long code = ERR_get_error();
    char text[256] = "unknown error";
    if (code) ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return what + QStringLiteral(": ") + QString::fromLatin1(text);
}

bool AddExtension(X509* cert, X509* issuer, const char* name, const QByteArray& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The issuer's certificate is the context from which references such as authorityKeyIdentifier
    // "keyid" are taken; for a self-signed certificate the issuer and the subject are the same
    // certificate.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    // Parses the value as openssl.cnf would, e.g. "critical,CA:TRUE"; there is no config database,
    // so a value that refers to a config section fails here.
    X509_EXTENSION* ext = X509V3_EXT_nconf(nullptr, &ctx, name, value.constData());
    if (!ext) return false;
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext keeps its own copy, so the extension is freed whether or not adding worked.
    X509_EXTENSION_free(ext);
    return added;
}

bool SetSerial(X509* cert) {
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) return false;
    // ASN.1 integers are signed; clearing the top bit of the first byte keeps the 128-bit serial
    // positive.
    serial[0] &= 0x7f; // a positive number
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool set = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert));
    BN_free(number);
    return set;
}

bool WritePem(const QString& path, X509* cert, EVP_PKEY* key) {
    // The PEM text is built in memory first, so the file is opened only once the text is complete.
    const std::unique_ptr<BIO, decltype(&BIO_free_all)> bio(BIO_new(BIO_s_mem()), BIO_free_all);
    if (!bio) return false;
    if (cert && PEM_write_bio_X509(bio.get(), cert) != 1) return false;
    // No cipher and no passphrase, so the key is written in clear.
    if (key && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) return false;
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data, size) == size && file.flush();
}
} // namespace

bool TestCertificate::Make(const char* cn, const Extensions& extensions, const TestCertificate* issuer,
                           QString* error) {
    // Dropped first, so a failed Make leaves no certificate and both write methods then return
    // false.
    m_cert.reset();
    m_key = std::shared_ptr<EVP_PKEY>(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!m_key) {
        *error = OpenSslError(QStringLiteral("cannot make a test key"));
        return false;
    }
    if (issuer && !issuer->m_cert) {
        *error = QStringLiteral("the issuer of ") + QString::fromUtf8(cn) + QStringLiteral(" has no certificate");
        return false;
    }
    const std::shared_ptr<X509> cert(X509_new(), X509_free);
    // With no issuer the certificate names and signs itself.
    X509* const signer = issuer ? issuer->m_cert.get() : cert.get();
    // cert is null when X509_new failed; name then stays null and made is false.
    X509_NAME* name = cert ? X509_get_subject_name(cert.get()) : nullptr;
    // Version 2 means X.509v3. Validity starts 60 seconds back, allowing for clocks a little
    // behind, and ends 30 days (2,592,000 seconds) on. Each step runs only when all before it
    // succeeded.
    bool made = name && SetSerial(cert.get()) && X509_set_version(cert.get(), 2) == 1 &&
                X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60) &&
                X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600) &&
                X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn),
                                           -1, -1, 0) == 1 &&
                X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1 &&
                X509_set_pubkey(cert.get(), m_key.get()) == 1;
    // One failing extension fails the whole certificate; the loop keeps going but does nothing
    // once made is false.
    for (const auto& [extension, value] : extensions)
        made = made && AddExtension(cert.get(), signer, extension, value);
    // Signed with the issuer's private key, or with the new key when self-signed.
    made = made && X509_sign(cert.get(), issuer ? issuer->m_key.get() : m_key.get(), EVP_sha256()) > 0;
    if (!made) {
        *error = OpenSslError(QStringLiteral("cannot make the certificate ") + QString::fromUtf8(cn));
        return false;
    }
    m_cert = cert;
    return true;
}

bool TestCertificate::WriteCertificate(const QString& path) const {
    return m_cert && WritePem(path, m_cert.get(), nullptr);
}

bool TestCertificate::WriteKey(const QString& path) const { return m_key && WritePem(path, nullptr, m_key.get()); }
