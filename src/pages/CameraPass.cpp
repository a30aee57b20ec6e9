#include "CameraPass.h"

CameraPass::CameraPass(const std::vector<Camera>& cameras)
    : m_cameras(cameras), m_outcomes(cameras.size()), m_holder(kChannels, -1) {
    for (size_t i = 0; i < m_cameras.size(); ++i) {
        Camera& c = m_cameras[i];
        if (!c.added) continue;
        // A recorder that does not say where a camera sits has it at its place in the list.
        if (c.channel < 0 || c.channel >= kChannels) c.channel = i < size_t(kChannels) ? int(i) : -1;
        m_outcomes[i].onRecorder = true;
        m_outcomes[i].channel = c.channel;
        if (c.channel >= 0 && m_holder[size_t(c.channel)] < 0) m_holder[size_t(c.channel)] = int(i);
    }
}

int CameraPass::FreeChannel() const {
    for (int channel = 0; channel < kChannels; ++channel)
        if (m_holder[size_t(channel)] < 0) return channel;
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
        const int channel = c.added ? c.channel : FreeChannel();
        if (channel < 0) { // every channel holds a camera that stays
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
