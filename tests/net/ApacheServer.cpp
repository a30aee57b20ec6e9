/*
 * Builds a private Apache httpd instance in a fresh folder under /tmp and runs it as a child
 * process. Start first drops any earlier instance. WriteFiles then lays down the folder tree,
 * documents, CGI scripts, user files (via htdigest and htpasswd) and certificates (via
 * MakeCertificates), picks three distinct free loopback ports and writes httpd.conf with kConfig's
 * placeholders filled in. Start then polls until all three ports accept connections. CaFile and
 * ErrorLog read the folder, which stays until the next Start or destruction, while Stop only ends
 * the process.
 */
#include "ApacheServer.h"

#include "TestCertificate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const char kModules[] = "/usr/lib/apache2/modules/";
const char kHttpd[] = "/usr/sbin/apache2";

// A template. WriteFiles replaces each @NAME@ marker before writing the file: @ROOT@ with the
// temporary folder, @MODULES@ with kModules (which ends in a slash, so module file names append
// directly), the three ports, the realm, and the optional User/Group lines. DocumentRoot is
// global, so the same documents answer on all three Listen ports, and the two TLS ports differ
// only by certificate.
const char kConfig[] = R"conf(ServerRoot "@ROOT@"
ServerName 127.0.0.1
Listen 127.0.0.1:@HTTP@
Listen 127.0.0.1:@TLS@
Listen 127.0.0.1:@SELF@
PidFile "@ROOT@/logs/httpd.pid"
ErrorLog "@ROOT@/logs/error.log"
LogLevel warn
Mutex file:@ROOT@/logs
DefaultRuntimeDir "@ROOT@/logs"
@USER@
Timeout 20
KeepAlive On
MaxKeepAliveRequests 0
KeepAliveTimeout 15
StartServers 2
MinSpareServers 2
MaxSpareServers 4
MaxRequestWorkers 8

LoadModule mpm_prefork_module @MODULES@mod_mpm_prefork.so
LoadModule authn_core_module @MODULES@mod_authn_core.so
LoadModule authn_file_module @MODULES@mod_authn_file.so
LoadModule authz_core_module @MODULES@mod_authz_core.so
LoadModule authz_user_module @MODULES@mod_authz_user.so
LoadModule auth_basic_module @MODULES@mod_auth_basic.so
LoadModule auth_digest_module @MODULES@mod_auth_digest.so
LoadModule alias_module @MODULES@mod_alias.so
LoadModule cgi_module @MODULES@mod_cgi.so
LoadModule socache_shmcb_module @MODULES@mod_socache_shmcb.so
LoadModule ssl_module @MODULES@mod_ssl.so

DocumentRoot "@ROOT@/htdocs"
ErrorDocument 404 "no such page"
ScriptAlias /open/cgi/ "@ROOT@/cgi/"
ScriptAlias /d/cgi/ "@ROOT@/cgi/"
ScriptAlias /b/cgi/ "@ROOT@/cgi/"
<Directory "@ROOT@/htdocs">
    Require all granted
</Directory>
<Directory "@ROOT@/cgi">
    Require all granted
</Directory>
<Location /d/>
    AuthType Digest
    AuthName "@REALM@"
    AuthDigestProvider file
    AuthUserFile "@ROOT@/digest.users"
    AuthDigestNcCheck On
    Require valid-user
    CGIPassAuth On
</Location>
<Location /b/>
    AuthType Basic
    AuthName "basic"
    AuthBasicProvider file
    AuthUserFile "@ROOT@/basic.users"
    Require valid-user
</Location>

SSLSessionCache "shmcb:@ROOT@/logs/ssl_cache(65536)"
<VirtualHost 127.0.0.1:@TLS@>
    SSLEngine on
    SSLCertificateFile "@ROOT@/tls/server.crt"
    SSLCertificateKeyFile "@ROOT@/tls/server.key"
</VirtualHost>
<VirtualHost 127.0.0.1:@SELF@>
    SSLEngine on
    SSLCertificateFile "@ROOT@/tls/camera.crt"
    SSLCertificateKeyFile "@ROOT@/tls/camera.key"
