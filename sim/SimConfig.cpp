/*
 * Turns command-line arguments and configuration files into a SimConfig, which holds lists of
 * recorder, camera and portal settings built from comma-separated key=value text.
 * ParseSimArguments walks the arguments and hands each device's field text to ParseRecorderFields,
 * ParseCameraFields or ParsePortalFields. It can also read a file through ReadSimConfigFile, which
 * feeds each line to the same three parsers. Every parser first splits its text with SplitPairs,
 * then applies keys one by one onto a fresh local config, derives what was left out, and writes to
 * the caller's object only on success. A failure stops the parse at once with one message in
 * *error and a false return; SimUsage holds the matching help text.
 */
#include "SimConfig.h"

#include <QFile>

namespace {
// Stores the message and returns false, so a caller can report and leave in one statement with
// return Fail(...). Any earlier message in *error is overwritten.
bool Fail(QString* error, const QString& message) {
    *error = message;
    return false;
}

// Splits "a=1,b=\"x, y\"" into its pairs; quotes group, \" is a quote inside them.
bool SplitPairs(const QString& fields, QList<QPair<QString, QString>>* pairs, QString* error) {
    // current points at whichever of key or value receives the next character. It moves to value
    // at the first '=' and back to key when an item is flushed.
    QString key, value, *current = &key;
    bool quoted = false, sawEquals = false;
    // Ends one item, at a comma or at the end of the text, and resets the state for the next one.
    auto flush = [&]() -> bool {
        const QString k = key.trimmed();
        // An item with nothing in it is skipped, as between two commas or after a trailing comma,
        // so "a=1,,b=2" and "a=1," are both accepted.
        if (k.isEmpty() && !sawEquals && value.isEmpty()) return true; // empty item
        // An item without '=' (such as "a") or with an empty key (such as "=1") is refused. An
        // empty value (such as "password=") is allowed. The message rebuilds the item's text from
        // what was collected.
        if (k.isEmpty() || !sawEquals) {
            *error =
                QStringLiteral("expected key=value, found \"%1\"").arg(key + (sawEquals ? "=" + value : ""));
            return false;
        }
        // Only the key is trimmed. The value is stored exactly as collected, so spaces around it
        // survive, while the quote characters have already been dropped by the loop.
        pairs->append({k, value});
        key.clear();
        value.clear();
        current = &key;
        sawEquals = false;
        return true;
    };
    // Trace for a=1,b="x, y": "a" then '=' switches to the value and "1" follows, the comma
    // flushes ("a","1"), and then the quoted part keeps its comma, giving ("b","x, y").
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QChar c = fields[i];
        if (quoted) {
            if (c == '\\' && i + 1 < fields.size()) {
                *current += fields[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                *current += c;
            }
        } else if (c == '"') {
            // A quote may open anywhere, even in the middle of a key or value. It only stops ','
            // and '=' from acting, and the quote itself is never stored.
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
    // An open quote at the end is an error even if the pairs so far were valid, because the last
    // item's boundaries cannot be known.
    if (quoted) {
        *error = QStringLiteral("a quote is not closed");
        return false;
    }
    // The last item has no comma after it, so it is flushed here. An empty input therefore yields
    // no pairs and no error.
    return flush();
}

// Accepts a whole integer within low..high, both ends included. On any failure *out is left
// unchanged.
bool ToInt(const QString& text, int low, int high, int* out) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high) return false;
    *out = value;
    return true;
}

// A fault with an optional number after a colon: "slow", "slow:500".
bool ApplyFault(const QString& text, SimRecorderConfig* r, QString* error) {
    // Everything before the first ':' is the kind and everything after it is the argument, further
    // colons included, so "slow:5:0" fails as not a number.
    const QString kind = text.section(':', 0, 0);
    const QString arg = text.section(':', 1);
    // A missing argument takes the kind's default: "late" gives lateMs 800 and "late:50" gives 50.
    // An argument out of range is an error and leaves the field unchanged.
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
    // Each kind sets only its own field, so several fault= keys on one recorder combine. A numeric
    // kind given twice keeps the later number.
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
    // The default size for garbage is Discovery::kRecordImageSize rather than a literal.
    if (kind == "garbage") return number(Discovery::kRecordImageSize, 0, 65507, &r->garbageBytes);
    if (kind == "burst") return number(10, 1, 1000000, &r->burst);
    if (kind == "mute") {
        if (!arg.isEmpty()) return Fail(error, "fault mute takes no number");
        r->mute = true;
        return true;
    }
    if (kind == "refusechange") {
        if (!arg.isEmpty()) return Fail(error, "fault refusechange takes no number");
        r->refuseChange = true;
        return true;
    }
    *error = QStringLiteral("unknown fault \"%1\"").arg(kind);
    return false;
}
// Only the exact lower-case words are accepted. *auth is untouched on error.
bool ParseAuth(const QString& value, SimAuth* auth, QString* error) {
    if (value == "digest") {
        *auth = SimAuth::Digest;
    } else if (value == "basic") {
        *auth = SimAuth::Basic;
    } else {
        return Fail(error, "auth: expected digest or basic: " + value);
    }
    return true;
}

// The text is checked by Discovery::ParseIpText and kept as given. Its four bytes are stored only
// when the caller passes somewhere to put them; the portal parser passes null.
bool ParseIp(const QString& value, QString* ip, Ipv4Bytes* bytes, QString* error) {
    Ipv4Bytes b{};
    if (!Discovery::ParseIpText(value, &b)) return Fail(error, "ip: not an IPv4 address: " + value);
    *ip = value;
    if (bytes) *bytes = b;
    return true;
}

// The whole 16-bit range is accepted, 0 included. The error names the key it came from.
bool ParsePort(const QString& key, const QString& value, uint16_t* port, QString* error) {
    int number = 0;
    if (!ToInt(value, 0, 65535, &number)) return Fail(error, key + ": not a port: " + value);
    *port = uint16_t(number);
    return true;
}

// Both bounds are inclusive. A failure reads, for example, "cameras: not a number from 0 to
// 100000: x".
bool ParseCount(const QString& key, const QString& value, int low, int high, int* out, QString* error) {
    if (ToInt(value, low, high, out)) return true;
    return Fail(error,
                QStringLiteral("%1: not a number from %2 to %3: %4").arg(key).arg(low).arg(high).arg(value));
}

// Only the exact texts "0" and "1" are accepted, so "true" and "01" are refused.
bool ParseFlag(const QString& key, const QString& value, bool* out, QString* error) {
    if (value != "0" && value != "1") return Fail(error, key + ": expected 0 or 1: " + value);
    *out = value == "1";
    return true;
}
} // namespace

