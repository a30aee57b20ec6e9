#include "Log.h"

#include "Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>
#include <mutex>

// Quiet until the log starts: tests and benchmarks that use the classes alone do not
// print every request and search to standard error.
Q_LOGGING_CATEGORY(lcSearch, "vqr.net.search", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcHttp, "vqr.net.http", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcPages, "vqr.pages", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcApp, "vqr.app", QtCriticalMsg)

namespace {
const QString kMask = QStringLiteral("***");

struct State {
    std::mutex lock;
    QFile file;
    QString path;
    int stderrLevel = 2; // 0 debug, 1 info, 2 warning, 3 error
    bool fileDebug = false;
    QtMessageHandler previous = nullptr;
    QStringList secrets; // every form of every secret, longest first
};

State& S() {
    static State state;
    return state;
}

int Rank(QtMsgType type) {
    switch (type) {
    case QtDebugMsg: return 0;
    case QtInfoMsg: return 1;
    case QtWarningMsg: return 2;
    case QtCriticalMsg:
    case QtFatalMsg: return 3;
    }
    return 2;
}

const char* Name(QtMsgType type) {
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "error";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

QString MaskLocked(const QString& text, const QStringList& secrets) {
    QString out = text;
    for (const QString& secret : secrets)
        out.replace(secret, kMask);
    // Headers that carry credentials, whatever follows them on the line.
    static const QRegularExpression headers(
        QStringLiteral("\\b(authorization|proxy-authorization|cookie|set-cookie)(\\s*:\\s*)[^\\r\\n]*"),
        QRegularExpression::CaseInsensitiveOption);
    out.replace(headers, QStringLiteral("\\1\\2") + kMask);
    // Query and form fields whose name says they carry a secret: AdminPassword=,
    // password_verify=, device_password=, token=, session=, pwd=, ...
    static const QRegularExpression fields(
        QStringLiteral("([A-Za-z0-9_.-]*(?:pass|pwd|token|secret|session|auth|cookie|response|nonce)"
                       "[A-Za-z0-9_.-]*)=([^&\\s;,\"]*)"),
        QRegularExpression::CaseInsensitiveOption);
    out.replace(fields, QStringLiteral("\\1=") + kMask);
    return out;
}

void WriteLocked(State& s, const QByteArray& line) {
    if (!s.file.isOpen()) return;
    if (s.file.size() + line.size() > Log::kMaxFileBytes) {
        // The older half goes; a flood of lines keeps at most two files' worth.
        s.file.close();
        const QString older = s.path + QStringLiteral(".1");
        QFile::remove(older);
        QFile::rename(s.path, older);
        s.file.setFileName(s.path);
        if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    }
    s.file.write(line);
    s.file.flush();
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    State& s = S();
    const int rank = Rank(type);
    QByteArray line;
    {
        std::lock_guard guard(s.lock);
        const QString text = MaskLocked(message, s.secrets);
        line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + Name(type) + ' ' +
               (context.category ? context.category : "default") + ": " + text.toUtf8() + '\n';
        if (rank >= 1 || s.fileDebug) WriteLocked(s, line);
    }
    if (rank >= s.stderrLevel) {
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
    }
}
} // namespace

namespace Log {

void Start(const QString& folder, const QString& stderrLevel) {
    State& s = S();
    {
        std::lock_guard guard(s.lock);
        static const QStringList levels{"debug", "info", "warning", "error"};
        const qsizetype level = levels.indexOf(stderrLevel);
        s.stderrLevel = level < 0 ? 2 : int(level);
        s.fileDebug = level == 0;
        s.file.close();
        s.path.clear();
        if (!folder.isEmpty()) {
            s.path = QDir(folder).filePath(QStringLiteral("vqr-wizard.log"));
            s.file.setFileName(s.path);
            if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append)) s.path.clear();
        }
    }
    // Every category of ours from info on (debug when asked), Qt's own as Qt sets them.
    // QT_LOGGING_RULES still has the last word.
    QLoggingCategory::setFilterRules(QStringLiteral("vqr.*.warning=true\nvqr.*.info=true\nvqr.*.debug=%1")
                                         .arg(s.fileDebug ? QStringLiteral("true") : QStringLiteral("false")));
    QtMessageHandler previous = qInstallMessageHandler(Handler);
    if (previous != Handler) s.previous = previous;
}

void Stop() {
    State& s = S();
    qInstallMessageHandler(s.previous);
    std::lock_guard guard(s.lock);
    s.file.close();
    s.path.clear();
}

QString FilePath() {
    std::lock_guard guard(S().lock);
    return S().path;
}

QString Tail(qint64 maxBytes) {
    State& s = S();
    QString path;
    QStringList secrets;
    {
        std::lock_guard guard(s.lock);
        path = s.path;
        secrets = s.secrets;
    }
    if (path.isEmpty()) return {};
    QByteArray bytes;
    for (const QString& name : {path + QStringLiteral(".1"), path}) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    if (bytes.size() > maxBytes) {
        bytes = bytes.right(maxBytes);
        const qsizetype end = bytes.indexOf('\n');
        bytes = end < 0 ? QByteArray() : bytes.mid(end + 1);
    }
    return MaskLocked(QString::fromUtf8(bytes), secrets);
}

void AddSecret(const QString& secret) {
    // Shorter texts would mask ordinary words and numbers all over the log; their fields
    // are masked by name all the same.
    if (secret.size() < 3) return;
    const QByteArray utf8 = secret.toUtf8();
    QStringList forms{secret, QString::fromLatin1(QUrl::toPercentEncoding(secret)),
                      QString::fromLatin1(Text::PercentEscape(Text::ToAnsi(secret), Text::kQueryEscaped)),
                      QString::fromLatin1(utf8.toBase64()), QString::fromLatin1(utf8.toBase64(QByteArray::OmitTrailingEquals))};
    State& s = S();
    std::lock_guard guard(s.lock);
    for (const QString& form : forms)
        if (!s.secrets.contains(form)) s.secrets << form;
    std::sort(s.secrets.begin(), s.secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

QString Mask(const QString& text) {
    State& s = S();
    std::lock_guard guard(s.lock);
    return MaskLocked(text, s.secrets);
}

} // namespace Log
