#include "CameraPass.h"

CameraPass::CameraPass(const std::vector<Camera>& cameras)
    : m_cameras(cameras), m_outcomes(cameras.size()), m_holder(kChannels, -1) {
    std::vector<int> claims(kChannels, 0);
    for (const Camera& c : m_cameras)
        if (c.added && c.channel >= 0 && c.channel < kChannels) ++claims[size_t(c.channel)];
    for (size_t i = 0; i < m_cameras.size(); ++i) {
        Camera& c = m_cameras[i];
        if (!c.added) continue;
        m_outcomes[i].onRecorder = true;
        if (c.channel < 0 || c.channel >= kChannels) {
            c.channel = -1;
            ++m_nUnplaced;
        } else if (claims[size_t(c.channel)] > 1) {
            // Two cameras on one channel: one of them is elsewhere, no one knows which.
            m_holder[size_t(c.channel)] = kClaimedTwice;
            c.channel = -1;
            ++m_nUnplaced;
        } else {
            m_holder[size_t(c.channel)] = int(i);
        }
        m_outcomes[i].channel = c.channel;
    }
}

int CameraPass::FreeChannel() const {
    for (int channel = 0; channel < kChannels; ++channel)
        if (m_holder[size_t(channel)] == -1) return channel;
    return -1;
}

std::optional<CameraPass::Step> CameraPass::Next() {
    m_pending.reset();
    // Removals first: they free the channels the adds may take.
    for (; m_nNextRemove < m_cameras.size(); ++m_nNextRemove) {
        const Camera& c = m_cameras[m_nNextRemove];
        if (!c.added || c.ticked) continue;
        if (c.channel < 0) { // nowhere to name it: it cannot be removed
            m_outcomes[m_nNextRemove].failed = true;
            continue;
        }
        m_pending = Step{Kind::Remove, int(m_nNextRemove++), c.channel};
        return m_pending;
    }
    for (; m_nNextAdd < m_cameras.size(); ++m_nNextAdd) {
        const Camera& c = m_cameras[m_nNextAdd];
        if (!c.ticked) continue;
        if (c.added && !c.refresh) continue; // kept as it is
        // Added again where it is, or new on a free channel; neither without knowing
        // where the recorder's cameras are.
        const int channel = c.added ? c.channel : m_nUnplaced > 0 ? -1 : FreeChannel();
        if (channel < 0) { // every channel holds a camera that stays, or no channel is known free
            m_outcomes[m_nNextAdd].failed = true;
            continue;
        }
        m_pending = Step{Kind::Add, int(m_nNextAdd++), channel};
        return m_pending;
    }
    return std::nullopt;
}

void CameraPass::Report(bool ok) {
    if (!m_pending) return;
    const Step step = *m_pending;
    m_pending.reset();
    Outcome& o = m_outcomes[size_t(step.camera)];
    if (!ok) {
        // A failed remove leaves the camera where it was; a failed add takes no channel
        // (a kept camera added again stays on its own).
        o.failed = true;
        return;
    }
    if (step.kind == Kind::Remove) {
        o.onRecorder = false;
        o.channel = -1;
        m_holder[size_t(step.channel)] = -1;
        return;
    }
    o.onRecorder = true;
    o.channel = step.channel;
    m_holder[size_t(step.channel)] = step.camera;
}

bool CameraPass::AnyFailed() const {
    for (const Outcome& o : m_outcomes)
        if (o.failed) return true;
    return false;
}
