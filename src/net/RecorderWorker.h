#pragma once
// RecorderWorker: runs the wizard's HTTP commands against the recorder, the cameras and
// the cloud portal, one at a time, on a thread of its own, and carries the datagram
// command channel (Login, ChangePassword). Pages start a command and poll one state word:
//   0 idle, 1 running, 2 succeeded, 3 timed out (datagram commands only), 4 failed.
//
// The state word is written last, after the results (release); a reader that sees 2
// (acquire) sees the results complete. Result readers follow one convention: state 0,
// 3 or 4 gives a null text (failure), state 1 an empty text (still running), state 2 the
// result.
//
// A command whose answer has an HTTP error status (400 or more) fails: the status and
// the text stay readable (HttpStatus, RawReply).
//
// Every blocking step of the command thread (pauses, transfers) ends within about
// 100 ms of a stop, so starting, stopping and destroying the worker never leave its
// thread behind.

#include "CloudRequests.h"
#include "HttpGet.h"
#include "Job.h"
#include "RecorderRequest.h"
#include "UdpCommandChannel.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

class RecorderWorker {
public:
    enum State : int32_t { Idle = 0, Running = 1, Succeeded = 2, TimedOut = 3, Failed = 4 };
    enum Command : int32_t {
        CmdCloudSignUp = Cloud::SignUp, // 1000
        CmdCloudSignIn = Cloud::SignIn, // 1001
        CmdCloudBind = Cloud::Bind,     // 1002
        CmdFormatPartition = 2006,
        CmdPollFormat = 2008,
        CmdAddCamera = 2010,
        CmdRemoveCamera = 2011,
        CmdSetCloudRegStatus = 2012,
        CmdReadCloudPortal = 2014,
        CmdSetCloudRegInfo = 2016,
        CmdDiscoverCameras = 2017,
        CmdSetCameraAdminPassword = 2030,
        CmdCheckCameraLogin = 2031,
    };
    static constexpr int kReplyBufferSize = 64000;
    static constexpr int kMaxCameraTexts = 256;
    static constexpr int kStopWaitMs = 3000;
    static constexpr uint16_t kCameraDiscoveryPort = 80;
    static constexpr uint16_t kSecurePort = 443;

    // Who a command goes to. The port is the recorder's announced HTTP port (or the
    // camera's); commands with a fixed port ignore it.
    struct Target {
        QString host;
        uint16_t port = 80;
        QString user;
        QString password;
    };

    RecorderWorker();
    ~RecorderWorker();
    RecorderWorker(const RecorderWorker&) = delete;
    RecorderWorker& operator=(const RecorderWorker&) = delete;

    // Ends a running command (or abandons a datagram command's wait), stores the
    // request, connects the HTTP client to host:port (443 when secure) and starts the
    // command thread. False when the client cannot connect; the state word is then 4.
    bool StartCommand(bool secure, const QString& host, uint16_t port, const QString& user,
                      const QString& password, int timeoutMs, const RecorderRequest& request);
    // Tells the command thread to stop, joins it (it ends within the 3000 ms bound),
    // pauses 50 ms and closes the connection.
    void StopCommand();

    // The request operations: each stores its parameters and starts its command.
    bool FormatPartition(const Target& recorder, int storageId, int partition, int fileSystem);
    bool PollFormat(const Target& recorder);
    bool AddCamera(const Target& recorder, int entry, const QString& cameraName, const QString& hostName,
                   const QString& hostId, int protocolType, const QString& account,
                   const QString& cameraPassword, const QString& brand, const QString& product);
    bool RemoveCamera(const Target& recorder, int entry);
    bool SetCloudRegStatus(const Target& recorder, int status);
    bool ReadCloudPortal(const Target& recorder);
    // Over HTTPS at port 443.
    bool SetCloudRegInfo(const Target& recorder, const QString& email, const QString& password);
    // At port 80.
    bool DiscoverCameras(const Target& recorder);
    bool SetCameraAdminPassword(const Target& camera, const QString& newPassword);
    bool CheckCameraLogin(const Target& camera);
    // The cloud portal over HTTPS, with empty credentials.
    bool CloudSignUp(const QString& host, const QString& client, const QString& wizardVersion,
                     const QString& lang, const QString& email, const QString& password,
                     const QString& passwordVerify, const QString& nameFirst, const QString& nameLast);
    bool CloudSignIn(const QString& host, const QString& client, const QString& wizardVersion,
                     const QString& lang, const QString& email, const QString& password);
    bool CloudBind(const QString& host, const QString& client, const QString& wizardVersion,
                   const QString& lang, const QString& hubNumber, const QString& devicePassword,
                   const QString& deviceFingerprint);