</VirtualHost>
)conf";

struct Script {
    const char* name;
    const char* text;
};
// Each script is written to cgi/ under its name and reached through all three ScriptAlias paths.
// status keeps only the digits of the query string, so /open/cgi/status?404 answers with status
// 404 and the body "status 404". The second cookie's value is 128 characters long.
const Script kScripts[] = {
    {"echo", "#!/bin/sh\nprintf 'Content-Type: application/octet-stream\\r\\n\\r\\n'\ncat\n"},
    {"auth", "#!/bin/sh\nprintf 'Content-Type: text/plain\\r\\n\\r\\n%s' \"$HTTP_AUTHORIZATION\"\n"},
    {"status",
     "#!/bin/sh\ncode=$(printf '%s' \"$QUERY_STRING\" | tr -cd 0-9)\n"
     "printf 'Status: %s\\r\\nContent-Type: text/plain\\r\\n\\r\\nstatus %s' \"$code\" \"$code\"\n"},
    {"cookies", "#!/bin/sh\nprintf 'Content-Type: text/plain\\r\\n'\n"
                "printf 'Set-Cookie: session=s1; Path=/\\r\\n'\n"
                "printf 'Set-Cookie: orbnest=%s; Path=/; HttpOnly\\r\\n\\r\\ncookies' "
                "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"
                "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n"},
};

// Overwrites any earlier file and gives it owner read-write plus group and other read, with extra
// added on top (the scripts add execute for all). Returns false on a failed open, a short write or
// a failed permission change.
bool WriteFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions extra = {}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return false;
    f.close();
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther | extra);
}

// rwxr-xr-x, so httpd's children can list and enter each folder even when they run as another
// user.
const QFileDevice::Permissions kOpenDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther;
} // namespace

// Binds to port 0 so the kernel picks a free port, then reads it back with getsockname and closes
// the socket. The port is therefore not held, and a later bind may take it. Returns 0 when socket,
// bind or getsockname fails.
uint16_t FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// A blocking connect that is true only when a listener accepted; the connection is closed at once.
bool LoopbackPortOpen(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return open;
}

// Ends httpd before m_dir is destroyed and takes the folder with it.
ApacheServer::~ApacheServer() { Stop(); }

QByteArray ApacheServer::DigestRealm() {
    // Longer than 127 characters once inside the challenge, and with blanks in it.
    return "VQR-7410 test realm of the setup wizard's HTTP client, with blanks, a comma, and more";
}

// Each byte is (7i + i/251) mod 251, so values run from 0 to 250. For example, i=0 gives 0, i=1
// gives 7, i=36 gives 252 mod 251 = 1, and i=251 gives 1758 mod 251 = 1. The i/251 term shifts the
// cycle, so the bytes do not repeat every 251.
QByteArray ApacheServer::PatternBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) % 251);
    return bytes;
}

// Both are empty before the first Start. After Stop they still name files, because the folder
// stays until the next Start or destruction.
QString ApacheServer::CaFile() const { return m_dir ? m_dir->filePath("tls/ca.crt") : QString(); }
QString ApacheServer::ErrorLog() const { return m_dir ? m_dir->filePath("logs/error.log") : QString(); }

// Merging the channels puts the tool's prompts and errors into one stream for the error text. The
// input is written and the write channel closed, so a tool reading standard input sees its end. A
// start beyond 10 s, a run beyond 60 s, a crash or a non-zero exit code counts as failure.
bool ApacheServer::Run(const QString& program, const QStringList& args, const QByteArray& input,
                       QString& error) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        error = program + QStringLiteral(" does not start: ") + p.errorString();
        return false;
    }
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = program + ' ' + args.join(' ') + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

