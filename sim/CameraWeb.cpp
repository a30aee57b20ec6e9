/*
 * Answers one simulated camera's HTTP requests against the shared SimWorld, locking the world only
 * around each short read or write of this camera's entry and calling Changed after every write.
 * The user list and password endpoints are plain request and reply. The JPEG endpoint reads the
 * camera's mode once, then either returns one frame, or returns a stream callback that the server
 * calls again and again until it returns false. Pictures are built and streams are paced with no
 * world lock held, so a slow client never blocks the world.
 */
#include "CameraWeb.h"

namespace {
constexpr char kBoundary[] = "vqrsimframe";
}

// Takes its own lock because it runs from the stream callback, after Handle has returned and
// released its locks.
void CameraWeb::CountFrame() {
    auto lock = m_world.Lock();
    ++m_world.cameras[m_index].frames;
    m_world.Changed();
}

WebReply CameraWeb::Handle(const WebRequest& q) {
    if (q.path == "/userlist.cgi") {
        auto lock = m_world.Lock();
        return WebReply::Text("user1=" + Text::ToAnsi(m_world.cameras[m_index].config.user) + "\r\n");
    }
    if (q.path == "/system.cgi") {
        // AdminID must be exactly "admin"; AdminPassword must be present, though an empty value
        // passes.
        if (q.Param("AdminID") != "admin" || !q.Has("AdminPassword"))
            return WebReply::Text("400 Bad Request", 400);
        const QByteArray password = q.Param("AdminPassword");
        {
            auto lock = m_world.Lock();
            m_world.cameras[m_index].password = password;
            m_world.Changed();
        }
        return WebReply::Text("AdminID=admin\r\nAdminPassword=" + password +
                              "\r\nConfigReboot=" + q.Param("ConfigReboot") + "\r\n");
    }
    if (q.path == "/image/jpeg.cgi") {
        SimCameraConfig::Jpeg mode = SimCameraConfig::Jpeg::Single;
        {
            auto lock = m_world.Lock();
            // The mode is copied out and the lock is released, so building the picture below runs
            // unlocked.
            mode = m_world.cameras[m_index].config.jpeg;
        }
        if (mode == SimCameraConfig::Jpeg::Single) {
            int n = 0;
            {
                auto lock = m_world.Lock();
                // Post-increment: the first request gets frame 0 and leaves the counter at 1.
                n = m_world.cameras[m_index].frames++;
                m_world.Changed();
            }
            WebReply r;
            r.contentType = "image/jpeg";
            r.body = m_picture.Frame(n);
            return r;
        }
        if (mode == SimCameraConfig::Jpeg::Unended) {
            // A picture's header and the start of its scan, then scan data for as long as
            // the client reads: no end marker ever comes.
            WebReply r;
            r.contentType = "image/jpeg";
            // The flag is shared with the callback, so the header part is written on the first
            // call only.
            auto sent = std::make_shared<bool>(false);
            r.stream = [this, sent](const std::function<bool(const QByteArray&)>& write) {
                if (!*sent) {
                    *sent = true;
                    QByteArray start = m_picture.Frame(0);
                    // Drops the last two bytes of the frame so the picture never closes.
                    start.chop(2); // the end marker
                    return write(start);
                }
                static const QByteArray scan(64 * 1024, '\x55');
                // When Wait returns false or the write fails, the stream ends.
                return m_hub.Wait(kStreamIntervalMs) && write(scan);
            };
            return r;
        }
        WebReply r;
        r.contentType = QByteArray("multipart/x-mixed-replace; boundary=") + kBoundary;
        auto frame = std::make_shared<int>(0);
        r.stream = [this, frame](const std::function<bool(const QByteArray&)>& write) {
            // The first part goes out at once; each later part first waits one interval, and a
            // false Wait ends the stream.
            if (*frame > 0 && !m_hub.Wait(kStreamIntervalMs)) return false;
            const QByteArray& jpeg = m_picture.Frame((*frame)++);
            const QByteArray part =
                QByteArray("--") + kBoundary +
                "\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(jpeg.size()) +
                "\r\n\r\n" + jpeg + "\r\n";
            if (!write(part)) return false;
            // A frame is counted only after its part was written in full.
            CountFrame();
            return true;
        };
        return r;
    }
    return WebReply::Text("404 Not Found", 404);
}
