/*
 * Runs one recorder, camera or cloud-portal command at a time on a background job. Each public
 * command fills a RecorderRequest, and StartCommand ends the previous thread, resets the state
 * word and the kept reply, connects HttpGet and starts Run, which performs the request and stores
 * Succeeded or Failed. Callers poll the state word and, once it leaves Running, read the results
 * kept under m_resultLock: raw reply, format status, portal texts, camera list, cloud reply and
 * cookie. m_commandLock orders starts, stops and the datagram commands, each of which ends the
 * command thread before it acts.
 */
#include "RecorderWorker.h"

#include "RecorderReply.h"
#include "Text.h"
#include "TraceLog.h"
#include "UrlEncoding.h"

#include <cstring>
#include <thread>
#include <vector>

namespace {
// Time-outs for plain recorder and camera commands, for the recorder's cloud settings and the
// portal, and the longest for camera discovery on the recorder.
constexpr int kRecorderTimeoutMs = 6000;
constexpr int kCloudTimeoutMs = 15000;
constexpr int kDiscoveryTimeoutMs = 30000;
// The part of a camera's answer that must echo the new password.
constexpr int kEchoWindow = 128;
// The keys of the portal texts, in the order CloudPortalText joins them.
constexpr const char* kPortalKeys[7] = {"status",     "access", "portal_url",    "portal_number",
                                        "portal_dfp", "model",  "localhyperlink"};

// Every free-text field is query-encoded this way before it goes into a path.
QString Q(const QString& text) {
    return UrlEncoding::QueryValue(text);
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    TraceLog::CountWait(ms);
}
} // namespace

RecorderWorker::RecorderWorker() {
    m_http.SetRunFlag(&m_job.RunFlag()); // a stop ends any transfer of the command thread
}

RecorderWorker::~RecorderWorker() {
    // Taken so that no start, stop or datagram command runs while the destructor ends the command
    // thread.
    std::lock_guard lock(m_commandLock);
    EndCommandThread();
}

// Called with m_commandLock held.
void RecorderWorker::EndCommandThread() {
    m_job.Stop(kStopWaitMs);
}

bool RecorderWorker::StartCommand(bool secure, const QString& host, uint16_t port, const QString& user,
                                  const QString& password, int timeoutMs, const RecorderRequest& request) {
    std::lock_guard lock(m_commandLock);
    // The previous command's thread (and a datagram command's wait) must be over before
    // the state word belongs to this command.
    m_channel.AbandonWait();
    EndCommandThread();
    // A fixed 50 ms gap after the previous command, the same gap StopCommand keeps before closing.
    Pause(50);
    // The command thread reads only this copy and only after the Start below, so writing it here,
    // with the old thread ended, does not race with it.
    m_request = request;
    // Code and HTTP status are stored before the state becomes Running, so a caller that sees
    // Running does not pick up the previous command's status.
    m_nCommand.store(request.code, std::memory_order_release);
    m_nHttpStatus.store(0, std::memory_order_release);
    {
        std::lock_guard results(m_resultLock);
        // Empty until this command's Fetch or KeepReply stores a reply.
        m_rawReply.clear();
    }
    m_nState.store(Running, std::memory_order_release);
    // Codes from CmdCloudSignUp to CmdCloudBind go to the cloud portal with certificate and name
    // verified; every other code is a LAN device. A secure connection uses kSecurePort whatever
    // port was passed.
    if (!m_http.Connect(host, user, password, timeoutMs, secure,
                        request.code >= CmdCloudSignUp && request.code <= CmdCloudBind
                            ? HttpGet::Peer::CloudPortal
                            : HttpGet::Peer::LanDevice,
                        secure ? kSecurePort : port)) {
        // Nothing runs: say so, rather than leave "running" for pollers to wait out.
        m_nState.store(Failed, std::memory_order_release);
        return false;
    }
    // Commands that change a recorder, a camera or the cloud account set m_changeSent once
    // connected; reads and CmdCloudSignIn leave it as it was, and nothing here clears it.
    switch (request.code) {
    case CmdFormatPartition:
    case CmdAddCamera:
    case CmdRemoveCamera:
    case CmdSetCloudRegStatus:
    case CmdSetCloudRegInfo:
    case CmdSetCameraAdminPassword:
    case CmdCloudSignUp:
    case CmdCloudBind:
        m_changeSent.store(true, std::memory_order_release);
        break;
    default:
        break;
    }
    // Run executes on the job's thread; its outcome reaches callers only through the state word
    // and the kept results.
    m_job.Start([this](Job& job) { Run(job); }, kStopWaitMs);
    return true;
}