// Parses KIND[:N][*COUNT][@PATH], cutting parts off the text in a fixed order: '@' first, so the
// path may itself contain '*' or ':', then '*', then ':'. Trace for "drop*1@/signin": the path is
// "/signin", which leaves "drop*1"; times is 1, which leaves "drop"; the kind is drop, with no
// number. *fault is written only when the whole text is valid.
bool ParseWebFault(const QString& text, SimWebFault* fault, QString* error) {
    SimWebFault f;
    QString rest = text;
    // The first '@' starts the path, and the path must begin with '/'.
    const qsizetype at = rest.indexOf('@');
    if (at >= 0) {
        f.path = rest.mid(at + 1);
        rest.truncate(at);
        if (!f.path.startsWith('/')) return Fail(error, "web fault path must start with /: " + f.path);
    }
    // Without '*', f.times keeps the default from SimWebFault; with it, the count must be between
    // 1 and 1000000.
    const qsizetype star = rest.indexOf('*');
    if (star >= 0) {
        if (!ToInt(rest.mid(star + 1), 1, 1000000, &f.times))
            return Fail(error, QStringLiteral("web fault count: \"%1\" is not a number from 1 to 1000000")
                                   .arg(rest.mid(star + 1)));
        rest.truncate(star);
    }
    const QString kind = rest.section(':', 0, 0);
    const QString arg = rest.section(':', 1);
    struct Kind {
        const char* name;
        SimWebFault::Kind kind;
        // A fallback of -1 marks kinds that refuse a number. For the other kinds the fallback
        // applies when no number is given, and low..high bounds a given number. So "400" yields
        // number 1, "400:0" yields 0, and "slow" yields 2000.
        int fallback; // -1: takes no number
        int low, high;
    };
    static const Kind kinds[] = {
        {"silent", SimWebFault::Silent, -1, 0, 0},
        {"slow", SimWebFault::Slow, 2000, 0, 600000},
        {"400", SimWebFault::Status400, 1, 0, 1},
        {"401", SimWebFault::Status401, -1, 0, 0},
        {"404", SimWebFault::Status404, -1, 0, 0},
        {"409", SimWebFault::Status409, -1, 0, 0},
        {"500", SimWebFault::Status500, -1, 0, 0},
        {"garbage", SimWebFault::Garbage, 512, 0, 10000000},
        {"oversize", SimWebFault::Oversize, 100000, 0, 100000000},
        {"drop", SimWebFault::Drop, -1, 0, 0},
        {"pad", SimWebFault::Pad, 128, 0, 10000000},
        {"accesserror", SimWebFault::AccessError, -1, 0, 0},
    };
    // The table is searched by exact, case-sensitive name. The unknown-kind error below is reached
    // only when no entry matches.
    for (const Kind& k : kinds) {
        if (kind != QLatin1String(k.name)) continue;
        f.kind = k.kind;
        if (k.fallback < 0) {
            if (!arg.isEmpty()) return Fail(error, QStringLiteral("web fault %1 takes no number").arg(kind));
        } else if (arg.isEmpty()) {
            f.number = k.fallback;
        } else if (!ToInt(arg, k.low, k.high, &f.number)) {
            return Fail(error, QStringLiteral("web fault %1: \"%2\" is not a number from %3 to %4")
                                   .arg(kind, arg)
                                   .arg(k.low)
                                   .arg(k.high));
        }
        *fault = f;
        return true;
    }
    return Fail(error, QStringLiteral("unknown web fault \"%1\"").arg(kind));
}

