#include "StallMonitor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMetaEnum>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {
struct Turn {
    qint64 ns = 0;
    QString context;
    QString longestEvent;
    qint64 longestEventNs = 0;
};

struct Monitor {
    // Deliveries less than this apart belong to one busy stretch: the loop did not get
    // back to waiting in between.
    static constexpr qint64 kJoinNs = 500000;
    static constexpr size_t kWorst = 25;

    bool enabled = false;
    QString path;
    QElapsedTimer clock;
    QString context;
    int depth = 0;
    bool inStretch = false;
    qint64 stretchStart = 0;
    qint64 lastEnd = 0;
    qint64 eventStart = 0;
    QString pendingEvent;
    QString longest;
    qint64 longestNs = 0;
    QString stretchContext;
    std::vector<qint64> turns; // every stretch's length, ns
    std::vector<Turn> worst;   // the longest stretches, longest first

    void Close() {
        if (!inStretch) return;
        inStretch = false;
        const qint64 ns = lastEnd - stretchStart;
        turns.push_back(ns);
        if (worst.size() < kWorst || ns > worst.back().ns) {
            worst.push_back({ns, stretchContext, longest, longestNs});
            std::sort(worst.begin(), worst.end(), [](const Turn& a, const Turn& b) { return a.ns > b.ns; });
            if (worst.size() > kWorst) worst.pop_back();
        }
    }
    void Begin(qint64 now, const QString& what) {
        if (inStretch && now - lastEnd > kJoinNs) Close();
        if (!inStretch) {
            inStretch = true;
            stretchStart = now;
            stretchContext = context;
            longest.clear();
            longestNs = 0;
        }
        eventStart = now;
        pendingEvent = what;
    }
    void End(qint64 now) {
        lastEnd = now;
        const qint64 ns = now - eventStart;
        if (ns > longestNs) {
            longestNs = ns;
            longest = pendingEvent;
        }
    }
};

Monitor& M() {
    static Monitor m;
    return m;
}

QString Describe(const QObject* receiver, const QEvent* event) {
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    QString name = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("?");
    if (receiver && !receiver->objectName().isEmpty())
        name += QLatin1Char('(') + receiver->objectName() + QLatin1Char(')');
    return name + QLatin1Char(' ') + (type ? QString::fromLatin1(type) : QString::number(int(event->type())));
}

QString Ms(qint64 ns) {
    return QString::number(double(ns) / 1e6, 'f', 2);
}
} // namespace

namespace StallMonitor {

void Start() {
    Monitor& m = M();
    const QByteArray path = qgetenv("VQR_STALL_LOG");
    if (path.isEmpty() || m.enabled) return;
    m.path = QString::fromLocal8Bit(path);
    m.enabled = true;
    m.clock.start();
    m.turns.reserve(1 << 16);
}

bool Enabled() {
    return M().enabled;
}

void SetContext(const QString& context) {
    M().context = context;
}

void EventBegin(const QObject* receiver, const QEvent* event) {
    Monitor& m = M();
    if (!m.enabled || QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    if (m.depth++ == 0) m.Begin(m.clock.nsecsElapsed(), Describe(receiver, event));
}

void EventEnd() {
    Monitor& m = M();
    if (!m.enabled || QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    if (--m.depth == 0) m.End(m.clock.nsecsElapsed());
}

void Finish() {
    Monitor& m = M();
    if (!m.enabled) return;
    m.Close();
    std::vector<qint64> sorted = m.turns;
    std::sort(sorted.begin(), sorted.end());
    const auto percentile = [&](double p) -> qint64 {
        if (sorted.empty()) return 0;
        const size_t i = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
        return sorted[i];
    };
    QString text;
    text += QStringLiteral("turns %1\n").arg(sorted.size());
    text += QStringLiteral("max_ms %1\n").arg(Ms(sorted.empty() ? 0 : sorted.back()));
    text += QStringLiteral("p50_ms %1\np99_ms %2\np999_ms %3\n")
                .arg(Ms(percentile(0.5)), Ms(percentile(0.99)), Ms(percentile(0.999)));
    for (const Turn& t : m.worst)
        text += QStringLiteral("worst %1 ms | %2 | %3 (%4 ms)\n")
                    .arg(Ms(t.ns), t.context, t.longestEvent.isEmpty() ? QStringLiteral("-") : t.longestEvent,
                         Ms(t.longestEventNs));
    QFile file(m.path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
}

} // namespace StallMonitor
