// The digest and the encoding of the authorisation headers against a second
// implementation (OpenSSL's, here only): MD5 in one piece and in pieces of every size the
// input chooses, and Base64 encoded alike and decoded back.

#include "Base64.h"
#include "FuzzCheck.h"
#include "HttpAuth.h"
#include "Md5.h"

#include <openssl/evp.h>

namespace {
QByteArray OpenSslMd5(const QByteArray& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), size_t(data.size()), digest, &length, EVP_md5(), nullptr) != 1)
        std::abort();
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);
    const QByteArray expected = OpenSslMd5(bytes);

    FUZZ_CHECK(Md5::Hex(bytes) == expected.toHex());
    // In pieces: the sizes come from the input itself.
    Md5 md5;
    for (qsizetype at = 0, step = 0; at < bytes.size(); at += step) {
        step = 1 + (uint8_t(bytes[at]) % 97);
        md5.Update(bytes.mid(at, step));
    }
    uint8_t digest[16];
    md5.Final(digest);
    FUZZ_CHECK(QByteArray(reinterpret_cast<const char*>(digest), 16) == expected);
    md5.Final(digest); // Final resets: the digest of nothing
    FUZZ_CHECK(QByteArray(reinterpret_cast<const char*>(digest), 16) == OpenSslMd5({}));

    const QByteArray encoded = Base64::Encode(bytes);
    QByteArray reference(int(4 * ((bytes.size() + 2) / 3)) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(reference.data()),
                        reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    reference.resize(written);
    FUZZ_CHECK(encoded == reference);
    // Decoded back (OpenSSL keeps the padding's zero bytes: take them off).
    QByteArray decoded(int(encoded.size() / 4 * 3) + 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                        reinterpret_cast<const unsigned char*>(encoded.constData()), int(encoded.size()));
    FUZZ_CHECK(n >= 0);
    decoded.resize(n - int(encoded.endsWith("==") ? 2 : encoded.endsWith('=') ? 1 : 0));
    FUZZ_CHECK(decoded == bytes);
    FUZZ_CHECK(QByteArray::fromBase64(encoded, QByteArray::AbortOnBase64DecodingErrors) == bytes);

    FUZZ_CHECK(HttpAuth::BasicHeader(bytes) == "Authorization: Basic " + encoded);
    return 0;
}