void RecorderWorker::StopCommand() {
    std::lock_guard lock(m_commandLock);
    EndCommandThread();
    Pause(50);
    // Releases the connection even when no thread ran; a command stopped midway has its state set
    // to Failed by Run itself.
    m_http.CloseAll();
}

void RecorderWorker::Run(Job& job) {
    // One zero-filled buffer of kReplyBufferSize bytes per run, used for the whole reply of the
    // command.
    std::vector<char> buffer(kReplyBufferSize, 0);
    int32_t state = Failed;
    // A 100 ms pause first; a stop during it skips the command and leaves Failed.
    if (job.Sleep(100)) state = Perform(m_request, buffer.data());
    if (!job.Running()) state = Failed; // stopped midway: never report a half-done command as done
    m_nState.store(state, std::memory_order_release);
    // Closed here as well, so every command, done or failed, releases its connection before the
    // next one connects.
    m_http.CloseAll();
}

bool RecorderWorker::Fetch(const QString& path, char* buffer, int64_t& size) {
    // On entry size is the buffer's capacity; GetToBuffer turns it into the byte count.
    size = kReplyBufferSize;
    bool cut = false;
    if (!m_http.GetToBuffer(path, buffer, size, &cut)) {
        // A failed request still resets the kept reply to empty and records whatever status came,
        // so no earlier reply is left behind.
        KeepReply(buffer, 0);
        return false;
    }
    if (cut) { // keep whole lines only: a value cut short would be read as a different value
        const auto* begin = buffer;
        const char* p = buffer + size;
        // Walks back to just after the last LF: a full buffer ending in "a=1\nb=2" keeps "a=1\n";
        // with no LF at all nothing is kept.
        while (p > begin && p[-1] != '\n')
            --p;
        size = p - begin;
    }
    // The command's success is KeepReply's verdict on the status, not only that bytes arrived.
    return KeepReply(buffer, size);
}

bool RecorderWorker::KeepReply(const char* buffer, int64_t size) {
    int status = 0;
    // Without a response the status reads 0, which passes the test below, so callers must check
    // the request's own result first, as Fetch, CheckCameraLogin and PerformCloud do.
    if (!m_http.QueryStatus(status)) status = 0;
    m_nHttpStatus.store(status, std::memory_order_release);
    {
        std::lock_guard lock(m_resultLock);
        // Copied under the result lock, which RawReply takes from the callers' threads.
        m_rawReply = QByteArray(buffer, qsizetype(size));
    }
    // An error page is not an answer: "404 Not Found" must not read as a camera, nor a
    // 500 as a format still pending.
    return status < 400;
}