// Builds one recorder from its field text. Keys are applied in order, and a repeated key
// overwrites the earlier value, except web=, which appends one more fault each time, and fault=,
// which sets further fields. Defaults that depend on the final ip and mac are derived after the
// loop.
bool ParseRecorderFields(const QString& fields, int index, SimRecorderConfig* recorder, QString* error) {
    QList<QPair<QString, QString>> pairs;
    if (!SplitPairs(fields, &pairs, error)) return false;
    (void)index;
    SimRecorderConfig r;
    bool macGiven = false;
    bool reportedGiven = false;
    for (const auto& [key, value] : pairs) {
        int number = 0;
        if (key == "ip") {
            // ip= fills both the text and the bytes that the derived defaults below are computed
            // from.
            if (!ParseIp(value, &r.ip, &r.ipBytes, error)) return false;
        } else if (key == "mac") {
            if (!Discovery::ParseMacText(value, &r.mac))
                return Fail(error, "mac: expected aa:bb:cc:dd:ee:ff: " + value);
            macGiven = true;
        } else if (key == "announce") {
            // The announced address is kept only as bytes. Without announce= it becomes the
            // recorder's own address after the loop.
            if (!Discovery::ParseIpText(value, &r.reportedIp))
                return Fail(error, "announce: not an IPv4 address: " + value);
            reportedGiven = true;
        } else if (key == "routed") {
            if (!ParseFlag(key, value, &r.routed, error)) return false;
        } else if (key == "model") {
            r.model = value;
        } else if (key == "name") {
            r.name = value;
        } else if (key == "http") {
            // This is the same check as ParsePort, but with its own message.
            if (!ToInt(value, 0, 65535, &number)) return Fail(error, "http: not a port: " + value);
            r.httpPort = uint16_t(number);
        } else if (key == "user") {
            r.user = value;
        } else if (key == "password") {
            r.password = value;
        } else if (key == "loginid") {
            bool ok = false;
            // Any value QString::toUInt accepts is taken; there is no narrower range.
            r.loginId = value.toUInt(&ok);
            if (!ok) return Fail(error, "loginid: not a number: " + value);
        } else if (key == "reply") {
            // Only these two exact words are accepted; broadcastReplies is true for "broadcast"
            // and false for "unicast".
            if (value != "unicast" && value != "broadcast")
                return Fail(error, "reply: expected unicast or broadcast: " + value);
            r.broadcastReplies = value == "broadcast";
        } else if (key == "fault") {
            if (!ApplyFault(value, &r, error)) return false;
        } else if (key == "auth") {
            if (!ParseAuth(value, &r.auth, error)) return false;
        } else if (key == "web") {
            SimWebFault fault;
            if (!ParseWebFault(value, &fault, error)) return false;
            r.webFaults.push_back(fault);
        } else if (key == "cameras") {
            if (!ParseCount(key, value, 0, 100000, &r.extraCameras, error)) return false;
        } else if (key == "timezones") {
            if (!ParseCount(key, value, 1, 100000, &r.timeZones, error)) return false;
        } else if (key == "timezone") {
            if (!ParseCount(key, value, 0, 100000, &r.timeZone, error)) return false;
        } else if (key == "disk") {
            if (value == "ready") {
                r.disk = SimRecorderConfig::Disk::Ready;
            } else if (value == "none") {
                r.disk = SimRecorderConfig::Disk::None;
            } else if (value.startsWith("plug")) {
                r.disk = SimRecorderConfig::Disk::Plug;
                r.diskPlugMs = 3000;
                if (value != "plug" &&
                    (!value.startsWith("plug:") || !ToInt(value.mid(5), 0, 3600000, &r.diskPlugMs)))
                    return Fail(error, "disk: expected ready, none or plug[:MS]: " + value);
            } else {
                return Fail(error, "disk: expected ready, none or plug[:MS]: " + value);
            }
        } else if (key == "layout") {
            // The layout code is bounded to 0..5.
            if (!ParseCount(key, value, 0, 5, &r.layout, error)) return false;
        } else if (key == "format") {
            if (!ParseCount(key, value, 0, 3600000, &r.formatMs, error)) return false;
        } else if (key == "regzeros") {
            if (!ParseCount(key, value, 0, 1000000, &r.regStatusZeros, error)) return false;
        } else if (key == "literal") {
            if (!ParseFlag(key, value, &r.literalQuery, error)) return false;
        } else if (key == "cloud") {
            if (!ParseFlag(key, value, &r.cloudAccess, error)) return false;
        } else if (key == "registered") {
            if (!ParseFlag(key, value, &r.cloudRegistered, error)) return false;
        } else if (key == "portal") {
            r.portalUrl = value;
        } else if (key == "number") {
            r.portalNumber = value;
        } else if (key == "dfp") {
            r.portalDfp = value;
        } else {
            *error = QStringLiteral("unknown key \"%1\"").arg(key);
            return false;
        }
    }
    // ip is the only required key. It is checked after the loop, so it may appear anywhere among
    // the fields.
    if (r.ip.isEmpty()) return Fail(error, "a recorder needs ip=");
    // The default MAC is three fixed bytes followed by the address's last three octets, so an
    // address ending in .0.2.20 gives a MAC ending in 00:02:14.
    if (!macGiven) r.mac = {0x00, 0x1b, 0x7e, r.ipBytes[1], r.ipBytes[2], r.ipBytes[3]};
    if (!reportedGiven) r.reportedIp = r.ipBytes;
    // The default name uses the last octet in decimal; an address ending in .20 gives "NVR-20".
    if (r.name.isEmpty()) r.name = QStringLiteral("NVR-%1").arg(r.ipBytes[3]);
    // "72" followed by the third and fourth octets, each written as three zero-padded decimal
    // digits: octets 2 and 20 give "72002020".
    if (r.portalNumber.isEmpty())
        r.portalNumber = QStringLiteral("72%1%2")
                             .arg(r.ipBytes[2], 3, 10, QLatin1Char('0'))
                             .arg(r.ipBytes[3], 3, 10, QLatin1Char('0'));
    // The fingerprint is taken from the final r.mac, given or derived, so this step must follow
    // the MAC default. It is the MAC text with its colons removed, in upper case.
    if (r.portalDfp.isEmpty()) r.portalDfp = Discovery::MacText(r.mac).remove(':').toUpper();
    *recorder = r;
    return true;
}

