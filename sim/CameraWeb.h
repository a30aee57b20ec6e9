#pragma once
// The web side of one simulated IP camera: /userlist.cgi answers 200 to its
// administrator, /system.cgi sets the administrator password and echoes the new
// settings, /image/jpeg.cgi sends one JPEG of the moving test picture per request, or an
// endless multipart stream of them.

#include "SimWebServer.h"
#include "SimWorld.h"
#include "TestPicture.h"
#include "WebExchange.h"

class CameraWeb {
public:
    static constexpr int kStreamIntervalMs = 100;
    CameraWeb(SimWorld& world, size_t index, const TestPicture& picture, SimWebHub& hub)
        : m_world(world), m_index(index), m_picture(picture), m_hub(hub) {}

    WebReply Handle(const WebRequest& request);

private:
    void CountFrame();

    SimWorld& m_world;
    size_t m_index;
    const TestPicture& m_picture;
    SimWebHub& m_hub;
};
