#pragma once
// The configuration interface of one simulated recorder: the /config/... paths with
// their key=value replies, over the state the recorder keeps in the SimWorld.
//
// On its announced port the recorder serves every path; on port 80 (when that is not
// the announced port) only /config/orbnestdiscovery, and over TLS on 443 only
// /config/orbnestreginfo, so that a request sent to the wrong port is noticed.

#include "SimWorld.h"
#include "WebExchange.h"

#include <QStringList>

class RecorderWeb {
public:
    static constexpr uint16_t kDiscoveryPort = 80;
    static constexpr uint16_t kSecurePort = 443;

    RecorderWeb(SimWorld& world, size_t index) : m_world(world), m_index(index) {}

    WebReply Handle(const WebRequest& request);

    // The recorder's time-zone list: the usual 154 zones (place names in German for
    // language 2), or `count` made-up entries.
    static QStringList TimeZones(int count, int language = 4);
    // The camera lines of /config/orbnestdiscovery for this state of the world: the
    // added cameras in channel order, then the others; field 7 is the channel or -1.
    static QByteArray DiscoveryReply(const SimWorld& world, const SimRecorderState& recorder);
    // The channel that holds the camera, or -1.
    static int ChannelOf(const SimRecorderState& recorder, const QString& hostId);

private:
    WebReply Route(const WebRequest& request, SimRecorderState& r);
    WebReply StorageInfo(const WebRequest& request, SimRecorderState& r);

    SimWorld& m_world;
    size_t m_index;
};