// Builds one camera the same way as a recorder: keys applied in order onto a default
// SimCameraConfig, web= appending, and the hostid default and check done after the loop.
bool ParseCameraFields(const QString& fields, SimCameraConfig* camera, QString* error) {
    QList<QPair<QString, QString>> pairs;
    if (!SplitPairs(fields, &pairs, error)) return false;
    SimCameraConfig c;
    Ipv4Bytes ip{};
    for (const auto& [key, value] : pairs) {
        if (key == "ip") {
            if (!ParseIp(value, &c.ip, &ip, error)) return false;
        } else if (key == "http") {
            if (!ParsePort(key, value, &c.httpPort, error)) return false;
        } else if (key == "hostid") {
            c.hostId = value;
        } else if (key == "brand") {
            c.brand = value;
        } else if (key == "model") {
            c.model = value;
        } else if (key == "user") {
            c.user = value;
        } else if (key == "password") {
            c.password = value;
        } else if (key == "protocoltype") {
            if (!ParseCount(key, value, 0, 1000, &c.protocolType, error)) return false;
        } else if (key == "auth") {
            if (!ParseAuth(value, &c.auth, error)) return false;
        } else if (key == "jpeg") {
            if (value == "single")
                c.jpeg = SimCameraConfig::Jpeg::Single;
            else if (value == "endless")
                c.jpeg = SimCameraConfig::Jpeg::Endless;
            else if (value == "unended")
                c.jpeg = SimCameraConfig::Jpeg::Unended;
            else
                return Fail(error, "jpeg: expected single, endless or unended: " + value);
        } else if (key == "web") {
            SimWebFault fault;
            if (!ParseWebFault(value, &fault, error)) return false;
            c.webFaults.push_back(fault);
        } else if (key == "added") {
            // A channel outside 0..kSimChannels-1 is refused here rather than by the recorders
            // that later hold the camera.
            if (!ParseCount(key, value, 0, kSimChannels - 1, &c.addedChannel, error)) return false;
        } else if (key == "refuse") {
            // Each value sets its own flag, so giving refuse twice, once with add and once with
            // remove, sets both.
            if (value == "add")
                c.refuseAdd = true;
            else if (value == "remove")
                c.refuseRemove = true;
            else
                return Fail(error, "refuse: expected add or remove: " + value);
        } else {
            return Fail(error, QStringLiteral("unknown key \"%1\"").arg(key));
        }
    }
    if (c.ip.isEmpty()) return Fail(error, "a camera needs ip=");
    // The default hostId is the MAC text of four fixed bytes and the address's last two octets.
    // These come from the local ip bytes, which ParseIp filled, since a missing ip has already
    // failed above.
    if (c.hostId.isEmpty()) c.hostId = Discovery::MacText({0x00, 0x1b, 0x7e, 0xc0, ip[2], ip[3]});
    MacBytes mac{};
    // Only protocol type 0 needs hostId to read as a MAC, given or derived. Other types accept any
    // hostId text.
    if (c.protocolType == 0 && !Discovery::ParseMacText(c.hostId, &mac))
        return Fail(error, "hostid: a camera of protocol type 0 needs a MAC text: " + c.hostId);
    *camera = c;
    return true;
}

