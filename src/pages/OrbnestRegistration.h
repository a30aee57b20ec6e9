#pragma once
// The cloud page's background work: signs in to (or signs up for) an orbnest account,
// binds the recorder to it, and tells the recorder that it is registered, in that order,
// through the recorder worker. Runs on a page task's thread; copies only.
//
// Steps, each after the worker was stopped and a 1000 ms pause, each waited for in polls
// of 100 ms: the account request (160 polls, 155 for a sign-up), the bind (the same),
// the registration status and the stored registration (160 polls each).
//
// Where the flow stops short of the end:
// - a refused account request (the replies say why);
// - a bind that does not confirm the recorder: the recorder is not told anything;
// - a registration status the recorder does not confirm within 16 s of retries: nothing
//   is stored on the recorder and the registration is not reported as done;
// - no answer from the portal or the recorder.
// A sign-up that got no answer is sent once more; when that retry finds the e-mail
// taken, the first one most likely created the account, so the same e-mail and
// password sign in before the e-mail is called wrong.

#include "RecorderWorker.h"

#include <QString>

class Job;

namespace Orbnest {

struct Registration {
    bool signUp = false;
    QString portalHost; // the portal's host name or address, already checked
    QString lang;       // the web code of the current language
    QString email;
    QString password;
    QString passwordVerify; // sign-up only
    QString nameFirst;
    QString nameLast;
    QString portalNumber; // the recorder's number on the portal
    QString portalDfp;    // its device fingerprint
    // The recorder at its announced HTTP port, with the administrator's credentials; the
    // administrator password is also the device password of the bind.
    RecorderWorker::Target recorder;
};

enum class Outcome {
    Registered,     // bound, confirmed and stored on the recorder
    AccountRefused, // the portal refused the sign-up or sign-in (see the replies)
    BindRefused,    // the portal did not bind the recorder (see bindReply)
    Unconfirmed,    // bound, but the recorder never confirmed the registration
    NetworkFailed,  // the portal or the recorder could not be reached
    Stopped,        // the job was told to stop
};

struct Result {
    Outcome outcome = Outcome::NetworkFailed;
    QString signUpReply; // the last refused sign-up answer, if any
    QString signInReply; // the last refused sign-in answer, if any
    QString bindReply;
};

inline constexpr char kClient[] = "wizard";
inline constexpr char kWizardVersion[] = "VQR-7410_2.01.00";
// How long the recorder is asked again whether the registration is confirmed.
inline constexpr int kConfirmWindowMs = 16000;

Result Register(RecorderWorker& worker, const Registration& registration, Job& job);

} // namespace Orbnest
