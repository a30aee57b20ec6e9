#include "StallMonitor.h"

#include <QAbstractEventDispatcher>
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

    // One delivery in progress. A delivery that runs a nested event loop (a modal
    // overlay) waits inside it: its own length is not busy time, and the waits inside
    // it end stretches like the outermost loop's do.
    struct Frame {
        qint64 start = 0;
        QString what;
        bool waitedInside = false;
    };

    bool enabled = false;
    QString path;
    QElapsedTimer clock;
    QString context;
    std::vector<Frame> frames;
    bool inStretch = false;
    qint64 stretchStart = 0;
    qint64 lastEnd = 0;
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
    void Open(qint64 now) {
        if (inStretch) return;
        inStretch = true;
        stretchStart = now;
        lastEnd = now;
        stretchContext = context;
        longest.clear();
        longestNs = 0;
    }
    void Begin(qint64 now, const QString& what) {
        if (inStretch && frames.empty() && now - lastEnd > kJoinNs) Close();
        Open(now);
        frames.push_back({now, what, false});
    }
    void End(qint64 now) {
        if (frames.empty()) return;
        const Frame frame = std::move(frames.back());
        frames.pop_back();
        Open(now); // a nested loop returned without delivering anything since it woke
        lastEnd = now;
        const qint64 ns = now - (frame.waitedInside ? stretchStart : frame.start);
        if (ns > longestNs) {
            longestNs = ns;
            longest = frame.what;
        }
    }
    // The thread is about to wait for events (in any loop, nested ones included).
    void Blocking(qint64 now) {
        if (!inStretch) return;
        lastEnd = now;
        // The delivery that runs the loop (the innermost one with a name: deliveries made
        // from inside another have none) was busy until now in this stretch.
        for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
            if (f->what.isEmpty()) continue;
            const qint64 ns = now - std::max(f->start, stretchStart);
            if (ns > longestNs) {
                longestNs = ns;
                longest = f->what;
            }
            break;
        }
        Close();
        for (Frame& f : frames)
            f.waitedInside = true;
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
    // Waiting is where a stretch ends, also inside the nested loops of modal overlays.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                         [] { M().Blocking(M().clock.nsecsElapsed()); }, Qt::DirectConnection);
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
    // Deliveries from inside another one (sendEvent) are part of it; those of a nested
    // loop that waited in between are deliveries of their own.
    if (m.frames.empty() || m.frames.back().waitedInside || !m.inStretch)
        m.Begin(m.clock.nsecsElapsed(), Describe(receiver, event));
    else
        m.frames.push_back({m.clock.nsecsElapsed(), QString(), false});
}

void EventEnd() {
    Monitor& m = M();
    if (!m.enabled || QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    if (!m.frames.empty() && m.frames.back().what.isEmpty()) {
        m.frames.pop_back(); // a delivery inside another one
        return;
    }
    m.End(m.clock.nsecsElapsed());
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