// The portal has no required key, so empty field text yields a default SimPortalConfig.
bool ParsePortalFields(const QString& fields, SimPortalConfig* portal, QString* error) {
    QList<QPair<QString, QString>> pairs;
    if (!SplitPairs(fields, &pairs, error)) return false;
    SimPortalConfig p;
    for (const auto& [key, value] : pairs) {
        if (key == "ip") {
            if (!ParseIp(value, &p.ip, nullptr, error)) return false;
        } else if (key == "https") {
            if (!ParsePort(key, value, &p.port, error)) return false;
        } else if (key == "account") {
            // The split is at the first colon, so the password may contain colons. A missing
            // colon, or one at the start that leaves an empty e-mail part, is refused. An empty
            // password is accepted.
            const qsizetype colon = value.indexOf(':');
            if (colon <= 0) return Fail(error, "account: expected e-mail:password: " + value);
            p.accounts.push_back({value.left(colon), value.mid(colon + 1)});
        } else if (key == "web") {
            SimWebFault fault;
            if (!ParseWebFault(value, &fault, error)) return false;
            p.webFaults.push_back(fault);
        } else if (key == "refusals") {
            // The refusal status must be an HTTP status from 200 to 599.
            if (!ParseCount(key, value, 200, 599, &p.refusalStatus, error)) return false;
        } else {
            return Fail(error, QStringLiteral("unknown key \"%1\"").arg(key));
        }
    }
    *portal = p;
    return true;
}

