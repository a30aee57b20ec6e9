// Preview benchmark. First, the CPU time per frame of the whole preview path on a
// 1280 x 720 multipart stream (10 frames, one second of a camera at 10 frames per
// second): the reads copied out in the stream's read size, the frames cut out and decoded
// and fitted by PreviewFrames (as the frame thread does), each picture handed to a CPreview
// and drawn by it. Side by side, in alternating rounds, a bare QImage::loadFromData of the
// same JPEG bytes. The report gives the median of each, their ratio (goal: at most 1.25)
// and what the preview costs of one core at 10 frames per second.
//
// Second, the frame extraction alone (JpegFrameScanner fed in the stream's read size) over
// frames of 16 KB to 2 MB, as time per byte at each size (goal: flat, linear in bytes).
//
// Nothing is sent or received: the bytes are made here.
//
//   build-release/bench/bench_preview [rounds]

#include "CPreview.h"
#include "CPreviewPage.h"
#include "CameraPreviewStream.h"
#include "JpegFrameScanner.h"
#include "PreviewFrames.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFramesPerSecond = 10;
constexpr qsizetype kRead = CameraPreviewStream::kReceiveBufferSize;

// CPU time of the whole process: Qt may scale pictures on threads of its own.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A camera-like picture: soft gradients that move from frame to frame, a few shapes, and
// sensor noise, so that the JPEG is about as dense as a real scene's.
QByteArray CameraFrame(int n, QRandomGenerator& random) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int noise = int(random.bounded(25u)) - 12;
            const int r = std::clamp((x + 8 * n) * 200 / kWidth + 30 + noise, 0, 255);
            const int g = std::clamp(y * 180 / kHeight + 40 + noise, 0, 255);
            const int b = std::clamp(((x + y + 12 * n) % 512) / 3 + 60 + noise, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(240, 240, 230), 6));
    p.setBrush(QColor(90, 70, 50));
    p.drawRect(200 + 10 * n, 300, 260, 320);
    p.drawEllipse(QPoint(900 - 6 * n, 260), 140, 110);
    p.drawLine(0, 700, 1279, 420);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    if (!writer.write(image)) qFatal("cannot write JPEG: %s", qPrintable(writer.errorString()));
    return bytes;
}

QByteArray Part(const QByteArray& jpeg) {
    return "--vqrboundary\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(jpeg.size()) +
           "\r\n\r\n" + jpeg + "\r\n";
}

volatile qsizetype g_sink; // keeps the bare decodes from being optimised away

// The preview path over the stream: returns the pictures shown.
int RunPreview(const QByteArray& stream, CPreview& preview, QImage& canvas) {
    std::vector<char> buffer(static_cast<size_t>(kRead));
    PreviewFrames frames(CPreviewPage::kPictureRect.size());
    int shown = 0;
    for (qsizetype at = 0; at < stream.size(); at += kRead) {
        const qsizetype count = std::min(kRead, stream.size() - at);
        std::memcpy(buffer.data(), stream.constData() + at, size_t(count)); // the read
        const QImage picture = frames.Feed(buffer.data(), count);
        if (picture.isNull()) continue;
        preview.ShowFrame(picture);
        preview.render(&canvas);
        ++shown;
    }
    return shown;
}

void RunBare(const std::vector<QByteArray>& jpegs) {
    for (const QByteArray& jpeg : jpegs) {
        QImage image;
        image.loadFromData(jpeg, "JPEG");
        g_sink = image.width();
    }
}

// A frame of exactly size bytes: the header of a real picture up to its start of scan,
// then entropy-coded data of random bytes (each FF followed by 00, as in a real scan), then
// the end marker.
QByteArray FrameOfSize(const QByteArray& real, qsizetype size, QRandomGenerator& random) {
    qsizetype at = 2;
    while (at + 4 <= real.size() && uchar(real[at]) == 0xFF) {
        const uchar code = uchar(real[at + 1]);
        const qsizetype length = uchar(real[at + 2]) << 8 | uchar(real[at + 3]);
        at += 2 + length;
        if (code == 0xDA) break;
    }
    QByteArray frame = real.left(at);
    frame.reserve(size);
    while (frame.size() < size - 2) {
        const char byte = char(random.bounded(256u));
        frame.append(byte);
        if (uchar(byte) == 0xFF && frame.size() < size - 2) frame.append('\0');
        else if (uchar(byte) == 0xFF) frame[frame.size() - 1] = 0x12;
    }
    frame.append("\xFF\xD9", 2);
    return frame;
}

