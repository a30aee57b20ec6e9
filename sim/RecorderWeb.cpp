/*
 * Serves one simulated recorder's HTTP configuration interface from the shared SimWorld, holding
 * the world lock for the whole request. Handle counts the request, optionally re-reads the query
 * string literally, and passes it to Route. Route dispatches on the path. On any port other than
 * the recorder's announced HTTP port, only discovery on kDiscoveryPort and registration info on
 * kSecurePort are served. Replies are CR LF ended key=value lines in the ANSI encoding, and the
 * state behind them (channels, disk format progress, time zone, registration) lives in the
 * recorder's SimRecorderState, so it persists between requests.
 */
#include "RecorderWeb.h"

#include "RecorderTimeZones.h"
#include "Text.h"

#include <QDateTime>

namespace {
using Clock = SimRecorderState::Clock;

// Place names a recorder asked in German (language 2) gives in German; the rest stay.
const std::pair<const char16_t*, const char16_t*> kGermanPlaces[] = {
    {u"Mexico City", u"Mexiko-Stadt"},
    {u"Lisbon", u"Lissabon"},
    {u"Brussels", u"Brüssel"},
    {u"Copenhagen", u"Kopenhagen"},
    {u"Prague", u"Prag"},
    {u"Rome", u"Rom"},
    {u"Vienna", u"Wien"},
    {u"Warsaw", u"Warschau"},
    {u"Athens", u"Athen"},
    {u"Cairo", u"Kairo"},
    {u"Moscow", u"Moskau"},
};
// The language code that selects the German place names.
constexpr int kGerman = 2;

// Indexed by the disk layout number 0 to 5, after StorageInfo clamps it.
const char* const kFileSystems[] = {"none", "ext4", "ext4", "xfs", "raid0", "raid1"};

QByteArray Line(const QByteArray& key, const QByteArray& value) {
    return key + '=' + value + "\r\n";
}
QByteArray Line(const QByteArray& key, const QString& value) {
    // Text values are sent in the ANSI encoding, like every other key=value reply.
    return Line(key, Text::ToAnsi(value));
}
QByteArray Line(const QByteArray& key, int value) {
    return Line(key, QByteArray::number(value));
}
QByteArray Line(const QByteArray& key, const char* value) {
    return Line(key, QByteArray(value));
}

WebReply NotFound() {
    return WebReply::Text("404 Not Found", 404);
}

// The channel a request names: avdevid, plain decimal 0..15; -1 for anything else.
int Channel(const WebRequest& q) {
    const QByteArray text = q.Param("avdevid");
    // An empty value is rejected, and so is any value with a character other than a digit, "+5"
    // for one.
    bool ok = !text.isEmpty();
    for (const char c : text)
        ok = ok && c >= '0' && c <= '9';
    // At most two digits are accepted, so "007" gives -1; "12" gives 12 as long as it is below
    // kSimChannels.
    const int channel = ok && text.size() <= 2 ? text.toInt() : -1;
    return channel < kSimChannels ? channel : -1;
}

const SimCameraConfig* CameraOf(const SimWorld& world, const QString& hostId) {
    for (const SimCameraState& c : world.cameras)
        if (c.config.hostId == hostId) return &c.config;
    return nullptr;
}
} // namespace

int RecorderWeb::ChannelOf(const SimRecorderState& r, const QString& hostId) {
    // Returns the first channel whose stored hostid matches, or -1 when the camera is on none.
    for (const auto& [id, ch] : r.channels)
        if (ch.hostid == hostId) return id;
    return -1;
}