int32_t RecorderWorker::Perform(const RecorderRequest& r, char* buffer) {
    int64_t size = 0;
    switch (r.code) {
    case CmdFormatPartition:
        // Succeeded means only that the recorder answered below 400; the format's progress is read
        // separately with CmdPollFormat.
        return Fetch(QStringLiteral("/config/storageformat?storageid=%1&partition=%2&fs=%3")
                         .arg(r.storageId)
                         .arg(r.partition)
                         .arg(r.fileSystem),
                     buffer, size)
                   ? Succeeded
                   : Failed;
    case CmdPollFormat: {
        if (!Fetch(QStringLiteral("/config/storageformatpoll"), buffer, size)) return Failed;
        // fromRawData reads the buffer in place; the reply is used only inside this case, while
        // the buffer lives.
        const RecorderReply reply(QByteArray::fromRawData(buffer, qsizetype(size)));
        // A reply without a status key stores 0.
        m_nFormatStatus.store(reply.IntValue("status"), std::memory_order_release);
        return Succeeded;
    }
    case CmdAddCamera:
        // Joined, not filled in with arg(): an encoded value holds "%" followed by digits.
        return Fetch(QStringLiteral("/config/addavdev?avdevid=") + QString::number(r.entry) +
                         QStringLiteral("&avdevname=") + Q(r.cameraName) + QStringLiteral("&hostname=") +
                         Q(r.hostName) + QStringLiteral("&hostid=") + Q(r.hostId) +
                         QStringLiteral("&protocol=") + QString::number(r.protocol) +
                         QStringLiteral("&protocoltype=") + QString::number(r.protocolType) +
                         QStringLiteral("&account=") + Q(r.account) + QStringLiteral("&pass=") +
                         Q(Text::FromAnsi(Text::ToAnsi(r.cameraPassword))) + QStringLiteral("&brand=") +
                         Q(r.brand) + QStringLiteral("&product=") + Q(r.product),
                     buffer, size)
                   ? Succeeded
                   : Failed;
    case CmdRemoveCamera:
        return Fetch(QStringLiteral("/config/delavdev?avdevid=%1").arg(r.entry), buffer, size) ? Succeeded
                                                                                               : Failed;
    case CmdSetCloudRegStatus: {
        const QString path = QStringLiteral("/config/orbnestregstatus?status=%1").arg(r.regStatus);
        // Two attempts 100 ms apart; an answer counts only when it is below 400 and its text holds
        // a "1" anywhere, as "status=1" does.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // When SleepWhile returns false the command fails without making the second attempt.
            if (attempt > 0 && !SleepWhile(m_job.RunFlag(), 100)) return Failed;
            if (Fetch(path, buffer, size) && Text::FromAnsi(buffer, size).contains(QLatin1Char('1')))
                return Succeeded;
        }
        return Failed;
    }
    case CmdReadCloudPortal: {
        {
            // Cleared first, so a failed read leaves empty texts rather than those of an earlier
            // read.
            std::lock_guard lock(m_resultLock);
            for (QString& text : m_portal)
                text.clear();
        }
        if (!Fetch(QStringLiteral("/config/orbnestportal"), buffer, size)) return Failed;
        const RecorderReply reply(QByteArray::fromRawData(buffer, qsizetype(size)));
        std::lock_guard lock(m_resultLock);
        // Keys missing from the reply give empty texts; the order of kPortalKeys is the order
        // CloudPortalText joins them in.
        for (int i = 0; i < 7; ++i)
            m_portal[size_t(i)] = reply.Value(kPortalKeys[i]);
        return Succeeded;
    }
    case CmdSetCloudRegInfo:
        // The two-argument arg() fills %1 and %2 in one pass, so a "%" followed by digits in an
        // encoded email is not taken for the second marker.
        return Fetch(QStringLiteral("/config/orbnestreginfo?email=%1&password=%2&status=1")
                         .arg(Q(r.cloudEmail), Q(r.cloudPassword)),
                     buffer, size)
                   ? Succeeded
                   : Failed;
    case CmdDiscoverCameras: {
        if (!Fetch(QStringLiteral("/config/orbnestdiscovery"), buffer, size)) return Failed;
        // Parsed before the lock is taken, so readers wait only for the swap of the list.
        const QStringList texts = CameraTexts(QByteArrayView(buffer, size));
        std::lock_guard lock(m_resultLock);
        m_cameraTexts = texts;
        // The cursor restarts at 0, so NextCameraText hands out the new list from its first entry.
        m_nCameraCursor = 0;
        return Succeeded;
    }
    case CmdSetCameraAdminPassword: {
        const QString path = QStringLiteral("/system.cgi?AdminID=admin&AdminPassword=%1&ConfigReboot=No")
                                 .arg(Q(r.newAdminPassword));
        if (!Fetch(path, buffer, size)) return Failed;
        // The camera must echo the new password within the first kEchoWindow (128) bytes of its
        // answer; a later echo, or none, fails the command.
        const QString head = Text::FromAnsi(buffer, std::min<int64_t>(size, kEchoWindow));
        return head.contains(QStringLiteral("AdminPassword=") + r.newAdminPassword) ? Succeeded : Failed;
    }
    case CmdCheckCameraLogin: {
        // The body is not read; KeepReply records only the status, with an empty reply.
        const bool sent = m_http.Get(QStringLiteral("/userlist.cgi?"));
        KeepReply(buffer, 0);
        // Succeeded only for status 200 exactly; a 401 or 409 already makes Get return false.
        return sent && HttpStatus() == 200 ? Succeeded : Failed;
    }
    case CmdCloudSignUp:
    case CmdCloudSignIn:
    case CmdCloudBind:
        return PerformCloud(r, buffer);
    default:
        return Failed; // an unknown code only releases the connection
    }
}

