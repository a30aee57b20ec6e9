#include "TlsMaterial.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

QString OpenSslError(const QString& what) {
    const unsigned long code = ERR_get_error();
    char text[256] = "unknown error";
    if (code) ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return what + QStringLiteral(": ") + QString::fromLatin1(text);
}

bool AddExtension(X509* cert, X509* issuer, int nid, const QByteArray& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData());
    if (!ext) return false;
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return added;
}

// A certificate for key, named cn, valid from now for 30 days, signed by issuerKey
// (issuer null: by key itself), with the given extensions.
Cert MakeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey,
              const std::initializer_list<std::pair<int, QByteArray>>& extensions) {
    Cert cert(X509_new());
    unsigned char serial[16];
    if (!cert || RAND_bytes(serial, sizeof serial) != 1) return nullptr;
    serial[0] &= 0x7f; // a positive number
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    X509_NAME* name = X509_get_subject_name(cert.get());
    if (!serialSet || X509_set_version(cert.get(), 2) != 1 || !X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60) ||
        !X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600) ||
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn), -1, -1,
                                   0) != 1 ||
        X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name) != 1 ||
        X509_set_pubkey(cert.get(), key) != 1)
        return nullptr;
    for (const auto& [nid, value] : extensions)
        if (!AddExtension(cert.get(), issuer ? issuer : cert.get(), nid, value)) return nullptr;
    if (X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) <= 0) return nullptr;
    return cert;
}

bool WritePem(const QString& path, X509* cert, EVP_PKEY* key) {
    const Bio bio(BIO_new(BIO_s_mem()));
    if (!bio) return false;
    if (cert && PEM_write_bio_X509(bio.get(), cert) != 1) return false;
    if (key && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) return false;
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data, size) == size && file.flush();
}
} // namespace

bool TlsMaterial::Make(const QStringList& addresses, QString* error) {
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder for the TLS material");
        return false;
    }
    const Key caKey(EVP_EC_gen("P-256"));
    const Key serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) {
        *error = OpenSslError(QStringLiteral("cannot make the test keys"));
        return false;
    }
    const Cert ca = MakeCert(caKey.get(), "vqr-sim throw-away test CA", nullptr, nullptr,
                             {{NID_basic_constraints, "critical,CA:TRUE"},
                              {NID_key_usage, "critical,keyCertSign,cRLSign"},
                              {NID_subject_key_identifier, "hash"}});
    if (!ca) {
        *error = OpenSslError(QStringLiteral("cannot make the test CA"));
        return false;
    }
    QStringList names;
    for (const QString& a : addresses)
        names.append("IP:" + a);
    const Cert server = MakeCert(serverKey.get(), "vqr-sim device", ca.get(), caKey.get(),
                                 {{NID_subject_alt_name, names.join(',').toLatin1()},
                                  {NID_basic_constraints, "CA:FALSE"},
                                  {NID_ext_key_usage, "serverAuth"},
                                  {NID_authority_key_identifier, "keyid"}});
    if (!server) {
        *error = OpenSslError(QStringLiteral("cannot make the server certificate"));
        return false;
    }
    if (!WritePem(CaFile(), ca.get(), nullptr) || !WritePem(CertFile(), server.get(), nullptr) ||
        !WritePem(KeyFile(), nullptr, serverKey.get())) {
        *error = QStringLiteral("cannot write the TLS material to ") + m_dir.path();
        return false;
    }
    return true;
}