    int32_t State() const { return m_nState.load(std::memory_order_acquire); }
    // The last command's HTTP status (0 when no answer came) and its body as read (empty
    // when none). A status of 400 or more fails the command, but its text stays readable
    // here, for a page that tells one refusal from another.
    int32_t HttpStatus() const { return m_nHttpStatus.load(std::memory_order_acquire); }
    QByteArray RawReply() const;
    const std::atomic<int32_t>& StateWord() const { return m_nState; }
    int32_t CommandCode() const { return m_nCommand.load(std::memory_order_acquire); }
    // True once a command that changes a device or the cloud account was started (a
    // format, a camera added or removed, a password set, a registration, a sign-up):
    // sent, it may have taken effect whatever its answer.
    bool ChangeSent() const { return m_changeSent.load(std::memory_order_acquire); }

    // The camera text at the cursor, advancing it; after the last one an empty text,
    // and the cursor returns to the first. A camera text does not decode to nothing (see
    // CameraTexts); the overload below tells the end apart in any case.
    QString NextCameraText();
    // The same, telling the end from any text: true with the text at the cursor; false
    // after the last one (text empty, the cursor back at the first) or when no list is
    // ready (text as NextCameraText gives it).
    bool NextCameraText(QString* text);
    // The texts of a camera discovery reply: one per non-empty line, each decoded whole
    // from the 8-bit code page (an invalid byte becomes U+FFFD, so none is empty), the
    // first kMaxCameraTexts of them.
    static QStringList CameraTexts(QByteArrayView reply);
    int CameraTextCount() const;
    // status, access, portal_url, portal_number, portal_dfp, model and localhyperlink
    // joined by "&".
    QString CloudPortalText() const;
    // The percentage the last PollFormat read ("status"); read after state 2.
    int32_t FormatStatus() const { return m_nFormatStatus.load(std::memory_order_acquire); }
    // The last cloud answer's body; CloudReplyCode gives "-1" instead of a null text.
    QString CloudReplyText() const;
    QString CloudReplyCode() const;
    int32_t ErrCount() const { return m_nErrCount.load(std::memory_order_acquire); }
    QString AccountCookie() const;

    // The datagram command channel (see UdpCommandChannel); it reports through the same
    // state word. Login and ChangePassword end a running HTTP command first.
    bool OpenCommandChannel(const QString& localAddress);
    bool Login(const Ipv4Bytes& recorderIp, const QString& user, uint16_t port, const MacBytes& recorderMac,
               const QString& password);
    bool ChangePassword(const Ipv4Bytes& recorderIp, const QString& user, uint16_t port,
                        const MacBytes& recorderMac, const QString& currentPassword,
                        const QString& newPassword);
    uint32_t LoginId() const { return m_channel.LoginId(); }
    QString RememberedUser() const { return m_channel.UserName(); }
    QString RememberedPassword() const { return m_channel.Password(); }
    QString RememberedNewPassword() const { return m_channel.NewPassword(); }
    // After a confirmed ChangePassword: the new password becomes the remembered one.
    void AdoptNewPassword() { m_channel.AdoptNewPassword(); }
    UdpCommandChannel& CommandChannel() { return m_channel; }

    // Trust this CA file for the cloud portal instead of the system's store. Tests only.
    void SetCloudCaFile(const QString& path) { m_http.SetCaFile(path); }

private:
    bool Start(const Target& target, bool secure, uint16_t port, int timeoutMs,
               const RecorderRequest& request);
    static RecorderRequest CloudRequest(int32_t code, const QString& client, const QString& wizardVersion,
                                        const QString& lang);
    bool StartCloud(const QString& host, const RecorderRequest& request);
    void EndCommandThread();
    void Run(Job& job);
    int32_t Perform(const RecorderRequest& request, char* buffer);
    // GET path into buffer; a body cut at the buffer's end loses its incomplete last line.
    bool Fetch(const QString& path, char* buffer, int64_t& size);
    int32_t PerformCloud(const RecorderRequest& request, char* buffer);
    // Keeps the status and the body of the answer just read; false for an error status.
    bool KeepReply(const char* buffer, int64_t size);
    QString ResultText(const QString& result) const;

    std::atomic<int32_t> m_nState{Idle};
    std::atomic<int32_t> m_nCommand{0};
    std::atomic<bool> m_changeSent{false};
    std::atomic<int32_t> m_nFormatStatus{0};
    std::atomic<int32_t> m_nErrCount{0};
    std::atomic<int32_t> m_nHttpStatus{0};
    UdpCommandChannel m_channel{m_nState};

    // Starting, stopping and the datagram commands, from whichever thread a page uses.
    std::mutex m_commandLock;
    RecorderRequest m_request; // written only while no command thread runs

    mutable std::mutex m_resultLock;
    QStringList m_cameraTexts;
    int m_nCameraCursor = 0;
    std::array<QString, 7> m_portal;
    QString m_strReplyText;
    QString m_strCookie;
    QByteArray m_rawReply;

    HttpGet m_http;
    Job m_job; // last: its thread uses everything above and is joined first
};