// CPU time to feed the stream to a scanner in reads of the stream's size; counts frames.
double TimeExtract(const QByteArray& stream, qsizetype maxFrame, size_t* frameCount) {
    JpegFrameScanner scanner(maxFrame);
    std::vector<QByteArray> frames;
    size_t count = 0;
    const double start = CpuMs();
    for (qsizetype at = 0; at < stream.size(); at += kRead) {
        frames.clear();
        scanner.Feed(stream.constData() + at, std::min(kRead, stream.size() - at), &frames);
        count += frames.size();
    }
    const double ms = CpuMs() - start;
    *frameCount = count;
    return ms;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    QRandomGenerator random(7410);
    std::vector<QByteArray> jpegs;
    QByteArray stream;
    for (int n = 0; n < kFramesPerSecond; ++n) {
        jpegs.push_back(CameraFrame(n, random));
        stream += Part(jpegs.back());
    }
    qsizetype jpegBytes = 0;
    for (const QByteArray& j : jpegs)
        jpegBytes += j.size();

    CPreview preview;
    preview.setGeometry(CPreviewPage::kPictureRect);
    QImage canvas(CPreviewPage::kPictureRect.size(), QImage::Format_ARGB32_Premultiplied);

    if (RunPreview(stream, preview, canvas) != kFramesPerSecond) {
        std::fprintf(stderr, "the preview path did not show every frame\n");
        return 1;
    }
    RunBare(jpegs);
    std::vector<double> path, bare;
    for (int r = 0; r < rounds; ++r) {
        // Alternate which goes first, so that neither always finds the caches warm.
        for (int k = 0; k < 2; ++k) {
            const bool doPath = (r + k) % 2 == 0;
            const double start = CpuMs();
            if (doPath)
                RunPreview(stream, preview, canvas);
            else
                RunBare(jpegs);
            (doPath ? path : bare).push_back((CpuMs() - start) / kFramesPerSecond);
        }
    }
    const double p = Median(path), b = Median(bare);
    const QSize shown = preview.Frame().size();
    std::printf("bench_preview: %d x %d stream, %d frames of %lld KB on average, read %lld bytes at a "
                "time; median of %d rounds, CPU time per frame\n",
                kWidth, kHeight, kFramesPerSecond, static_cast<long long>(jpegBytes / kFramesPerSecond / 1024),
                static_cast<long long>(kRead), rounds);
    std::printf("  preview path (read, extract, decode to %d x %d, draw): %7.3f ms   %5.1f%% of a core at %d fps\n",
                shown.width(), shown.height(), p, p * kFramesPerSecond / 10.0, kFramesPerSecond);
    std::printf("  bare QImage::loadFromData (%d x %d):                  %7.3f ms   %5.1f%% of a core at %d fps\n",
                kWidth, kHeight, b, b * kFramesPerSecond / 10.0, kFramesPerSecond);
    std::printf("  ratio preview path / bare decode: %.2f (goal: at most 1.25)\n", b > 0 ? p / b : 0.0);

    // Extraction alone, per byte, over frame sizes. The scanner is given room for the
    // largest frame here (the preview's own limit drops frames above 1.4 MB unkept).
    std::printf("\nframe extraction (JpegFrameScanner, %lld-byte reads), median of %d rounds\n",
                static_cast<long long>(kRead), rounds);
    std::printf("%10s %8s %12s %12s\n", "frame", "frames", "ms / round", "ns / byte");
    double low = 0, high = 0;
    for (const qsizetype size : {16 * 1024, 64 * 1024, 256 * 1024, 1024 * 1024, 2048 * 1024}) {
        const int count = int(std::max<qsizetype>(2, (8 << 20) / size));
        QByteArray sweep;
        for (int n = 0; n < count; ++n)
            sweep += Part(FrameOfSize(jpegs[size_t(n % kFramesPerSecond)], size, random));
        std::vector<double> times;
        size_t found = 0;
        TimeExtract(sweep, 4 << 20, &found);
        for (int r = 0; r < rounds; ++r)
            times.push_back(TimeExtract(sweep, 4 << 20, &found));
        if (found != size_t(count)) {
            std::fprintf(stderr, "extraction found %zu frames of %d\n", found, count);
            return 1;
        }
        const double ms = Median(times);
        const double nsPerByte = ms * 1e6 / double(sweep.size());
        low = low == 0 ? nsPerByte : std::min(low, nsPerByte);
        high = std::max(high, nsPerByte);
        std::printf("%8lld KB %8d %12.3f %12.3f\n", static_cast<long long>(size / 1024), count, ms, nsPerByte);
    }
    std::printf("  largest / smallest time per byte: %.2f (flat: near 1)\n", low > 0 ? high / low : 0.0);
    return 0;
}
