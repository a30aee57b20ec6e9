#pragma once
// The web side of vqr-sim: for each recorder a server on its announced HTTP port, one on
// port 80 and a TLS one on 443; for each camera one on its port; for the portal a TLS
// one on 443; the throw-away TLS material and the cameras' test pictures.

#include "CameraWeb.h"
#include "PortalWeb.h"
#include "RecorderWeb.h"
#include "SimWebServer.h"
#include "SimWorld.h"
#include "TestPicture.h"
#include "TlsMaterial.h"

#include <QString>

#include <memory>
#include <vector>

class WebSide {
public:
    WebSide(SimWorld& world, bool quiet);
    ~WebSide();
    WebSide(const WebSide&) = delete;
    WebSide& operator=(const WebSide&) = delete;

    // Makes the TLS material and starts every server. False with a message when one
    // cannot start; those started are stopped again.
    bool Start(QString* error);
    // Ends waits and streams, stops and joins every server.
    void Stop();

    // The test CA's certificate; empty when no TLS server runs.
    QString CaFile() const { return m_tlsUsed ? m_tls.CaFile() : QString(); }
    int ServerCount() const { return int(m_servers.size()); }

private:
    bool Add(SimWebServer::Options options, QString* error);
    static SimWebServer::Options DeviceOptions(const QString& kind, const QString& ip,
                                               const std::vector<SimWebFault>& faults, SimAuth auth,
                                               const QString& model);

    SimWorld& m_world;
    SimWebHub m_hub;
    TlsMaterial m_tls;
    bool m_tlsUsed = false;
    std::vector<std::unique_ptr<TestPicture>> m_pictures;
    std::vector<std::unique_ptr<RecorderWeb>> m_recorders;
    std::vector<std::unique_ptr<CameraWeb>> m_cameras;
    std::unique_ptr<PortalWeb> m_portal;
    std::vector<std::unique_ptr<SimWebServer>> m_servers;
};