int32_t RecorderWorker::PerformCloud(const RecorderRequest& r, char* buffer) {
    const auto command = Cloud::Command(r.code);
    // The error count from earlier cloud answers goes into the form body and is replaced by the
    // count this answer gives.
    const int32_t errCount = m_nErrCount.load(std::memory_order_acquire);
    // The cookie kept from an earlier cloud answer is handed to Cloud::Headers for this request.
    if (!m_http.PostForm(Cloud::Path(command), Cloud::Headers(command, AccountCookie()),
                         Cloud::Body(command, r.cloud, errCount))) {
        KeepReply(buffer, 0);
        return Failed;
    }
    // The whole answer, as far as the reply buffer holds it.
    int64_t total = 0;
    // Reads until the body ends or the buffer is full, so a longer body is cut at kReplyBufferSize
    // bytes. A read failure fails the command with the kept reply still empty and the error count
    // unchanged.
    for (;;) {
        int64_t count = 0;
        if (!m_http.ReadAvailable(buffer + total, kReplyBufferSize - total, count)) return Failed;
        if (count == 0) break;
        total += count;
        if (total == kReplyBufferSize) break;
    }
    const bool answered = KeepReply(buffer, total);
    const QString body = Text::FromAnsi(buffer, total);
    // A refusal counts whatever status came with it (a portal may send its error codes
    // with 400 or 403); the command fails on an error status all the same.
    m_nErrCount.store(Cloud::NextErrCount(command, body, errCount), std::memory_order_release);
    if (!answered) return Failed;
    std::lock_guard lock(m_resultLock);
    // Sign-up and sign-in replace the cookie with the one this answer set, which may be empty; a
    // bind keeps the cookie it was sent with.
    if (command != Cloud::Bind) m_strCookie = Cloud::CookieValue(m_http.QuerySetCookie());
    m_strReplyText = body;
    return Succeeded;
}

bool RecorderWorker::Start(const Target& target, bool secure, uint16_t port, int timeoutMs,
                           const RecorderRequest& request) {
    return StartCommand(secure, target.host, port, target.user, target.password, timeoutMs, request);
}

bool RecorderWorker::FormatPartition(const Target& recorder, int storageId, int partition, int fileSystem) {
    RecorderRequest r;
    r.code = CmdFormatPartition;
    r.storageId = storageId;
    r.partition = partition;
    r.fileSystem = fileSystem;
    // Recorder commands use plain HTTP on the recorder's own port, with the recorder time-out.
    return Start(recorder, false, recorder.port, kRecorderTimeoutMs, r);
}

bool RecorderWorker::PollFormat(const Target& recorder) {
    RecorderRequest r;
    r.code = CmdPollFormat;
    return Start(recorder, false, recorder.port, kRecorderTimeoutMs, r);
}

bool RecorderWorker::AddCamera(const Target& recorder, int entry, const QString& cameraName,
                               const QString& hostName, const QString& hostId, int protocolType,
                               const QString& account, const QString& cameraPassword, const QString& brand,
                               const QString& product) {
    RecorderRequest r;
    r.code = CmdAddCamera;
    r.entry = entry;
    r.cameraName = cameraName;
    r.hostName = hostName;
    r.hostId = hostId;
    // The protocol field is fixed at 1 for every camera added.
    r.protocol = 1;
    r.protocolType = protocolType;
    r.account = account;
    r.cameraPassword = cameraPassword;
    r.brand = brand;
    r.product = product;
    return Start(recorder, false, recorder.port, kRecorderTimeoutMs, r);
}

