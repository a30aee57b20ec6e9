#pragma once
// One wizard at a time per user: the first start listens on a local socket in the user's
// private runtime folder; a later start finds it there, asks it to come to the front, and
// ends. A socket left behind by a run that crashed is found dead and replaced.

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,   // this start listens now: it is the one wizard
        Raised,  // another wizard runs and was asked to come to the front
        NotAnswering, // another wizard holds the socket but did not answer: it may hang
        Unguarded // no private folder or socket to be had: this start runs without the guard
    };
    // folder: the user's private runtime folder for the wizard (empty: no guard).
    explicit SingleInstance(QString folder, QObject* parent = nullptr);

    // Takes the place of the one wizard, or hands over to the wizard that has it. Waits at
    // most a few seconds for a wizard that does not answer.
    Claim Start();
    // Called on the interface thread when a later start asks this wizard to come forward.
    void SetRaiseHandler(std::function<void()> raise) { m_raise = std::move(raise); }
    QString SocketPath() const;

private:
    void OnConnection();

    QString m_folder;
    QLocalServer m_server;
    std::function<void()> m_raise;
};