// Needs the tls folder, which WriteFiles makes beforehand. The CA is made before the server
// certificate, which is signed with it through &ca; camera is made with no issuer.
bool ApacheServer::MakeCertificates(QString& error) {
    const QString tls = m_dir->filePath("tls");
    // The CA, a server certificate for "localhost" signed by it, and a self-signed one.
    TestCertificate ca, server, camera;
    if (!ca.Make("VQR throw-away test CA",
                 {{"basicConstraints", "critical,CA:TRUE"},
                  {"keyUsage", "critical,keyCertSign,cRLSign"},
                  {"subjectKeyIdentifier", "hash"}},
                 nullptr, &error) ||
        !server.Make("localhost",
                     {{"subjectAltName", "DNS:localhost"},
                      {"basicConstraints", "CA:FALSE"},
                      {"extendedKeyUsage", "serverAuth"},
                      {"authorityKeyIdentifier", "keyid"}},
                     &ca, &error) ||
        !camera.Make("IP camera", {{"basicConstraints", "critical,CA:TRUE"}, {"subjectKeyIdentifier", "hash"}},
                     nullptr, &error))
        return false;
    // These file names are shared with CaFile and with the SSLCertificate lines in kConfig.
    if (!ca.WriteCertificate(tls + "/ca.crt") || !server.WriteCertificate(tls + "/server.crt") ||
        !server.WriteKey(tls + "/server.key") || !camera.WriteCertificate(tls + "/camera.crt") ||
        !camera.WriteKey(tls + "/camera.key")) {
        error = QStringLiteral("cannot write the certificates to ") + tls;
        return false;
    }
    return true;
}