// Appends each device line of the file to config in file order. The file may be read on top of
// devices already given, since nothing in config is cleared.
bool ReadSimConfigFile(const QString& path, SimConfig* config, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Every line read is counted, blank and comment lines included, so messages carry the file's
    // own line numbers.
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        // Lines are trimmed first, so indented lines and indented '#' comments work. A '#' later
        // in a line belongs to the fields.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // The kind is the text before the first space and the fields are everything after it,
        // trimmed. A tab does not separate them, so a tab after the kind makes the whole line an
        // unknown kind.
        const QString kind = line.section(' ', 0, 0);
        const QString rest = line.section(' ', 1).trimmed();
        QString why;
        bool ok = true;
        if (kind == "recorder") {
            SimRecorderConfig r;
            // The index passed is the number of recorders parsed so far, from arguments and
            // earlier lines alike.
            ok = ParseRecorderFields(rest, int(config->recorders.size()), &r, &why);
            if (ok) config->recorders.push_back(r);
        } else if (kind == "camera") {
            SimCameraConfig c;
            ok = ParseCameraFields(rest, &c, &why);
            if (ok) config->cameras.push_back(c);
        } else if (kind == "portal") {
            SimPortalConfig p;
            ok = ParsePortalFields(rest, &p, &why);
            if (ok) config->portals.push_back(p);
        } else {
            *error = QStringLiteral("%1:%2: unknown device kind \"%3\"").arg(path).arg(lineNumber).arg(kind);
            return false;
        }
        // The parser's message is prefixed with path and line. Devices from earlier lines remain
        // appended to config after a failure.
        if (!ok) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(why);
            return false;
        }
    }
    return true;
}

// Arguments are processed left to right, so devices appear in config in the order their
// --recorder, --camera, --portal and --config arguments were given.
bool ParseSimArguments(const QStringList& arguments, SimConfig* config, QString* error) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Consumes the following argument by advancing i, so the loop does not see it again. A
        // missing value is an error naming the option.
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
            // The option and its full value are put in front of the parser's message, so the
            // failing argument can be found among many.
            if (!ParseRecorderFields(v, int(config->recorders.size()), &r, &why))
                return Fail(error, "--recorder " + v + ": " + why);
            config->recorders.push_back(r);
        } else if (a == "--camera") {
            if (!value(&v)) return false;
            SimCameraConfig c;
            QString why;
            if (!ParseCameraFields(v, &c, &why)) return Fail(error, "--camera " + v + ": " + why);
            config->cameras.push_back(c);
        } else if (a == "--portal") {
            if (!value(&v)) return false;
            SimPortalConfig p;
            QString why;
            if (!ParsePortalFields(v, &p, &why)) return Fail(error, "--portal " + v + ": " + why);
            config->portals.push_back(p);
        } else if (a == "--state") {
            // A repeated --state keeps the last path.
            if (!value(&config->stateFile)) return false;
        } else if (a == "--config") {
            // --config may be repeated, and files add to what is already there. ReadSimConfigFile
            // writes its own path:line message, which is passed through unchanged.
            if (!value(&v) || !ReadSimConfigFile(v, config, error)) return false;
        } else if (a == "--quiet") {
            config->quiet = true;
        } else {
            *error = QStringLiteral("unknown argument \"%1\" (see --help)").arg(a);
            return false;
        }
    }
    // These checks run after every argument and file, so devices from files count toward the
    // minimum of one device.
    if (config->recorders.empty() && config->cameras.empty() && config->portals.empty())
        return Fail(error,
                    "nothing to play: give at least one --recorder, --camera or --portal (see --help)");
    // At most one portal is allowed, counted across arguments and files together.
    if (config->portals.size() > 1) return Fail(error, "one --portal at most");
    return true;
}

