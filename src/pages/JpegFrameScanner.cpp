/*
 * Pulls whole JPEG pictures out of a byte stream that is fed in chunks of any size, keeping its
 * place between Feed calls in m_mode, the remaining length and the scan flag. It hunts for FF D8,
 * walks the marker segments by their two-byte lengths, and after a scan segment copies entropy
 * data until an FF that is neither stuffing nor a restart marker. A picture is handed out at FF
 * D9. One larger than m_maxFrame is followed to its end and counted in m_nOversized instead. A
 * byte that breaks the structure drops the picture in progress and returns to hunting.
 */
#include "JpegFrameScanner.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr uint8_t kFF = 0xFF;
constexpr uint8_t kStart = 0xD8;    // SOI
constexpr uint8_t kEnd = 0xD9;      // EOI
constexpr uint8_t kScan = 0xDA;     // SOS
constexpr uint8_t kTem = 0x01;      // TEM: no length
constexpr uint8_t kRestart0 = 0xD0; // RST0..RST7: no length
constexpr uint8_t kRestart7 = 0xD7;

bool IsRestart(uint8_t code) {
    return code >= kRestart0 && code <= kRestart7;
}
} // namespace

// Neither Reset nor Abandon touches m_nOversized.
void JpegFrameScanner::Reset() {
    Abandon();
}

void JpegFrameScanner::Abandon() {
    m_frame.clear();
    m_mode = Mode::SeekStart;
    m_bSeenFF = false;
    m_bSkipping = false;
    m_bScan = false;
    m_nFrameSize = 0;
    m_nRemaining = 0;
}

// The FF D8 has already been consumed, so the frame starts with those two bytes and the next byte
// must be FF.
void JpegFrameScanner::StartFrame() {
    Abandon();
    m_frame.append("\xFF\xD8", 2);
    m_nFrameSize = 2;
    m_mode = Mode::MarkerFF;
}

// m_nFrameSize counts every byte of the picture, kept or not, so the oversize test holds across
// chunks. For example, with m_maxFrame at 1000, the byte that brings the size to 1001 empties the
// frame and is not kept.
void JpegFrameScanner::Keep(const char* data, qsizetype size) {
    m_nFrameSize += size;
    if (m_bSkipping) return;
    if (m_nFrameSize > m_maxFrame) {
        // Too large to show: stop keeping it, but follow it to its end.
        m_bSkipping = true;
        m_frame = QByteArray();
        return;
    }
    m_frame.append(data, size);
}

void JpegFrameScanner::EndFrame(std::vector<QByteArray>* frames) {
    if (m_bSkipping)
        ++m_nOversized;
    else
        frames->push_back(std::exchange(m_frame, QByteArray()));
    Abandon();
}

void JpegFrameScanner::OnMarkerCode(uint8_t code, std::vector<QByteArray>* frames) {
    if (code == kStart) { // a new picture begins: the one in progress was cut short
        StartFrame();
        return;
    }
    const char byte = char(code);
    Keep(&byte, 1);
    if (code == kEnd) {
        EndFrame(frames);
    } else if (code == kFF) {
        m_mode = Mode::MarkerCode; // fill byte
    } else if (code == 0x00) {
        Abandon(); // not a marker: this is no picture
    } else if (code == kTem || IsRestart(code)) {
        m_mode = Mode::MarkerFF;
    } else {
        // Every other code has a length; only SOS leads into entropy data after its segment.
        m_bScan = code == kScan;
        m_mode = Mode::LengthHigh;
    }
}

void JpegFrameScanner::Feed(const char* data, qsizetype size, std::vector<QByteArray>* frames) {
    qsizetype i = 0;
    while (i < size) {
        const auto b = uint8_t(data[i]);
        switch (m_mode) {
        case Mode::SeekStart:
            // An FF at the end of one chunk is remembered, so an FF D8 split across Feed calls is
            // still found. FF FF keeps waiting.
            if (m_bSeenFF) {
                ++i;
                if (b == kStart)
                    StartFrame();
                else
                    m_bSeenFF = b == kFF;
            } else {
                // Jumps to the next FF; a chunk without one is used up whole.
                const void* ff = std::memchr(data + i, kFF, size_t(size - i));
                if (!ff) return;
                i = static_cast<const char*>(ff) - data + 1;
                m_bSeenFF = true;
            }
            break;
        case Mode::MarkerFF:
            ++i;
            if (b != kFF) {
                Abandon(); // the header does not go on as a picture's does
                break;
            }
            Keep(data + i - 1, 1);
            m_mode = Mode::MarkerCode;
            break;
        case Mode::MarkerCode:
            ++i;
            OnMarkerCode(b, frames);
            break;
        case Mode::LengthHigh:
            Keep(data + i++, 1);
            m_nLengthHigh = b;
            m_mode = Mode::LengthLow;
            break;
        case Mode::LengthLow: {
            Keep(data + i++, 1);
            // The length is big-endian and includes its own two bytes. For example, 00 11 is 17,
            // leaving 15 segment bytes; a length under 2 cannot be a segment.
            const uint32_t length = uint32_t(m_nLengthHigh) << 8 | b;
            if (length < 2) {
                Abandon();
                break;
            }
            m_nRemaining = length - 2;
            // A length of exactly 2 has no body and goes straight to the next marker or, after
            // SOS, to entropy data.
            m_mode = m_nRemaining > 0 ? Mode::Segment : m_bScan ? Mode::Entropy : Mode::MarkerFF;
            break;
        }
        case Mode::Segment: {
            // A segment may span chunks, so m_nRemaining carries what is still owed into the next
            // Feed.
            const qsizetype n = std::min<qsizetype>(m_nRemaining, size - i);
            Keep(data + i, n);
            i += n;
            m_nRemaining -= uint32_t(n);
            if (m_nRemaining == 0) m_mode = m_bScan ? Mode::Entropy : Mode::MarkerFF;
            break;
        }
        case Mode::Entropy: {
            const void* ff = std::memchr(data + i, kFF, size_t(size - i));
            // The FF is kept with the data before it, and the next byte decides what it was.
            const qsizetype end = ff ? static_cast<const char*>(ff) - data + 1 : size;
            Keep(data + i, end - i);
            i = end;
            if (ff) m_mode = Mode::EntropyFF;
            break;
        }
        case Mode::EntropyFF:
            ++i;
            if (b == 0x00 || IsRestart(b)) { // data, not a marker
                Keep(data + i - 1, 1);
                m_mode = Mode::Entropy;
            } else if (b == kFF) {
                Keep(data + i - 1, 1);
            } else {
                OnMarkerCode(b, frames); // the end, or the next segment between scans
            }
            break;
        }
    }
}
