#include "SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>

namespace {
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 3000;
const QByteArray kRaise = "raise\n";
const QByteArray kRaised = "raised\n";
} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

QString SingleInstance::SocketPath() const {
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(QStringLiteral("instance"));
}

SingleInstance::Claim SingleInstance::Start() {
    const QString path = SocketPath();
    if (path.isEmpty()) return Claim::Unguarded;
    // Two starts at the same moment take turns: the one that looks second finds the
    // first listening. A lock left by a crashed run is stale once its process is gone.
    QLockFile lock(QDir(m_folder).filePath(QStringLiteral("instance.lock")));
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(kAnswerMs);

    QLocalSocket peer;
    peer.connectToServer(path);
    if (peer.waitForConnected(kConnectMs)) {
        peer.write(kRaise);
        if (peer.waitForBytesWritten(kAnswerMs) && peer.waitForReadyRead(kAnswerMs)) {
            if (peer.readLine().startsWith("raised")) return Claim::Raised;
        }
        // Something listens but does not answer as a wizard does: a wizard that hangs.
        // Starting a second one beside it is what the guard is there to prevent.
        return Claim::NotAnswering;
    }
    if (!locked) return Claim::Unguarded;
    // Nobody answers: whatever socket file is there was left by a run that ended.
    QLocalServer::removeServer(path);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(path) ? Claim::First : Claim::Unguarded;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* peer = m_server.nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            if (!peer->canReadLine()) return;
            const QByteArray line = peer->readLine();
            if (line == kRaise) {
                if (m_raise) m_raise();
                peer->write(kRaised);
            }
            peer->disconnectFromServer();
        });
    }
}