QStringList RecorderWeb::TimeZones(int count, int language) {
    QStringList zones;
    // A count of zero or less selects the built-in list; any other count makes up that many zones.
    if (count <= 0) {
        zones = RecorderTimeZones::BuiltIn();
        if (language == kGerman) {
            for (QString& zone : zones)
                for (const auto& [english, german] : kGermanPlaces)
                    zone.replace(QString::fromUtf16(english), QString::fromUtf16(german));
        }
        return zones;
    }
    for (int i = 0; i < count; ++i) {
        // Offsets cycle through 26 values: i=0 gives "(GMT-12:00) Zone 1", i=12 gives "+00", i=25
        // gives "+13", and i=26 starts again at -12.
        const int minutes = (i % 26 - 12) * 60;
        zones.append(QStringLiteral("(GMT%1%2:00) Zone %3")
                         .arg(minutes < 0 ? '-' : '+')
                         .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
                         .arg(i + 1));
    }
    return zones;
}

QByteArray RecorderWeb::DiscoveryReply(const SimWorld& world, const SimRecorderState& r) {
    QByteArray reply;
    // The fields are joined by semicolons, converted to ANSI and ended with CR LF.
    auto line = [&reply](const QStringList& fields) { reply += Text::ToAnsi(fields.join(';')) + "\r\n"; };
    auto address = [](const SimCameraConfig& cfg) {
        return cfg.httpPort == 80 ? cfg.ip : QStringLiteral("%1:%2").arg(cfg.ip).arg(cfg.httpPort);
    };
    // The added cameras first, in channel order, with the login they were added with;
    // a camera that is on the network shows where it is now.
    for (const auto& [id, ch] : r.channels) {
        const SimCameraConfig* cfg = nullptr;
        for (const SimCameraState& c : world.cameras)
            if (c.config.hostId == ch.hostid) cfg = &c.config;
        // Fields: added flag, address, host id, brand, model, account, password, channel, protocol
        // type; brand and model come from the live camera when there is one, else from what was
        // stored when it was added.
        line({"1", cfg ? address(*cfg) : ch.hostname, ch.hostid, cfg ? cfg->brand : ch.brand,
              cfg ? cfg->model : ch.product, ch.account, ch.pass, QString::number(id),
              QString::number(ch.protocolType)});
    }
    // Then the others: what the recorder knows of a camera's login is its factory
    // account while it has no password, else nothing.
    for (const SimCameraState& c : world.cameras) {
        const SimCameraConfig& cfg = c.config;
        // Cameras already on a channel were listed above.
        if (ChannelOf(r, cfg.hostId) >= 0) continue;
        line({"0", address(cfg), cfg.hostId, cfg.brand, cfg.model,
              c.password.isEmpty() ? cfg.user : QString(), QString(), "-1",
              QString::number(cfg.protocolType)});
    }
    for (int i = 0; i < r.config.extraCameras; ++i) {
        // Made-up cameras on documentation addresses that lead nowhere.
        reply += QStringLiteral("0;203.0.113.%1:%2;00:1b:7e:ee:%3:%4;Vexaro;VQC-%5;;;-1;1\r\n")
                     .arg(1 + i % 250)
                     .arg(8000 + i / 250)
                     .arg((i >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                     .arg(i & 0xFF, 2, 16, QLatin1Char('0'))
                     .arg(1000 + i)
                     .toLatin1();
    }
    return reply;
}

WebReply RecorderWeb::Handle(const WebRequest& request) {
    auto lock = m_world.Lock();
    SimRecorderState& r = m_world.recorders[m_index];
    // Every request is counted, even one that is later refused.
    ++r.requests;
    WebReply reply;
    // The params are rebuilt from the raw query of the target, and a target with no '?' gets no
    // params at all.
    if (r.config.literalQuery) {
        WebRequest literal = request;
        const qsizetype q = request.target.indexOf('?');
        literal.params = q >= 0 ? ParseForm(request.target.mid(q + 1), true) : decltype(literal.params){};
        reply = Route(literal, r);
    } else {
        reply = Route(request, r);
    }
    // Changed is called even for requests that only read state.
    m_world.Changed();
    return reply;
}

WebReply RecorderWeb::Route(const WebRequest& q, SimRecorderState& r) {
    const QString& path = q.path;
    const bool announced = q.port == r.config.httpPort;
    if (!announced) {
        const bool allowed = (q.port == kDiscoveryPort && path == "/config/orbnestdiscovery") ||
                             (q.port == kSecurePort && path == "/config/orbnestreginfo");
        if (!allowed) return NotFound();
    }
    if (path == "/config/timezonelist") {
        // The language is kept on the recorder; a value that is not numeric gives 0.
        r.language = q.Param("language").toInt();
        // UTF-8, unlike the other replies, and ended like them.
        return WebReply::Text("timezonelist=" + TimeZones(r.config.timeZones, r.language).join(';').toUtf8() +
                              "\r\n");
    }
    if (path == "/config/datetime") {
        // Zone numbers are 1-based and checked against the size of the same list the time zone
        // list endpoint sends.
        const int count = int(TimeZones(r.config.timeZones).size());
        if (q.Has("timezone")) {
            bool ok = false;
            const int zone = q.Param("timezone").toInt(&ok);
            // With 26 zones, "0", "27" and "abc" each give 400.
            if (!ok || zone < 1 || zone > count) return WebReply::Text("400 Bad Request", 400);
            r.timeZone = zone;
        }
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Date and time are the present UTC time, and dst is always 0.
        return WebReply::Text(Line("date", now.toString("yyyy-MM-dd")) +
                              Line("time", now.toString("HH:mm:ss")) + Line("timezone", r.timeZone) +
                              Line("dst", 0));
    }
    if (path == "/config/manrecord") {
        // Any record value other than "1" turns recording off.
        if (q.Has("record")) r.recording = q.Param("record") == "1";
        return WebReply::Text(Line("record", r.recording ? 1 : 0));
    }
    if (path == "/config/storageinfo") return StorageInfo(q, r);
    if (path == "/config/storageformat") {
        const auto now = Clock::now();
        // Only storage id "0" with a plugged disk can be formatted.
        if (q.Param("storageid") != "0" || !r.DiskPlugged(now))
            return WebReply::Text(Line("result", "nodisk"));
        // A second format while one is running gives busy; once the first has reached 100, a new
        // one may start.
        if (r.formatStarted && r.FormatProgress(now) < 100) return WebReply::Text(Line("result", "busy"));
        r.formatStarted = true;
        r.formatStart = now;
        r.formatFs = q.Param("fs").toInt();
        ++r.formats;
        return WebReply::Text(Line("result", "ok"));
    }
    if (path == "/config/storageformatpoll") {
        const int progress = r.FormatProgress(Clock::now());
        // The new layout is adopted by whichever request first sees progress at 100, this poll or
        // StorageInfo.
        if (r.formatStarted && progress >= 100) r.layout = r.formatFs;
        return WebReply::Text(Line("status", progress));
    }
    if (path == "/config/orbnestdiscovery") return WebReply::Text(DiscoveryReply(m_world, r));
    if (path == "/config/addavdev") {
        const int channel = Channel(q);
        if (channel < 0) return WebReply::Text("400 Bad Request", 400);
        SimChannel c;
        c.avdevid = channel;
        c.avdevname = q.Text("avdevname");
        c.hostname = q.Text("hostname");
        c.hostid = q.Text("hostid");
        c.protocol = q.Param("protocol").toInt();
        c.protocolType = q.Param("protocoltype").toInt();
        c.account = q.Text("account");
        c.pass = q.Text("pass");
        c.brand = q.Text("brand");
        c.product = q.Text("product");
        const SimCameraConfig* camera = CameraOf(m_world, c.hostid);
        // A camera configured to refuse being added gets a 500 before anything is changed.
        if (camera && camera->refuseAdd) return WebReply::Text("500 Internal Server Error", 500);
        // A camera is on one channel at most: added again, it moves.
        const int before = ChannelOf(r, c.hostid);
        // Removing the camera's old channel first keeps it from being listed twice.
        if (before >= 0) r.channels.erase(before);
        r.channels[channel] = c; // replaces whatever was on the channel
        return WebReply::Text(Line("result", "ok"));
    }
    if (path == "/config/delavdev") {
        const int channel = Channel(q);
        if (channel < 0) return WebReply::Text("400 Bad Request", 400);
        const auto it = r.channels.find(channel);
        if (it == r.channels.end()) return WebReply::Text(Line("result", "nodevice"));
        const SimCameraConfig* camera = CameraOf(m_world, it->second.hostid);
        if (camera && camera->refuseRemove) return WebReply::Text("500 Internal Server Error", 500);
        // The host id of each removed camera is recorded in removed.
        r.removed.append(it->second.hostid);
        r.channels.erase(it);
        return WebReply::Text(Line("result", "ok"));
    }
    if (path == "/config/orbnestportal") {
        QString local = QStringLiteral("http://%1").arg(r.config.ip);
        if (r.config.httpPort != 80) local += QStringLiteral(":%1").arg(r.config.httpPort);
        return WebReply::Text(Line("status", r.regStatus) + Line("access", r.config.cloudAccess ? 1 : 0) +
                              Line("portal_url", r.config.portalUrl) +
                              Line("portal_number", r.config.portalNumber) +
                              Line("portal_dfp", r.config.portalDfp) + Line("model", r.config.model) +
                              Line("localhyperlink", local + '/'));
    }
    if (path == "/config/orbnestregstatus") {
        // Answers "0" for as many requests as are set in regStatusZerosLeft, ignoring any status
        // parameter while it does.
        if (r.regStatusZerosLeft > 0) {
            --r.regStatusZerosLeft;
            return WebReply::Text("0");
        }
        if (q.Has("status")) r.regStatus = q.Param("status").toInt();
        return WebReply::Text(QByteArray::number(r.regStatus));
    }
    if (path == "/config/orbnestreginfo") {
        // The stored registration changes only when an email parameter is present; a status that
        // is not numeric gives 0.
        if (q.Has("email")) {
            r.regEmail = q.Text("email");
            r.regPassword = q.Text("password");
            r.regStatus = q.Param("status").toInt();
        }
        return WebReply::Text(Line("status", r.regStatus) + Line("email", r.regEmail) +
                              Line("password", r.regPassword));
    }
    return NotFound();
}

WebReply RecorderWeb::StorageInfo(const WebRequest& q, SimRecorderState& r) {
    const auto now = Clock::now();
    // The time of the first storage query is recorded once and kept from then on.
    if (!r.diskAsked) {
        r.diskAsked = true;
        r.firstAsked = now;
    }
    // Any storage id other than "0" is reported as unplugged.
    const bool first = q.Param("storageid") == "0";
    const bool plugged = first && r.DiskPlugged(now);
    const int progress = r.FormatProgress(now);
    const bool formatting = r.formatStarted && progress < 100;
    if (r.formatStarted && progress >= 100) r.layout = r.formatFs;
    QByteArray reply = Line("type", plugged ? "1" : "") + Line("devicename", plugged ? "sda" : "") +
                       Line("modelname", plugged ? "WDC WD10EZEX-08WN4A0" : "") + Line("usedpartition", 0) +
                       Line("plug", plugged ? 1 : 0) + Line("ready", plugged && !formatting ? 1 : 0);
    if (plugged) {
        // Clamping keeps a requested fs value out of range, 9 for one, inside the file system
        // table (9 becomes 5).
        const int layout = std::clamp(r.layout, 0, 5);
        // The fifth field is 1 while a format runs and 0 otherwise, and the last field is the
        // layout number.
        reply += Line("partitioninfo0", QByteArray("sda1,") + kFileSystems[layout] + ",953869,1024," +
                                            (formatting ? "1," : "0,") + QByteArray::number(layout));
    } else {
        reply += Line("partitioninfo0", QByteArray());
    }
    return WebReply::Text(reply);
}
