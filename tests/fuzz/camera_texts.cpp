// The camera texts of a /config/orbnestdiscovery reply, as RecorderWorker keeps them for
// NextCameraText: one text per non-empty line, decoded whole, at most 256. No text may
// be empty, or the documented reading loop (until an empty text) loses the cameras after
// it; and the texts never hold more than the line's bytes.
//
// Each text, and the bytes read as UTF-16, then goes through CameraRecord::FromText: the
// nine fields joined again by ";" give back the text's first nine fields (missing ones
// empty, those past the ninth dropped), no field holds a ";", the reported password is
// the password, and the channel is one of the recorder's or none.

#include "CameraRecord.h"
#include "FuzzCheck.h"
#include "RecorderWorker.h"
#include "Text.h"

#include <vector>

namespace {
void CheckRecord(const QString& text) {
    const CameraRecord r = CameraRecord::FromText(text);
    const QStringList fields = {r.addedFlag, r.ip,       r.hostId,   r.brand,       r.model,
                                r.account,   r.password, r.reserved, r.protocolType};
    const qsizetype given = std::min<qsizetype>(text.count(QLatin1Char(';')) + 1, 9);
    FUZZ_CHECK_SHOW(fields.join(QLatin1Char(';')) ==
                        text.section(QLatin1Char(';'), 0, 8) + QString(9 - given, QLatin1Char(';')),
                    text);
    for (const QString& field : fields)
        FUZZ_CHECK_SHOW(!field.contains(QLatin1Char(';')) && field.size() <= text.size(), text);
    FUZZ_CHECK(r.reportedPassword == r.password);
    const int channel = r.Channel();
    FUZZ_CHECK_SHOW(channel >= -1 && channel < CameraRecord::kChannels, text);
}
} // namespace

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
            CheckRecord(texts[qsizetype(i)]);
        }
        // The loop of the README over the same list sees every camera.
        qsizetype seen = 0;
        for (qsizetype cursor = 0; cursor < texts.size() && !texts[cursor].isEmpty(); ++cursor)
            ++seen;
        FUZZ_CHECK(seen == texts.size());
    }
    Text::OverrideCodePage({});
    CheckRecord(Fuzz::Utf16(data, size));
    return 0;
}
