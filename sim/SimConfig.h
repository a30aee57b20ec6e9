#pragma once
// What vqr-sim plays, from its command line and config files.
//
// A device is described by key=value pairs split by commas; a value may be put in
// double quotes to hold commas ("name=\"Hall, east\""). A config file holds one device
// per line, "recorder <pairs>"; "#" starts a comment line.

#include "DiscoveryProtocol.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct SimRecorderConfig {
    QString ip; // dotted text; must be an address of the machine vqr-sim runs on
    Ipv4Bytes ipBytes{};
    MacBytes mac{};
    QString model = QStringLiteral("VQR-7410");
    QString name;
    uint16_t httpPort = 80;
    QString user = QStringLiteral("admin");
    QString password; // empty: the factory default
    uint32_t loginId = 0;

    bool broadcastReplies = false; // answer to 255.255.255.255 instead of the sender
    // Faults.
    bool silent = false;
    int slowMs = 0;        // every reply this much later
    int lateMs = -1;       // >= 0: every reply this much after the wizard's time-out
    int shortBytes = -1;   // >= 0: replies cut to this length
    int longBytes = -1;    // >= 0: replies padded to this length
    int garbageBytes = -1; // >= 0: replies replaced by this many random bytes
    int burst = 1;         // replies to each search
    bool yesno = false;    // commands answered with the bare "yesno" refusal
};

struct SimConfig {
    std::vector<SimRecorderConfig> recorders;
    bool quiet = false;
};

// Parses the program's arguments (without the program name). False with a message for
// the user when something is wrong; --help is the caller's.
bool ParseSimArguments(const QStringList& arguments, SimConfig* config, QString* error);
// One recorder's key=value pairs; `index` picks defaults that differ per recorder.
bool ParseRecorderSpec(const QString& spec, int index, SimRecorderConfig* recorder, QString* error);
// Reads a config file into config.
bool ReadSimConfigFile(const QString& path, SimConfig* config, QString* error);

// The text of --help.
QString SimUsage();
