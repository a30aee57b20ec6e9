/*
 * Runs a Job thread that polls the camera's JPEG address, feeds the received bytes to
 * PreviewFrames and hands each decoded picture to the interface thread through a receiver object
 * that lives on the owner's thread. m_waiting and m_bPosted, guarded by m_lock, keep at most one
 * delivery queued at a time, and Stop clears any picture still waiting.
 */
#include "CameraPreviewStream.h"

#include "CameraChoice.h"
#include "HttpGet.h"
#include "PreviewFrames.h"

#include <QMetaObject>

#include <vector>

CameraPreviewStream::CameraPreviewStream(QObject* owner, std::function<void(const QImage&)> show)
    : m_show(std::move(show)), m_receiver(std::make_unique<QObject>()) {
    // Without an owner the receiver stays on the constructing thread, and show then runs there.
    if (owner) m_receiver->moveToThread(owner->thread());
}

CameraPreviewStream::~CameraPreviewStream() {
    Stop();
}

void CameraPreviewStream::Start(const Camera& camera, const QSize& fit) {
    Stop();
    m_job.Start([this, camera, fit](Job& job) { Run(job, camera, fit); }, kStopWaitMs);
}

bool CameraPreviewStream::Stop(int ms) {
    const bool inTime = m_job.Stop(ms);
    std::lock_guard lock(m_lock);
    m_waiting = QImage();
    return inTime;
}

void CameraPreviewStream::HandOver(QImage picture) {
    {
        std::lock_guard lock(m_lock);
        m_waiting = std::move(picture);
        // Only the first picture since the last delivery posts; later ones just replace m_waiting.
        if (m_bPosted) return; // the queued hand-over will take this newer one
        m_bPosted = true;
    }
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [this] {
            QImage picture;
            {
                std::lock_guard lock(m_lock);
                picture = std::exchange(m_waiting, QImage());
                // Clearing the flag under the lock lets the next HandOver post again.
                m_bPosted = false;
            }
            if (!picture.isNull()) m_show(picture);
        },
        Qt::QueuedConnection);
}

void CameraPreviewStream::Run(Job& job, const Camera& camera, const QSize& fit) {
    const CameraChoice::HostPort at = CameraChoice::SplitAddress(camera.address);
    HttpGet http(&job.RunFlag());
    // A failed connect is tried once more. The loop below runs either way, and its failed requests
    // pause before retrying.
    if (!http.Connect(at.host, camera.user, camera.password, kConnectTimeoutMs, false,
                      HttpGet::Peer::LanDevice, at.port))
        http.Connect(at.host, camera.user, camera.password, kConnectTimeoutMs, false,
                     HttpGet::Peer::LanDevice, at.port);
    job.Sleep(500);

    std::vector<char> buffer(kReceiveBufferSize);
    PreviewFrames frames(fit);
    while (job.Running()) {
        m_nRequests.fetch_add(1, std::memory_order_relaxed);
        if (!http.Get(QStringLiteral("/image/jpeg.cgi"))) {
            job.Sleep(kFailurePauseMs);
            continue;
        }
        // Each response starts a fresh frame cut.
        frames.Reset();
        while (job.Running()) {
            int64_t count = 0;
            if (!http.ReadAvailable(buffer.data(), int64_t(buffer.size()), count) || count == 0)
                break; // failed, or the body ended
            QImage picture = frames.Feed(buffer.data(), qsizetype(count));
            if (picture.isNull()) continue;
            m_nDecoded.fetch_add(1, std::memory_order_relaxed);
            HandOver(std::move(picture));
        }
        job.Sleep(kRequestPauseMs);
    }
    http.CloseAll();
}
