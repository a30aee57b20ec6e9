// What comes back from the cloud side: the portal address the recorder reports (its host
// is where the wizard connects next) and the portal's answers that move the error count.

#include "CloudRequests.h"
#include "FuzzCheck.h"
#include "RecorderReply.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);
    const RecorderReply reply(bytes);
    QStringList addresses = {reply.Value("portal_url"), Text::FromAnsi(bytes.left(300))};
    for (const QString& address : addresses) {
        const QString host = Cloud::PortalHost(address);
        // A host name or address only: nothing that would change the request's target.
        for (const QChar c : host) {
            FUZZ_CHECK_SHOW(c.unicode() > 0x20 && c.unicode() != 0x7f, host);
            FUZZ_CHECK_SHOW(!QStringLiteral("/?#@\\\"<>").contains(c), host);
        }
    }

    const QString body = Text::FromAnsi(bytes);
    for (const auto command : {Cloud::SignUp, Cloud::SignIn, Cloud::Bind}) {
        for (const int32_t before : {0, 3}) {
            const int32_t after = Cloud::NextErrCount(command, body, before);
            FUZZ_CHECK(after == 0 || after == before || after == before + 1);
        }
    }
    return 0;
}
