#include "OrbnestRegistration.h"

#include "Job.h"
#include "OrbnestRules.h"
#include "Polling.h"
#include "Text.h"

#include <QElapsedTimer>

#include <functional>
#include <optional>

namespace Orbnest {

namespace {
constexpr int kPollMs = 100;
constexpr int kStepPauseMs = 1000;
constexpr int kPolls = 160;
constexpr int kSignUpPolls = 155;

class Flow {
public:
    Flow(RecorderWorker& worker, const Registration& r, Job& job) : w(worker), r(r), job(job) {}

    // Each step either ends the flow with an outcome or lets it go on (no value).
    using Step = std::optional<Outcome>;

    Result Run() {
        Result result;
        Step end = Account(result);
        if (!end) end = Bind(result);
        if (!end) end = Confirm();
        if (!end) end = Store();
        result.outcome = end.value_or(Outcome::Registered);
        return result;
    }

private:
    // Stops the worker and pauses before the next step; false when the job was stopped.
    bool NextStep() {
        w.StopCommand();
        return job.Sleep(kStepPauseMs);
    }

    // Starts a command (once more after a pause when it cannot be started) and waits for it.
    Polling::Outcome Send(const std::function<bool()>& start, int polls) {
        if (!start()) {
            if (!NextStep()) return Polling::kStopped;
            if (!start()) return Polling::kOther;
        }
        const Polling::Outcome outcome = Polling::Wait([this] { return w.State(); }, kPollMs, polls, job);
        if (outcome == Polling::kStopped) w.StopCommand(); // nothing more goes out for a page that left
        return outcome;
    }

    // An account request's answer: null when none came.
    QString AccountRequest(bool signUp) {
        const auto start = [this, signUp] {
            return signUp ? w.CloudSignUp(r.portalHost, kClient, kWizardVersion, r.lang, r.email, r.password,
                                          r.passwordVerify, r.nameFirst, r.nameLast)
                          : w.CloudSignIn(r.portalHost, kClient, kWizardVersion, r.lang, r.email, r.password);
        };
        if (Send(start, signUp ? kSignUpPolls : kPolls) != Polling::kSucceeded)
            return RefusalWithErrorStatus(signUp ? "SIGNUPERR" : "SIGNINERR");
        const QString reply = w.CloudReplyText();
        return reply.isNull() ? QStringLiteral("") : reply;
    }

    // A portal may send a refusal with an HTTP error status: the body that names the
    // reason is the answer, as with status 200. Null for any other failure.
    QString RefusalWithErrorStatus(const char* marker) const {
        if (w.HttpStatus() < 400) return QString();
        const QString body = Text::FromAnsi(w.RawReply());
        return body.contains(QLatin1String(marker)) ? body : QString();
    }

    static bool Accepted(const QString& reply) { return reply.contains(QLatin1String("success")); }

    Step Account(Result& result) {
        if (!r.signUp) {
            const QString reply = AccountRequest(false);
            if (!job.Running()) return Outcome::Stopped;
            if (reply.isNull()) return Outcome::NetworkFailed;
            if (Accepted(reply)) return {};
            result.signInReply = reply;
            return Outcome::AccountRefused;
        }
        QString reply = AccountRequest(true);
        bool retried = false;
        if (reply.isNull() && job.Running()) { // no answer: the portal may still have made the account
            if (!NextStep()) return Outcome::Stopped;
            reply = AccountRequest(true);
            retried = true;
        }
        if (!job.Running()) return Outcome::Stopped;
        if (reply.isNull()) return Outcome::NetworkFailed;
        if (Accepted(reply)) return {};
        if (retried && reply.contains(QLatin1String("SIGNUPERR006"))) {
            if (!NextStep()) return Outcome::Stopped;
            const QString signIn = AccountRequest(false);
            if (!job.Running()) return Outcome::Stopped;
            if (signIn.isNull()) return Outcome::NetworkFailed;
            if (Accepted(signIn)) return {};
            result.signInReply = signIn;
        }
        result.signUpReply = reply;
        return Outcome::AccountRefused;
    }

    Step Bind(Result& result) {
        if (!NextStep()) return Outcome::Stopped;
        const auto start = [this] {
            return w.CloudBind(r.portalHost, kClient, kWizardVersion, r.lang, r.portalNumber,
                               r.recorder.password, r.portalDfp);
        };
        const Polling::Outcome outcome = Send(start, r.signUp ? kSignUpPolls : kPolls);
        if (outcome == Polling::kStopped) return Outcome::Stopped;
        if (outcome != Polling::kSucceeded) {
            result.bindReply = RefusalWithErrorStatus("BINDERR");
            return result.bindReply.isNull() ? Outcome::NetworkFailed : Outcome::BindRefused;
        }
        result.bindReply = w.CloudReplyText();
        if (BindConfirmed(result.bindReply, r.portalNumber)) return {};
        return Outcome::BindRefused;
    }

    // The recorder answers "1" once the portal shows the binding; until then it is asked
    // again, for a bounded time.
    Step Confirm() {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (!NextStep()) return Outcome::Stopped;
            const Polling::Outcome outcome =
                Send([this] { return w.SetCloudRegStatus(r.recorder, 1); }, kPolls);
            if (outcome == Polling::kStopped) return Outcome::Stopped;
            if (outcome == Polling::kSucceeded) return {};
            const int32_t status = w.HttpStatus();
            if (outcome == Polling::kRunning || status == 0 || status >= 400) return Outcome::NetworkFailed;
            if (clock.elapsed() >= kConfirmWindowMs) return Outcome::Unconfirmed;
        }
    }

    Step Store() {
        if (!NextStep()) return Outcome::Stopped;
        const Polling::Outcome outcome =
            Send([this] { return w.SetCloudRegInfo(r.recorder, r.email, r.password); }, kPolls);
        if (outcome == Polling::kStopped) return Outcome::Stopped;
        if (outcome != Polling::kSucceeded) return Outcome::NetworkFailed;
        return {};
    }

    RecorderWorker& w;
    const Registration& r;
    Job& job;
};
} // namespace

Result Register(RecorderWorker& worker, const Registration& registration, Job& job) {
    Result result = Flow(worker, registration, job).Run();
    worker.StopCommand();
    return result;
}

} // namespace Orbnest
