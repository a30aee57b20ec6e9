#pragma once
// MD5 message digest (RFC 1321), used for HTTP Digest authentication.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

class Md5 {
public:
    Md5() { Reset(); }

    void Reset();
    void Update(const void* data, size_t length);
    void Update(const QByteArray& data) { Update(data.constData(), size_t(data.size())); }
    // Writes the 16-byte digest and resets the context for a new message.
    void Final(uint8_t digest[16]);

    // The digest of data as 32 lower-case hexadecimal digits, byte 0 first.
    static QByteArray Hex(const QByteArray& data);

private:
    void Transform(const uint8_t block[64]);

    uint32_t m_state[4];
    uint64_t m_bitCount;
    uint8_t m_buffer[64];
};
