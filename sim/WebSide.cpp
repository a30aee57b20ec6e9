/*
 * Starts every web server of the simulation from the world's configuration. Start makes the TLS
 * material when any recorder or portal exists, then for each recorder, camera and the portal
 * builds the handler object and the server options and starts one or more servers through Add.
 * Credentials are looked up in the world under its lock at each request, so a changed password
 * applies to the next request. All servers share one hub, which Stop ends before the servers.
 */
#include "WebSide.h"

#include "Text.h"

WebSide::WebSide(SimWorld& world, bool quiet) : m_world(world), m_hub(quiet) {}

WebSide::~WebSide() {
    Stop();
}

SimWebServer::Options WebSide::DeviceOptions(const QString& kind, const QString& ip,
                                             const std::vector<SimWebFault>& faults, SimAuth auth,
                                             const QString& model) {
    SimWebServer::Options o;
    o.name = kind + ' ' + ip;
    o.ip = ip;
    o.faults = faults;
    o.auth = auth;
    // The realm is the device's model in the 8-bit code page, the same form as the user and
    // password it is checked with.
    o.realm = Text::ToAnsi(model);
    return o;
}

bool WebSide::Add(SimWebServer::Options options, QString* error) {
    auto server = std::make_unique<SimWebServer>(std::move(options), m_hub);
    // Only started servers are kept, so Stop never sees one that failed to start.
    if (!server->Start(error)) return false;
    m_servers.push_back(std::move(server));
    return true;
}

bool WebSide::Start(QString* error) {
    // Only recorders and portals run TLS; with neither, no certificates are made and CaFile stays
    // empty.
    QStringList tlsAddresses;
    for (const SimRecorderState& r : m_world.recorders)
        tlsAddresses.append(r.config.ip);
    for (const SimPortalState& p : m_world.portals)
        tlsAddresses.append(p.config.ip);
    if (!tlsAddresses.isEmpty()) {
        if (!m_tls.Make(tlsAddresses, error)) return false;
        m_tlsUsed = true;
        // caFile is world state written to the state file, so it is set under the lock.
        auto lock = m_world.Lock();
        m_world.caFile = m_tls.CaFile();
    }

    bool ok = true;
    for (size_t i = 0; ok && i < m_world.recorders.size(); ++i) {
        const SimRecorderConfig cfg = m_world.recorders[i].config;
        auto* web = m_recorders.emplace_back(std::make_unique<RecorderWeb>(m_world, i)).get();
        SimWorld* world = &m_world;
        SimWebServer::Options o = DeviceOptions("recorder", cfg.ip, cfg.webFaults, cfg.auth, cfg.model);
        // Captures the index, not a reference, and looks the recorder up under the lock on each
        // call.
        o.credentials = [world, i] {
            auto lock = world->Lock();
            const SimRecorderState& r = world->recorders[i];
            return std::make_pair(Text::ToAnsi(r.config.user), r.password);
        };
        o.handler = [web](const WebRequest& q) { return web->Handle(q); };
        QList<uint16_t> ports;
        if (cfg.httpPort != 0) ports.append(cfg.httpPort);
        // httpPort 0 announces no port, leaving only the discovery port; a port equal to the
        // discovery port is not started twice.
        if (!ports.contains(RecorderWeb::kDiscoveryPort)) ports.append(RecorderWeb::kDiscoveryPort);
        for (const uint16_t port : ports) {
            o.port = port;
            o.tls = false;
            ok = ok && Add(o, error);
        }
        // The TLS server is added after the plain ones, with the same handler and credentials.
        o.port = RecorderWeb::kSecurePort;
        o.tls = true;
        o.certFile = m_tls.CertFile();
        o.keyFile = m_tls.KeyFile();
        ok = ok && Add(o, error);
    }
    for (size_t i = 0; ok && i < m_world.cameras.size(); ++i) {
        const SimCameraConfig cfg = m_world.cameras[i].config;
        // Hue steps of 67 degrees: camera 0 gets 0, camera 1 gets 67, camera 6 gets 42 (402 mod
        // 360), so neighbouring cameras differ in colour.
        const QColor tint = QColor::fromHsv(int(i * 67 % 360), 160, 200);
        auto* picture = m_pictures.emplace_back(std::make_unique<TestPicture>(tint)).get();
        if (!picture->Valid()) {
            *error = QStringLiteral("cannot make JPEG frames (is Qt's JPEG image plugin installed?)");
            ok = false;
            break;
        }
        auto* web = m_cameras.emplace_back(std::make_unique<CameraWeb>(m_world, i, *picture, m_hub)).get();
        SimWorld* world = &m_world;
        SimWebServer::Options o = DeviceOptions("camera", cfg.ip, cfg.webFaults, cfg.auth, cfg.model);
        o.port = cfg.httpPort;
        o.credentials = [world, i] {
            auto lock = world->Lock();
            const SimCameraState& c = world->cameras[i];
            return std::make_pair(Text::ToAnsi(c.config.user), c.password);
        };
        o.handler = [web](const WebRequest& q) { return web->Handle(q); };
        // Plain assignment is enough, as the loop runs only while ok.
        ok = Add(o, error);
    }
    if (ok && !m_world.portals.empty()) {
        const SimPortalConfig cfg = m_world.portals.front().config;
        m_portal = std::make_unique<PortalWeb>(m_world);
        PortalWeb* web = m_portal.get();
        SimWebServer::Options o;
        o.name = "portal " + cfg.ip;
        o.ip = cfg.ip;
        o.port = cfg.port;
        o.tls = true;
        o.certFile = m_tls.CertFile();
        o.keyFile = m_tls.KeyFile();
        o.faults = cfg.webFaults;
        o.handler = [web](const WebRequest& q) { return web->Handle(q); };
        ok = Add(o, error);
    }
    // Stopping here also stops the servers of devices started before the failing one.
    if (!ok) Stop();
    {
        auto lock = m_world.Lock();
        // Written on failure too.
        m_world.Changed(); // the state file exists from the start
    }
    return ok;
}

void WebSide::Stop() {
    // The hub goes first, ending waits and streams, and only then are the servers stopped.
    m_hub.Stop();
    for (auto& server : m_servers)
        server->Stop();
    // Also run by the destructor; after clearing, a second call has no servers left to stop.
    m_servers.clear();
}
