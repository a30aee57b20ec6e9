#pragma once
// Cuts JPEG frames out of the bytes a camera sends for /image/jpeg.cgi: one picture per
// request, several in one body, or an endless multipart stream with boundaries and part
// headers between the pictures.
//
// A frame runs from its start marker (FF D8) to its own end marker (FF D9). The scanner
// walks the marker segments by their lengths up to the start of scan, so that an EXIF
// thumbnail inside a header segment cannot end the frame early, and then looks for
// FF D9 in the entropy-coded data (where FF 00 and the restart markers are data, and any
// other marker leads back to the segments, as between the scans of a progressive
// picture). Bytes outside a frame are skipped. Bytes are fed as they arrive, and the
// scan goes on where it stopped: each byte is looked at once.
//
// Memory stays bounded: only the frame in progress is kept, and a frame that grows past
// the size limit is dropped and its remaining bytes skipped until its end.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

class JpegFrameScanner {
public:
    static constexpr qsizetype kDefaultMaxFrame = 1440000;

    explicit JpegFrameScanner(qsizetype maxFrame = kDefaultMaxFrame) : m_maxFrame(maxFrame) {}

    // Scans the next bytes; every frame that ends in them is appended to frames.
    void Feed(const char* data, qsizetype size, std::vector<QByteArray>* frames);
    // Forgets a frame in progress (a new request begins).
    void Reset();

    // The bytes held for the frame in progress.
    qsizetype Held() const { return m_frame.size(); }
    // Frames dropped for their size so far.
    int Oversized() const { return m_nOversized; }

private:
    enum class Mode : uint8_t {
        SeekStart,  // outside a frame: looking for FF D8
        MarkerFF,   // inside the header: the next byte must be FF
        MarkerCode, // after FF: the marker's code
        LengthHigh,
        LengthLow,
        Segment,   // inside a segment's payload
        Entropy,   // in the entropy-coded data after a start of scan
        EntropyFF, // in it, just after an FF
    };

    void Keep(const char* data, qsizetype size);
    void StartFrame();
    void EndFrame(std::vector<QByteArray>* frames);
    void Abandon();
    // Reads a marker code (the byte after FF) in the header.
    void OnMarkerCode(uint8_t code, std::vector<QByteArray>* frames);

    qsizetype m_maxFrame;
    Mode m_mode = Mode::SeekStart;
    bool m_bSeenFF = false;   // SeekStart: the last byte was FF
    bool m_bSkipping = false; // the frame in progress is too large: its bytes are not kept
    bool m_bScan = false;     // the segment being read is a start of scan
    qsizetype m_nFrameSize = 0;
    uint32_t m_nRemaining = 0; // bytes of the segment still to pass
    uint8_t m_nLengthHigh = 0;
    QByteArray m_frame;
    int m_nOversized = 0;
};