bool RecorderWorker::RemoveCamera(const Target& recorder, int entry) {
    RecorderRequest r;
    r.code = CmdRemoveCamera;
    r.entry = entry;
    return Start(recorder, false, recorder.port, kRecorderTimeoutMs, r);
}

bool RecorderWorker::SetCloudRegStatus(const Target& recorder, int status) {
    RecorderRequest r;
    r.code = CmdSetCloudRegStatus;
    r.regStatus = status;
    return Start(recorder, false, recorder.port, kCloudTimeoutMs, r);
}

bool RecorderWorker::ReadCloudPortal(const Target& recorder) {
    RecorderRequest r;
    r.code = CmdReadCloudPortal;
    return Start(recorder, false, recorder.port, kCloudTimeoutMs, r);
}

bool RecorderWorker::SetCloudRegInfo(const Target& recorder, const QString& email, const QString& password) {
    RecorderRequest r;
    r.code = CmdSetCloudRegInfo;
    r.cloudEmail = email;
    r.cloudPassword = password;
    // The only recorder command sent over HTTPS on kSecurePort; it carries the cloud account's
    // password.
    return Start(recorder, true, kSecurePort, kCloudTimeoutMs, r);
}

bool RecorderWorker::DiscoverCameras(const Target& recorder) {
    RecorderRequest r;
    r.code = CmdDiscoverCameras;
    // Discovery goes to kCameraDiscoveryPort rather than the recorder's own port and gets the
    // longest time-out.
    return Start(recorder, false, kCameraDiscoveryPort, kDiscoveryTimeoutMs, r);
}

bool RecorderWorker::SetCameraAdminPassword(const Target& camera, const QString& newPassword) {
    RecorderRequest r;
    r.code = CmdSetCameraAdminPassword;
    r.newAdminPassword = newPassword;
    return Start(camera, false, camera.port, kRecorderTimeoutMs, r);
}

bool RecorderWorker::CheckCameraLogin(const Target& camera) {
    RecorderRequest r;
    r.code = CmdCheckCameraLogin;
    return Start(camera, false, camera.port, kRecorderTimeoutMs, r);
}

RecorderRequest RecorderWorker::CloudRequest(int32_t code, const QString& client,
                                             const QString& wizardVersion, const QString& lang) {
    RecorderRequest r;
    r.code = code;
    r.cloud.client = client;
    r.cloud.wizardVersion = wizardVersion;
    r.cloud.lang = lang;
    return r;
}

bool RecorderWorker::StartCloud(const QString& host, const RecorderRequest& request) {
    // Empty user and password for the connection; the account fields travel in the form body
    // Cloud::Body builds from r.cloud.
    return StartCommand(true, host, kSecurePort, QString(), QString(), kCloudTimeoutMs, request);
}

bool RecorderWorker::CloudSignUp(const QString& host, const QString& client, const QString& wizardVersion,
                                 const QString& lang, const QString& email, const QString& password,
                                 const QString& passwordVerify, const QString& nameFirst,
                                 const QString& nameLast) {
    RecorderRequest r = CloudRequest(CmdCloudSignUp, client, wizardVersion, lang);
    r.cloud.email = email;
    r.cloud.password = password;
    r.cloud.passwordVerify = passwordVerify;
    r.cloud.nameFirst = nameFirst;
    r.cloud.nameLast = nameLast;
    return StartCloud(host, r);
}

bool RecorderWorker::CloudSignIn(const QString& host, const QString& client, const QString& wizardVersion,
                                 const QString& lang, const QString& email, const QString& password) {
    RecorderRequest r = CloudRequest(CmdCloudSignIn, client, wizardVersion, lang);
    r.cloud.email = email;
    r.cloud.password = password;
    return StartCloud(host, r);
}

bool RecorderWorker::CloudBind(const QString& host, const QString& client, const QString& wizardVersion,
                               const QString& lang, const QString& hubNumber, const QString& devicePassword,
                               const QString& deviceFingerprint) {
    RecorderRequest r = CloudRequest(CmdCloudBind, client, wizardVersion, lang);
    r.cloud.hubidNo = hubNumber;
    r.cloud.password = devicePassword; // the request's password field carries it
    r.cloud.dfp = deviceFingerprint;
    return StartCloud(host, r);
}

