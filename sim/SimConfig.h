#pragma once
// What vqr-sim plays, from its command line and config files.
//
// A device is described by key=value pairs split by commas; a value may be put in
// double quotes to hold commas ("name=\"Hall, east\""). A config file holds one device
// per line, "recorder <pairs>", "camera <pairs>" or "portal <pairs>"; "#" starts a
// comment line.

#include "DiscoveryProtocol.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// A fault of a device's web side, "web=KIND[:N][*COUNT][@PATH]": on every request, or on
// those whose request target (path and query, as sent) starts with PATH; with a count,
// on the first COUNT of them only.
struct SimWebFault {
    enum Kind {
        Silent,      // takes the request and never answers
        Slow,        // answers N ms late
        Status400,   // answers 400 with the text "400 Bad Request" (400:0: another text)
        Status401,   // refuses with 401 (and a fresh challenge)
        Status404,   // answers 404 Not Found
        Status409,   // answers 409 Conflict
        Status500,   // answers 500 Internal Server Error
        Garbage,     // N random bytes instead of the reply
        Oversize,    // the reply followed by filler lines up to N bytes
        Drop,        // announces the whole reply, sends half of it and closes the connection
        Pad,         // N filler bytes before the reply
        AccessError, // "Access Error" instead of the reply
    };
    Kind kind = Silent;
    int number = 0;
    int times = 0; // > 0: only the first this many requests it applies to
    QString path;  // empty: every request

    bool Applies(const QString& target) const { return path.isEmpty() || target.startsWith(path); }
};

enum class SimAuth { Digest, Basic };

struct SimRecorderConfig {
    QString ip; // dotted text; must be an address of the machine vqr-sim runs on
    Ipv4Bytes ipBytes{};
    MacBytes mac{};
    QString model = QStringLiteral("VQR-7410");
    QString name;
    uint16_t httpPort = 80;
    QString user = QStringLiteral("admin");
    QString password;     // empty: the factory default
    uint32_t loginId = 1; // the administrator's identifier in an accepted Login

    bool broadcastReplies = false; // answer to 255.255.255.255 instead of the sender
    // The address it reports in its search replies and knows itself by in commands: its
    // own unless set (0.0.0.0, a link-local address, another device's address).
    Ipv4Bytes reportedIp{};
    // Behind a router: hears no broadcast, only datagrams sent to its own address.
    bool routed = false;
    // Faults.
    bool silent = false;
    int slowMs = 0;        // every reply this much later
    int lateMs = -1;       // >= 0: every reply this much after the wizard's time-out
    int shortBytes = -1;   // >= 0: replies cut to this length
    int longBytes = -1;    // >= 0: replies padded to this length
    int garbageBytes = -1; // >= 0: replies replaced by this many random bytes
    int burst = 1;         // replies to each search
    bool yesno = false;    // commands answered with the bare "yesno" refusal
    bool mute = false;     // answers the search, never a command
    bool refuseChange = false; // logins are answered, every ChangePassword is refused

    // Web side.
    SimAuth auth = SimAuth::Digest;
    std::vector<SimWebFault> webFaults;
    int extraCameras = 0; // made-up cameras listed after the real ones
    int timeZones = 0;    // > 0: a list of this many made-up time zones instead of the usual one
    int timeZone = 19;    // the current setting, 1-based
    enum class Disk { Ready, None, Plug } disk = Disk::Ready;
    int diskPlugMs = 0;     // Disk::Plug: the drive appears this long after the first question about it
    int layout = 0;         // the drive's layout code (0..5), the sixth item of its partition info
    int formatMs = 3000;    // how long a format takes
    int regStatusZeros = 0; // this many registration-status requests are answered "0"
    // Takes query values as they come, without undoing %XX: a camera added as
    // "00%3A1b%3A..." is not the camera "00:1b:..." it lists.
    bool literalQuery = false;
    bool cloudAccess = true;
    bool cloudRegistered = false;
    QString portalUrl = QStringLiteral("https://192.0.2.80/");
    QString portalNumber; // default 72 and the address's last two octets
    QString portalDfp;    // default from the MAC
};

// A recorder's camera channels: /config/addavdev and /config/delavdev name one by its
// avdevid, 0..15.
constexpr int kSimChannels = 16;

struct SimCameraConfig {
    QString ip;
    uint16_t httpPort = 80;
    QString hostId; // default a MAC text from the address; a MAC text for protocol type 0
    QString brand = QStringLiteral("Vexaro");
    QString model = QStringLiteral("VQC-9924");
    QString user = QStringLiteral("admin");
    QString password;     // empty: the factory state
    int protocolType = 1; // 0: the password is checked and set over the datagram protocol
    SimAuth auth = SimAuth::Digest;
    // /image/jpeg.cgi: one frame a request, frames streamed until the client goes, or
    // one picture that never ends (its scan data goes on without an end marker).
    enum class Jpeg { Single, Endless, Unended } jpeg = Jpeg::Single;
    std::vector<SimWebFault> webFaults;
    int addedChannel = -1;     // >= 0: the recorders hold this camera on that channel from the start
    bool refuseAdd = false;    // the recorders refuse to add this camera (500)
    bool refuseRemove = false; // the recorders refuse to remove this camera (500)
};

struct SimAccountConfig {
    QString email;
    QString password;
};

struct SimPortalConfig {
    QString ip = QStringLiteral("192.0.2.80");
    uint16_t port = 443;
    std::vector<SimAccountConfig> accounts; // accounts that exist from the start
    std::vector<SimWebFault> webFaults;
    // The HTTP status of a refusal (a body with an error code): 200 as the portal has
    // always answered, or an error status such as 400 or 403 with the same body.
    int refusalStatus = 200;
};

struct SimConfig {
    std::vector<SimRecorderConfig> recorders;
    std::vector<SimCameraConfig> cameras;
    std::vector<SimPortalConfig> portals; // at most one
    QString stateFile;                    // written after every change when not empty
    bool quiet = false;
};

// Parses the program's arguments (without the program name). False with a message for
// the user when something is wrong; --help is the caller's.
bool ParseSimArguments(const QStringList& arguments, SimConfig* config, QString* error);
// One recorder's key=value pairs; `index` picks defaults that differ per recorder.
bool ParseRecorderFields(const QString& fields, int index, SimRecorderConfig* recorder, QString* error);
bool ParseCameraFields(const QString& fields, SimCameraConfig* camera, QString* error);
bool ParsePortalFields(const QString& fields, SimPortalConfig* portal, QString* error);
// "KIND[:N][*COUNT][@PATH]"
bool ParseWebFault(const QString& text, SimWebFault* fault, QString* error);
// Reads a config file into config.
bool ReadSimConfigFile(const QString& path, SimConfig* config, QString* error);

// The text of --help.
QString SimUsage();
