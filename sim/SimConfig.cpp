#include "SimConfig.h"

#include <QFile>

namespace {
bool Fail(QString* error, const QString& message) {
    *error = message;
    return false;
}

// Splits "a=1,b=\"x, y\"" into its pairs; quotes group, \" is a quote inside them.
bool SplitPairs(const QString& spec, QList<QPair<QString, QString>>* pairs, QString* error) {
    QString key, value, *current = &key;
    bool quoted = false, sawEquals = false;
    auto flush = [&]() -> bool {
        const QString k = key.trimmed();
        if (k.isEmpty() && !sawEquals && value.isEmpty()) return true; // empty item
        if (k.isEmpty() || !sawEquals) {
            *error =
                QStringLiteral("expected key=value, found \"%1\"").arg(key + (sawEquals ? "=" + value : ""));
            return false;
        }
        pairs->append({k, value});
        key.clear();
        value.clear();
        current = &key;
        sawEquals = false;
        return true;
    };
    for (qsizetype i = 0; i < spec.size(); ++i) {
        const QChar c = spec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < spec.size()) {
                *current += spec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                *current += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            if (!flush()) return false;
        } else if (c == '=' && !sawEquals) {
            sawEquals = true;
            current = &value;
        } else {
            *current += c;
        }
    }
    if (quoted) {
        *error = QStringLiteral("a quote is not closed");
        return false;
    }
    return flush();
}

bool ToInt(const QString& text, int low, int high, int* out) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high) return false;
    *out = value;
    return true;
}

// A fault with an optional number after a colon: "slow", "slow:500".
bool ApplyFault(const QString& text, SimRecorderConfig* r, QString* error) {
    const QString kind = text.section(':', 0, 0);
    const QString arg = text.section(':', 1);
    auto number = [&](int fallback, int low, int high, int* out) {
        if (arg.isEmpty()) {
            *out = fallback;
            return true;
        }
        if (ToInt(arg, low, high, out)) return true;
        *error = QStringLiteral("fault %1: \"%2\" is not a number from %3 to %4")
                     .arg(kind, arg)
                     .arg(low)
                     .arg(high);
        return false;
    };
    if (kind == "silent") {
        if (!arg.isEmpty()) return Fail(error, "fault silent takes no number");
        r->silent = true;
        return true;
    }
    if (kind == "yesno") {
        if (!arg.isEmpty()) return Fail(error, "fault yesno takes no number");
        r->yesno = true;
        return true;
    }
    if (kind == "slow") return number(1000, 0, 600000, &r->slowMs);
    if (kind == "late") return number(800, 0, 600000, &r->lateMs);
    if (kind == "short") return number(100, 0, 65507, &r->shortBytes);
    if (kind == "long") return number(1500, 0, 65507, &r->longBytes);
    if (kind == "garbage") return number(Discovery::kRecordImageSize, 0, 65507, &r->garbageBytes);
    if (kind == "burst") return number(10, 1, 1000000, &r->burst);
    *error = QStringLiteral("unknown fault \"%1\"").arg(kind);
    return false;
}
} // namespace

bool ParseRecorderSpec(const QString& spec, int index, SimRecorderConfig* recorder, QString* error) {
    QList<QPair<QString, QString>> pairs;
    if (!SplitPairs(spec, &pairs, error)) return false;
    SimRecorderConfig r;
    r.loginId = uint32_t(1000 + index);
    bool macGiven = false;
    for (const auto& [key, value] : pairs) {
        int number = 0;
        if (key == "ip") {
            if (!Discovery::ParseIpText(value, &r.ipBytes))
                return Fail(error, "ip: not an IPv4 address: " + value);
            r.ip = value;
        } else if (key == "mac") {
            if (!Discovery::ParseMacText(value, &r.mac))
                return Fail(error, "mac: expected aa:bb:cc:dd:ee:ff: " + value);
            macGiven = true;
        } else if (key == "model") {
            r.model = value;
        } else if (key == "name") {
            r.name = value;
        } else if (key == "http") {
            if (!ToInt(value, 0, 65535, &number)) return Fail(error, "http: not a port: " + value);
            r.httpPort = uint16_t(number);
        } else if (key == "user") {
            r.user = value;
        } else if (key == "password") {
            r.password = value;
        } else if (key == "loginid") {
            bool ok = false;
            r.loginId = value.toUInt(&ok);
            if (!ok) return Fail(error, "loginid: not a number: " + value);
        } else if (key == "reply") {
            if (value != "unicast" && value != "broadcast")
                return Fail(error, "reply: expected unicast or broadcast: " + value);
            r.broadcastReplies = value == "broadcast";
        } else if (key == "fault") {
            if (!ApplyFault(value, &r, error)) return false;
        } else {
            *error = QStringLiteral("unknown key \"%1\"").arg(key);
            return false;
        }
    }
    if (r.ip.isEmpty()) return Fail(error, "a recorder needs ip=");
    if (!macGiven) r.mac = {0x00, 0x1b, 0x7e, r.ipBytes[1], r.ipBytes[2], r.ipBytes[3]};
    if (r.name.isEmpty()) r.name = QStringLiteral("NVR-%1").arg(r.ipBytes[3]);
    *recorder = r;
    return true;
}