// The help text states keys and defaults that the parsers above enforce: the web-fault defaults
// match the ParseWebFault table, and the recorder defaults match ParseRecorderFields, such as
// plug's 3000 ms and the NVR-<last octet> name. A key added to a parser needs a line here too.
QString SimUsage() {
    return QStringLiteral(R"(Usage: vqr-sim [--recorder FIELDS]... [--camera FIELDS]... [--portal FIELDS]
               [--config FILE]... [--state FILE] [--quiet]

Plays VQR-7410 recorders, IP cameras and the orbnest cloud portal for the setup
wizard's tests and demo. Every device answers from its own address, which must
be an address of the machine: run vqr-sim on the device side of the private
test network (scripts/netns), where the recorders have 192.0.2.20-29 and
198.51.100.20-29, the cameras 192.0.2.40-59 and the portal 192.0.2.80.

A recorder answers the search broadcast and the Login and ChangePassword
commands on UDP port 62976, and serves its configuration interface (the
/config/... paths) on the HTTP port it announces; on port 80 it serves
/config/orbnestdiscovery, over TLS on port 443 /config/orbnestreginfo.
A camera serves /userlist.cgi, /system.cgi and /image/jpeg.cgi (a moving test
picture, real JPEG frames) on its port. The portal serves /signin,
/account/?signin and /account/?add over TLS on port 443. TLS certificates are
made at start, signed by a throw-away test CA whose certificate vqr-sim names
on the line "vqr-sim: test CA certificate: PATH" (hand it to the client; it is
deleted when vqr-sim ends).

A recorder has 16 camera channels. /config/addavdev?avdevid=N puts a camera on
channel N (0..15): a camera already on another channel moves there, and what was
on channel N before is replaced. /config/delavdev?avdevid=N empties channel N.
/config/orbnestdiscovery lists the added cameras first, in channel order, then
the others; the eighth field of a line is the camera's channel, or -1.

The devices keep what the wizard changes for as long as vqr-sim runs: passwords,
time zone, recording, the drive and its format, the cameras a recorder has
added, cloud accounts, bindings and registration. --state FILE writes all of it
as JSON after every change. Every request is logged unless --quiet. vqr-sim
prints "vqr-sim: ready" once it listens; SIGINT or SIGTERM end it.

  --recorder FIELDS  one recorder, as key=value pairs split by commas
  --camera FIELDS    one camera
  --portal FIELDS    the cloud portal ("" for the defaults)
  --config FILE      devices from a file, one "recorder FIELDS", "camera FIELDS" or
                     "portal FIELDS" per line, # comments
  --state FILE       write the devices' state to FILE (JSON) after every change
  --quiet            print only the CA and ready lines and errors
  --help             this text

Recorder keys (ip is required):
  ip=192.0.2.20          the recorder's address (also the replies' source)
  mac=00:1b:7e:00:02:14  default 00:1b:7e and the address's last three octets
  name="Front desk"      device name, default NVR-<last octet>
  model=VQR-7410         model text
  http=80                the HTTP port it announces (0: none)
  user=admin             its administrator
  password=              the administrator password; empty is the factory state
  loginid=1              identifier of an accepted Login (the wizard expects 1)
  reply=unicast          datagram replies to the sender, or broadcast
  announce=IP            the address it reports in search replies and answers
                         commands for (default its ip): 0.0.0.0, a link-local
                         169.254.x.x, or another device's address
  routed=0               1: behind a router, it hears no broadcast (search or
                         command), only datagrams sent to its own address
  auth=digest            web authentication: digest (strict devices) or basic
  timezone=19            the current time zone, 1-based (0: none)
  timezones=N            a list of N made-up time zones instead of the usual 154
                         (their place names in German when asked for language 2)
  disk=ready             drive 0: ready, none, or plug[:MS] (appears MS ms after
                         the first storage question, default 3000)
  layout=0               the drive's layout code, 0..5
  format=3000            how long a format takes, ms; its progress rises evenly
                         to 100 % (a format without a drive answers result=nodisk)
  cameras=N              N made-up cameras listed after the real ones
  cloud=1                the recorder offers the cloud service (0: it does not)
  registered=0           already registered with the portal
  portal=https://192.0.2.80/   the portal address it hands out
  number=, dfp=          its portal number and device fingerprint
  regzeros=N             the first N registration-status requests answer "0"
  literal=1              query values are taken as sent, %XX not undone
  fault=KIND[:N]         a datagram fault, repeatable:
      silent             never answers
      mute               answers the search, never a command
      slow:MS            answers MS ms late (default 1000)
      late:MS            answers MS ms after the wizard gave up: 6000 + MS for a
                         search, 3000 + MS for a command (default 800)
      short:N            replies cut to N bytes (default 100)
      long:N             replies padded to N bytes (default 1500)
      garbage:N          replies are N random bytes (default 334)
      burst:N            answers each search N times (default 10)
      yesno              answers commands with the bare "yesno" refusal
      refusechange       takes logins, refuses every ChangePassword
  web=KIND[:N][*COUNT][@PATH]  a web fault, on every request or on those whose
                         target (path and query as sent) starts with PATH, for
                         example web=500@/config/storageformat? ; with *COUNT
                         on the first COUNT of them only (web=drop*1@/signin);
                         repeatable; for cameras and the portal too:
      silent             takes the request and never answers
      slow:MS            answers MS ms late (default 2000)
      400, 401, 404,     answers with that status (400:0: a 400 whose text
      409, 500           is not "400 Bad Request")
      garbage:N          N random bytes instead of the reply (default 512)
      oversize:N         the reply followed by filler lines up to N bytes
                         (default 100000)
      drop               announces the whole reply, sends half, closes
      pad:N              N filler bytes before the reply (default 128)
      accesserror        "Access Error" instead of the reply

Camera keys (ip is required):
  ip=192.0.2.40  http=80  user=admin  password= (empty: factory state)
  hostid=00:1b:7e:c0:02:28   default from the address
  brand=Vexaro  model=VQC-9924
  protocoltype=1         0: the password is checked and set by datagram
                         (Login, ChangePassword to the hostid as MAC)
  auth=digest            or basic
  jpeg=single            one frame per /image/jpeg.cgi, or endless: a
                         multipart stream of frames every 100 ms, or unended:
                         one picture whose data never ends (64 KB every 100 ms,
                         no end marker)
  web=...                as for recorders
  added=N                the recorders hold this camera on channel N (0..15)
                         from the start, with its password
  refuse=add             the recorders answer 500 to adding this camera;
  refuse=remove          to removing the channel that holds it (repeatable)

Portal keys:
  ip=192.0.2.80  https=443
  account=EMAIL:PASSWORD an account that exists from the start; repeatable
  refusals=200           the HTTP status of a refusal (400, 403, ...), its body
                         the same "result=CODE"
  web=...                as for recorders

Example: a recorder with two cameras and the portal, inside the test network:
  scripts/netns bash -c '$VQR_NETNS_DEVICE build/sim/vqr-sim \
      --recorder ip=192.0.2.20,name=Lobby,http=8080,disk=plug:5000 \
      --camera ip=192.0.2.40 --camera ip=192.0.2.41,password=cam123 \
      --portal ip=192.0.2.80,account=demo@example.com:demo123 \
      --state /tmp/vqr-state.json & ...'
scripts/demo does this and starts the wizard against it.
)");
}
