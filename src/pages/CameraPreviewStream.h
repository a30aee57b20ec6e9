#pragma once
// The frame thread of the live preview: asks the camera for /image/jpeg.cgi again and
// again (or reads its endless multipart stream), cuts the JPEG frames out of the bytes
// as they arrive, decodes the newest one on this thread and hands the picture to the
// interface thread. While a picture waits to be shown a newer one replaces it, so the
// preview never lags behind the camera, and nothing is drawn from this thread.
//
// A request that fails waits 1000 ms before the next; a body that ended (a read of 0
// bytes) waits 500 ms. Stopping ends a read that waits within 100 ms.

#include "Job.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class CameraPreviewStream {
public:
    static constexpr int kConnectTimeoutMs = 3000;
    static constexpr int kReceiveBufferSize = 8200;
    static constexpr int kFailurePauseMs = 1000;
    static constexpr int kRequestPauseMs = 500;
    static constexpr int kStopWaitMs = 6000;

    struct Camera {
        QString address; // "ip" or "ip:port"
        QString user;
        QString password;
    };

    // owner: where the pictures are delivered (its thread); show runs there with each.
    CameraPreviewStream(QObject* owner, std::function<void(const QImage&)> show);
    ~CameraPreviewStream();
    CameraPreviewStream(const CameraPreviewStream&) = delete;
    CameraPreviewStream& operator=(const CameraPreviewStream&) = delete;

    // Starts streaming (stopping an earlier stream first). Pictures are scaled to fit
    // within fit before they are handed over.
    void Start(const Camera& camera, const QSize& fit);
    // Stops and joins the frame thread; pictures not yet shown are dropped.
    bool Stop(int ms = kStopWaitMs);

    // Requests sent and frames decoded so far (any thread).
    int Requests() const { return m_nRequests.load(std::memory_order_relaxed); }
    int Decoded() const { return m_nDecoded.load(std::memory_order_relaxed); }

private:
    void Run(Job& job, const Camera& camera, const QSize& fit);
    void HandOver(QImage picture);

    std::function<void(const QImage&)> m_show;
    std::unique_ptr<QObject> m_receiver; // on the owner's thread; deleted after the join
    std::mutex m_lock;
    QImage m_waiting;       // the newest picture not yet shown
    bool m_bPosted = false; // a hand-over is queued
    std::atomic<int> m_nRequests{0};
    std::atomic<int> m_nDecoded{0};
    Job m_job; // last: joined first
};
