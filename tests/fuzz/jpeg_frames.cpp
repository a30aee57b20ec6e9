// The camera preview's frame extraction (JpegFrameScanner) over any bytes a camera may
// send. The first byte picks how the bytes are cut into reads, the second the size
// limit; the rest is the stream. Properties:
// - every frame starts with FF D8, ends with FF D9, is no longer than the limit, and is
//   a piece of the stream, the frames in order and apart from each other;
// - the bytes held for a frame in progress never exceed the limit;
// - fed in reads of any sizes the stream gives the same frames, drops and held bytes as
//   fed whole; after Reset a scanner reads like a new one;
// - pictures built here from the stream's bytes (a header segment that may hold any
//   bytes, FF D9 and FF D8 among them, a scan with stuffed FF and restart markers, a
//   second scan after a table), set among bytes without FF, come out exactly.

#include "FuzzCheck.h"
#include "JpegFrameScanner.h"

#include <vector>

namespace {
using Frames = std::vector<QByteArray>;

struct Run {
    Frames frames;
    int oversized = 0;
    qsizetype held = 0;
};

Run Whole(const QByteArray& stream, qsizetype limit) {
    JpegFrameScanner scanner(limit);
    Run r;
    scanner.Feed(stream.constData(), stream.size(), &r.frames);
    FUZZ_CHECK(scanner.Held() <= limit);
    r.oversized = scanner.Oversized();
    r.held = scanner.Held();
    return r;
}

Run InPieces(const QByteArray& stream, qsizetype limit, uint32_t seed) {
    JpegFrameScanner scanner(limit);
    Run r;
    uint32_t state = seed * 2654435761u + 1;
    for (qsizetype at = 0; at < stream.size();) {
        state = state * 1103515245u + 12345u;
        // Mostly short reads, now and then a long one.
        const qsizetype want =
            (state >> 16) % 8 == 0 ? qsizetype((state >> 8) % 4096) + 1 : qsizetype((state >> 16) % 17) + 1;
        const qsizetype n = std::min(want, stream.size() - at);
        scanner.Feed(stream.constData() + at, n, &r.frames);
        FUZZ_CHECK(scanner.Held() <= limit);
        at += n;
    }
    r.oversized = scanner.Oversized();
    r.held = scanner.Held();
    return r;
}

void CheckFrames(const Frames& frames, const QByteArray& stream, qsizetype limit) {
    qsizetype from = 0;
    for (const QByteArray& frame : frames) {
        FUZZ_CHECK_SHOW(frame.size() >= 4 && frame.size() <= limit && frame.size() <= stream.size(), frame);
        FUZZ_CHECK_SHOW(frame.startsWith("\xFF\xD8") && frame.endsWith("\xFF\xD9"), frame);
        const qsizetype at = stream.indexOf(frame, from);
        FUZZ_CHECK_SHOW(at >= 0, frame);
        from = at + frame.size();
    }
}

bool Same(const Run& a, const Run& b) {
    return a.frames == b.frames && a.oversized == b.oversized && a.held == b.held;
}

void Marker(QByteArray& out, uint8_t code) {
    out.append(char(0xFF)).append(char(code));
}

void Segment(QByteArray& out, uint8_t code, const QByteArray& payload) {
    Marker(out, code);
    const qsizetype length = payload.size() + 2;
    out.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
}

// Entropy-coded data from any bytes: FF stuffed, a restart marker now and then.
void Scan(QByteArray& out, const QByteArray& bytes) {
    Segment(out, 0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6));
    int restart = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out.append(bytes[i]);
        if (uint8_t(bytes[i]) == 0xFF) out.append('\0');
        if (i % 37 == 36) Marker(out, uint8_t(0xD0 + restart++ % 8));
    }
}

// A picture built around the bytes: its header segment carries them as they are (an
// embedded FF D9 or FF D8 is payload, not a marker), its scans carry them coded.
QByteArray Picture(const QByteArray& bytes, uint8_t kind) {
    QByteArray out("\xFF\xD8", 2);
    Segment(out, uint8_t(0xE0 + kind % 16), bytes.left(65533));
    Segment(out, 0xDB, QByteArray(65, '\x01'));
    Segment(out, 0xC0, QByteArray("\x08\x00\x10\x00\x10\x01\x01\x11\x00", 9));
    Scan(out, bytes);
    if (kind & 0x10) { // a second scan after a table, as in a progressive picture
        Segment(out, 0xC4, QByteArray("\x00\x00\x00\x00", 4));
        Scan(out, bytes.right(bytes.size() / 2));
    }
    Marker(out, 0xD9);
    return out;
}

QByteArray WithoutFF(QByteArray bytes) {
    bytes.replace(char(0xFF), char(0x7F));
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t seed = data[0];
    const qsizetype limit = data[1] < 128 ? 4 + qsizetype(data[1]) * 8 : JpegFrameScanner::kDefaultMaxFrame;
    const QByteArray stream = Fuzz::Bytes(data + 2, size - 2);

    const Run whole = Whole(stream, limit);
    CheckFrames(whole.frames, stream, limit);
    FUZZ_CHECK(Same(whole, InPieces(stream, limit, seed)));
    FUZZ_CHECK(Same(whole, InPieces(stream, limit, seed ^ 0x5A)));

    { // Reset in the middle of the stream, then the stream from its start.
        JpegFrameScanner scanner(limit);
        Frames ignored;
        scanner.Feed(stream.constData(), stream.size() / 2, &ignored);
        const int dropped = scanner.Oversized();
        scanner.Reset();
        FUZZ_CHECK(scanner.Held() == 0);
        Run again;
        scanner.Feed(stream.constData(), stream.size(), &again.frames);
        again.oversized = scanner.Oversized() - dropped;
        again.held = scanner.Held();
        FUZZ_CHECK(Same(whole, again));
    }

    { // Built pictures among bytes without FF come out exactly, whole or in pieces.
        const qsizetype half = stream.size() / 2;
        const QByteArray first = Picture(stream.left(half), seed);
        const QByteArray second = Picture(stream.mid(half), uint8_t(seed >> 1));
        const QByteArray junk = WithoutFF(stream.left(seed % 64));
        const QByteArray built = junk + first + junk + junk + second + junk;
        const Frames expected = {first, second};
        const Run read = Whole(built, JpegFrameScanner::kDefaultMaxFrame);
        FUZZ_CHECK_SHOW(read.frames == expected && read.oversized == 0 && read.held == 0, built);
        FUZZ_CHECK(Same(read, InPieces(built, JpegFrameScanner::kDefaultMaxFrame, seed)));
        // Too small a limit drops both and keeps nothing.
        const qsizetype small = std::min(first.size(), second.size()) - 1;
        const Run dropped = Whole(built, small);
        FUZZ_CHECK(dropped.frames.empty() && dropped.oversized == 2 && dropped.held == 0);
    }
    return 0;
}
