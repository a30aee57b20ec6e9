#pragma once
// The add/remove pass of the camera page: after Next the recorder is to hold exactly
// the ticked cameras, each once, and nothing the user kept is lost.
//
// The recorder has at most 16 channels (avdevid 0..15). An add puts a camera on a
// channel, moving it there if it sat on another and replacing whatever the channel held;
// a remove empties a channel. So:
//   - unticked cameras the recorder holds are removed first, each by its own channel
//     (field 7 of its line);
//   - ticked cameras the recorder holds stay where they are, untouched, unless their
//     password changed since the recorder took them: then they are added again on
//     their own channel;
//   - new ticked cameras are added, in list order, each on the lowest channel that no
//     camera on the recorder holds at that moment. A camera whose removal failed keeps
//     its channel, and a failed add consumes none.
// Nothing is guessed: a camera on the recorder whose channel is not known (no field 7, or
// one that is no channel, or a channel two cameras claim) is neither removed nor added
// again, since its channel cannot be named; and while such a camera is on the recorder,
// no new camera is added, since any channel not named may be the one it holds. Those
// cameras end as failed, for the page to report.
// The pass decides one step at a time from the outcomes so far; the page's task sends
// each step to the recorder and reports how it went.

#include <optional>
#include <vector>

class CameraPass {
public:
    static constexpr int kChannels = 16;

    struct Camera {
        bool added = false; // the recorder holds it
        int channel = -1;   // its channel when added; -1 when the recorder named none
        bool ticked = false;
        bool refresh = false; // ticked and added, but the recorder has an old password
    };
    enum class Kind { Remove, Add };
    struct Step {
        Kind kind = Kind::Add;
        int camera = -1; // index into the list
        int channel = -1;
    };
    struct Outcome {
        bool onRecorder = false; // after the pass
        int channel = -1;        // its channel while on the recorder
        bool failed = false;     // its add or remove did not go through
    };

    explicit CameraPass(const std::vector<Camera>& cameras);

    // The next request to send, or none once the pass is over. Call Report after each.
    std::optional<Step> Next();
    // How the step Next gave last went.
    void Report(bool ok);

    // Per camera, in list order.
    const std::vector<Outcome>& Outcomes() const { return m_outcomes; }
    bool AnyFailed() const;

private:
    static constexpr int kClaimedTwice = -2; // m_holder: held, by one of several claimants
    int FreeChannel() const;

    std::vector<Camera> m_cameras;
    std::vector<Outcome> m_outcomes;
    std::vector<int> m_holder; // per channel: the camera on it, or -1
    int m_nUnplaced = 0;       // cameras on the recorder whose channel is not known
    size_t m_nNextRemove = 0;
    size_t m_nNextAdd = 0;
    std::optional<Step> m_pending;
};
