// The camera texts of a /config/orbnestdiscovery reply, as RecorderWorker keeps them for
// NextCameraText: one text per non-empty line, decoded whole, at most 256. No text may
// be empty, or the documented reading loop (until an empty text) loses the cameras after
// it; and the texts never hold more than the line's bytes.

#include "FuzzCheck.h"
#include "RecorderWorker.h"
#include "Text.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);

    // The lines by hand.
    std::vector<QByteArray> lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!line.isEmpty()) lines.push_back(line);
    }
    const size_t expected = std::min<size_t>(lines.size(), RecorderWorker::kMaxCameraTexts);

    for (const char* codePage : Fuzz::kCodePages) {
        Text::OverrideCodePage(codePage);
        const QStringList texts = RecorderWorker::CameraTexts(bytes);
        FUZZ_CHECK(size_t(texts.size()) == expected);
        for (size_t i = 0; i < expected; ++i) {
            FUZZ_CHECK_SHOW(!texts[qsizetype(i)].isEmpty(), lines[i]);
            FUZZ_CHECK(texts[qsizetype(i)].size() <= lines[i].size());
            FUZZ_CHECK(texts[qsizetype(i)] == Text::FromAnsi(lines[i]));
        }
        // The loop of the README over the same list sees every camera.
        qsizetype seen = 0;
        for (qsizetype cursor = 0; cursor < texts.size() && !texts[cursor].isEmpty(); ++cursor)
            ++seen;
        FUZZ_CHECK(seen == texts.size());
    }
    Text::OverrideCodePage({});
    return 0;
}
