#include "Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <langinfo.h>

#include <mutex>

namespace {
std::mutex g_lock;
QByteArray g_override;

QByteArray LocaleCodePage() {
    const char* name = nl_langinfo(CODESET);
    if (!name || !*name || QByteArray(name) == "ANSI_X3.4-1968") return QByteArrayLiteral("UTF-8");
    return QByteArray(name);
}
} // namespace

namespace Text {

QByteArray CodePageName() {
    std::lock_guard lock(g_lock);
    return g_override.isEmpty() ? LocaleCodePage() : g_override;
}

void OverrideCodePage(const QByteArray& name) {
    std::lock_guard lock(g_lock);
    g_override = name;
}

QByteArray ToAnsi(const QString& text) {
    QStringEncoder encoder(CodePageName().constData());
    if (!encoder.isValid()) return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    // Encode one code point at a time so that what the code page cannot hold becomes
    // a single '?', as the Windows conversion does.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one(CodePageName().constData());
        QByteArray bytes = one.encode(QStringView(text).mid(i, n));
        out += one.hasError() ? QByteArray("?") : bytes;
        i += n;
    }
    return out;
}

QString FromAnsi(const QByteArray& bytes) {
    QStringDecoder decoder(CodePageName().constData());
    if (!decoder.isValid()) return QString::fromUtf8(bytes);
    return decoder.decode(bytes);
}

QString FromAnsi(const char* bytes, qsizetype length) { return FromAnsi(QByteArray(bytes, length)); }

QString FromCodePage950(const QByteArray& bytes) {
    QStringDecoder decoder("CP950");
    return decoder.decode(bytes);
}

} // namespace Text