// Maps the state to three readings: empty text while running, the result (empty, never null) on
// success, and a null string once the command failed or in any other state.
QString RecorderWorker::ResultText(const QString& result) const {
    switch (State()) {
    case Running:
        return QStringLiteral("");
    case Succeeded:
        return result.isNull() ? QStringLiteral("") : result;
    default:
        return QString();
    }
}

QStringList RecorderWorker::CameraTexts(QByteArrayView reply) {
    QStringList texts;
    for (const QByteArrayView line : RecorderReply::Lines(reply)) {
        // At most kMaxCameraTexts lines are kept; the rest of the reply is dropped.
        if (texts.size() == kMaxCameraTexts) break;
        texts.append(Text::FromAnsi(line.toByteArray())); // never empty: the line is not
    }
    return texts;
}

bool RecorderWorker::NextCameraText(QString* text) {
    // Before success the text is ResultText's: empty while the command runs, null once it failed.
    if (State() != Succeeded) {
        *text = ResultText(QString());
        return false;
    }
    std::lock_guard lock(m_resultLock);
    // Past the end the cursor wraps to 0 and the text is empty, not null, so a caller can read the
    // list again from the start.
    if (m_nCameraCursor >= m_cameraTexts.size()) {
        m_nCameraCursor = 0;
        *text = QStringLiteral("");
        return false;
    }
    *text = m_cameraTexts.at(m_nCameraCursor++);
    return true;
}

QString RecorderWorker::NextCameraText() {
    QString text;
    NextCameraText(&text);
    return text;
}

int RecorderWorker::CameraTextCount() const {
    std::lock_guard lock(m_resultLock);
    return int(m_cameraTexts.size());
}

// The seven texts in kPortalKeys order joined by "&"; empty ones keep their place, so seven empty
// texts give "&&&&&&".
QString RecorderWorker::CloudPortalText() const {
    if (State() != Succeeded) return ResultText(QString());
    std::lock_guard lock(m_resultLock);
    QStringList parts;
    for (const QString& text : m_portal)
        parts.append(text);
    return parts.join(QLatin1Char('&'));
}

QString RecorderWorker::CloudReplyText() const {
    if (State() != Succeeded) return ResultText(QString());
    std::lock_guard lock(m_resultLock);
    // The state is read again under the lock, so a command started since the first check gives
    // empty text, not an old reply.
    return ResultText(m_strReplyText);
}

QString RecorderWorker::CloudReplyCode() const {
    const QString text = CloudReplyText();
    // A null text, after a failure, reads as "-1"; while the command runs the text stays empty.
    return text.isNull() ? QStringLiteral("-1") : text;
}

QByteArray RecorderWorker::RawReply() const {
    std::lock_guard lock(m_resultLock);
    return m_rawReply;
}

QString RecorderWorker::AccountCookie() const {
    std::lock_guard lock(m_resultLock);
    return m_strCookie;
}

// Datagram commands run on the caller's thread through m_channel; the command thread is ended
// first so the two never share the recorder at once.
bool RecorderWorker::OpenCommandChannel(const QString& localAddress) {
    std::lock_guard lock(m_commandLock);
    EndCommandThread();
    return m_channel.OpenCommandChannel(localAddress);
}

bool RecorderWorker::Login(const Ipv4Bytes& recorderIp, const QString& user, uint16_t port,
                           const MacBytes& recorderMac, const QString& password) {
    std::lock_guard lock(m_commandLock);
    EndCommandThread();
    return m_channel.Login(recorderIp, user, port, recorderMac, password);
}

bool RecorderWorker::ChangePassword(const Ipv4Bytes& recorderIp, const QString& user, uint16_t port,
                                    const MacBytes& recorderMac, const QString& currentPassword,
                                    const QString& newPassword) {
    std::lock_guard lock(m_commandLock);
    EndCommandThread();
    // Marked before the outcome is known: a change that was sent may have reached the recorder
    // even if no answer comes back.
    m_changeSent.store(true, std::memory_order_release);
    return m_channel.ChangePassword(recorderIp, user, port, recorderMac, currentPassword, newPassword);
}