bool ReadSimConfigFile(const QString& path, SimConfig* config, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QString kind = line.section(' ', 0, 0);
        const QString rest = line.section(' ', 1).trimmed();
        QString why;
        if (kind == "recorder") {
            SimRecorderConfig r;
            if (!ParseRecorderSpec(rest, int(config->recorders.size()), &r, &why)) {
                *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(why);
                return false;
            }
            config->recorders.push_back(r);
        } else {
            *error = QStringLiteral("%1:%2: unknown device kind \"%3\"").arg(path).arg(lineNumber).arg(kind);
            return false;
        }
    }
    return true;
}

bool ParseSimArguments(const QStringList& arguments, SimConfig* config, QString* error) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&](QString* out) {
            if (i + 1 >= arguments.size()) return Fail(error, a + " needs a value");
            *out = arguments[++i];
            return true;
        };
        QString v;
        if (a == "--recorder") {
            if (!value(&v)) return false;
            SimRecorderConfig r;
            QString why;
            if (!ParseRecorderSpec(v, int(config->recorders.size()), &r, &why))
                return Fail(error, "--recorder " + v + ": " + why);
            config->recorders.push_back(r);
        } else if (a == "--config") {
            if (!value(&v) || !ReadSimConfigFile(v, config, error)) return false;
        } else if (a == "--quiet") {
            config->quiet = true;
        } else {
            *error = QStringLiteral("unknown argument \"%1\" (see --help)").arg(a);
            return false;
        }
    }
    if (config->recorders.empty())
        return Fail(error, "nothing to play: give at least one --recorder (see --help)");
    return true;
}

QString SimUsage() {
    return QStringLiteral(R"(Usage: vqr-sim [--recorder SPEC]... [--config FILE]... [--quiet]

Plays any number of VQR-7410 recorders on UDP port 62976: they answer the search
broadcast and the Login and ChangePassword commands, and keep a changed password
for as long as vqr-sim runs. Run it inside the private test network
(scripts/netns); every recorder address must be an address of the machine.
Prints "vqr-sim: ready" once it listens; SIGINT or SIGTERM end it.

  --recorder SPEC  one recorder, as key=value pairs split by commas
  --config FILE    recorders from a file, one "recorder SPEC" per line, # comments
  --quiet          print only the ready line and errors
  --help           this text

SPEC keys (ip is required):
  ip=192.0.2.20          the recorder's address (also the reply's source)
  mac=00:1b:7e:00:02:14  default 00:1b:7e and the address's last three octets
  name="Front desk"      device name, default NVR-<last octet>
  model=VQR-7410         model text
  http=80                the HTTP port it announces
  user=admin             its administrator
  password=              the administrator password; empty is the factory default
  loginid=1000           identifier of an accepted Login (default 1000 + position)
  reply=unicast          unicast to the sender, or broadcast to 255.255.255.255
  fault=KIND[:N]         a fault, repeatable:
      silent             never answers
      slow:MS            answers MS ms late (default 1000)
      late:MS            answers MS ms after the wizard gave up: 6000 + MS for a
                         search, 3000 + MS for a command (default 800)
      short:N            replies cut to N bytes (default 100)
      long:N             replies padded to N bytes (default 1500)
      garbage:N          replies are N random bytes (default 334)
      burst:N            answers each search N times (default 10)
      yesno              answers commands with the bare "yesno" refusal

Example:
  scripts/netns bash -c '$VQR_NETNS_DEVICE build/sim/vqr-sim \
      --recorder ip=192.0.2.20,name=Lobby,http=8080 \
      --recorder ip=198.51.100.20,reply=broadcast,fault=slow:500 & ...'
)");
}