bool ApacheServer::WriteFiles(QString& error) {
    QDir root(m_dir->path());
    // Each folder is made and opened to all with kOpenDir. cgi holds the scripts, and logs holds
    // the pid file, error log, mutex and TLS session cache named in kConfig.
    for (const char* sub : {"htdocs", "htdocs/open", "htdocs/d", "htdocs/b", "cgi", "logs", "tls"}) {
        if (!root.mkpath(sub) || !QFile::setPermissions(root.filePath(sub), kOpenDir)) {
            error = QStringLiteral("cannot make ") + root.filePath(sub);
            return false;
        }
    }
    // The server's children may run as another user: the tree must be readable by all.
    QFile::setPermissions(root.path(), kOpenDir);
    for (const char* area : {"open", "d", "b"}) {
        const QString dir = root.filePath(QStringLiteral("htdocs/") + area);
        // hello.txt holds "hello" in open and "d ok" or "b ok" in the other two areas, so a client
        // can tell which area answered.
        if (!WriteFile(dir + "/hello.txt", QByteArray(area) == "open" ? "hello" : QByteArray(area) + " ok") ||
            !WriteFile(dir + "/body64k.bin", PatternBytes(65536)) ||
            !WriteFile(dir + "/body100k.bin", PatternBytes(100000))) {
            error = QStringLiteral("cannot write the documents");
            return false;
        }
    }
    for (const Script& s : kScripts) {
        if (!WriteFile(root.filePath(QStringLiteral("cgi/") + s.name), s.text,
                       QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)) {
            error = QStringLiteral("cannot write the scripts");
            return false;
        }
    }

    // User files, made by Apache's own tools. htdigest reads the password twice from the
    // terminal, or from standard input when there is none: setsid takes the terminal away.
    const QString digestUsers = root.filePath("digest.users");
    const QString basicUsers = root.filePath("basic.users");
    const QByteArray grusse = "gr\xfc\xdf" "e"; // "grüße" in windows-1252
    const QString realm = QString::fromLatin1(DigestRealm());
    // The first htdigest call and the first htpasswd call pass -c to create their files, and the
    // later calls add users to them. htpasswd -b takes the password from the command line, so
    // "empty" gets an empty one, while -i reads it from standard input, which passes the bytes
    // unchanged. The realm given to htdigest is the same DigestRealm that fills AuthName.
    if (!Run("setsid", {"htdigest", "-c", digestUsers, realm, "alice"}, "secret\nsecret\n", error) ||
        !Run("setsid", {"htdigest", digestUsers, realm, "juergen"}, grusse + '\n' + grusse + '\n', error) ||
        !Run("htpasswd", {"-c", "-b", basicUsers, "bob", "pw"}, {}, error) ||
        !Run("htpasswd", {"-b", basicUsers, "empty", ""}, {}, error) ||
        !Run("htpasswd", {"-i", basicUsers, "juergen"}, grusse, error))
        return false;
    // Made read-only for everyone once written, so children running as nobody can still check
    // passwords.
    QFile::setPermissions(digestUsers, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(basicUsers, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    if (!MakeCertificates(error)) return false;

    // Each FreeLoopbackPort call closes its socket, so the kernel may hand back a port it just
    // gave out; the loops retry until the three ports differ.
    m_httpPort = FreeLoopbackPort();
    do m_tlsPort = FreeLoopbackPort();
    while (m_tlsPort == m_httpPort);
    do m_selfPort = FreeLoopbackPort();
    while (m_selfPort == m_httpPort || m_selfPort == m_tlsPort);
    QByteArray config = kConfig;
    config.replace("@ROOT@", root.path().toLocal8Bit())
        .replace("@MODULES@", kModules)
        .replace("@HTTP@", QByteArray::number(m_httpPort))
        .replace("@TLS@", QByteArray::number(m_tlsPort))
        .replace("@SELF@", QByteArray::number(m_selfPort))
        .replace("@REALM@", DigestRealm())
        // Apache refuses to serve as root; its children then run as nobody.
        .replace("@USER@", ::geteuid() == 0 ? "User nobody\nGroup nogroup" : "");
    if (!WriteFile(root.filePath("httpd.conf"), config)) {
        error = QStringLiteral("cannot write httpd.conf");
        return false;
    }
    return true;
}

bool ApacheServer::Start(QString& error) {
    // Calling Stop first means a second Start ends the earlier httpd. Replacing m_dir then
    // releases the old folder, which is removed unless VQR_KEEP_APACHE was set.
    Stop();
    // Under /tmp, which every user may pass through, in case the children run as nobody.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/vqr-apache-XXXXXX"));
    m_dir->setAutoRemove(qEnvironmentVariableIsEmpty("VQR_KEEP_APACHE"));
    if (!m_dir->isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!WriteFiles(error)) return false;
    m_httpd.setProcessChannelMode(QProcess::MergedChannels);
    // A session of its own: when httpd stops it signals its whole process group,
    // which must not be ours.
    m_httpd.setChildProcessModifier([] { ::setsid(); });
    // -DFOREGROUND keeps httpd from detaching, so m_httpd tracks the parent process that Stop
    // later signals. -f and -d point it at the generated config and ServerRoot.
    m_httpd.start(kHttpd, {"-f", m_dir->filePath("httpd.conf"), "-d", m_dir->path(), "-DFOREGROUND"});
    if (!m_httpd.waitForStarted(10000)) {
        error = QStringLiteral("apache2 does not start: ") + m_httpd.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 20 s and succeeds only when all three ports accept. waitForFinished(50) is
    // the pause between rounds and also ends the wait early when httpd has already exited.
    while (clock.elapsed() < 20000) {
        if (LoopbackPortOpen(m_httpPort) && LoopbackPortOpen(m_tlsPort) && LoopbackPortOpen(m_selfPort))
            return true;
        if (m_httpd.waitForFinished(50)) break; // it gave up: the log says why
    }
    // If the log cannot be opened, readAll returns nothing and the error holds only httpd's own
    // output.
    QFile log(ErrorLog());
    log.open(QIODevice::ReadOnly);
    error = QStringLiteral("apache2 did not come up: ") + QString::fromLocal8Bit(m_httpd.readAll()) +
            QString::fromLocal8Bit(log.readAll());
    Stop();
    return false;
}

// Only ends the process; the folder and ports stay set. terminate asks httpd to stop, and kill
// follows after 10 s.
void ApacheServer::Stop() {
    if (m_httpd.state() != QProcess::NotRunning) {
        m_httpd.terminate(); // a graceful stop of the parent ends its children too
        if (!m_httpd.waitForFinished(10000)) {
            m_httpd.kill();
            m_httpd.waitForFinished(5000);
        }
    }
}
