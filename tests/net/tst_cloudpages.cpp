// The cloud service page and the summary page through the real controller (offscreen),
// against vqr-sim's recorders and its orbnest portal over verified TLS inside the private
// test network: sign-up and sign-in that end with the recorder bound and registered,
// refusals that mark the inputs they concern, a bind refusal that leaves the recorder
// unregistered, a registration the recorder does not confirm, a lost sign-up answer,
// portals that cannot be reached or trusted, option 3, and the summary's GO TO NVR and
// FINISH with its desktop link.

#include "CDirivButton.h"
#include "CErrorPage.h"
#include "CInterDialog.h"
#include "CListCtrlVScrollbar.h"
#include "CMyEditCtrl2.h"
#include "COrbnestServiceDlg.h"
#include "CQuestionPage.h"
#include "CSummaryDlg.h"
#include "CSummaryScrollView.h"
#include "CSummaryTable.h"
#include "DiscoveryProtocol.h"
#include "Folders.h"
#include "ModalScript.h"
#include "PageTable.h"
#include "Shell.h"
#include "TestNetwork.h"
#include "WizardMessages.h"
#include "WizardState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
const QString kAdminPassword = QStringLiteral("Admin123");
const QPoint kNext(458, 556);

struct Recorder {
    const char* ip;
    uint16_t port;
    const char* number;
};
// One recorder per story, so that a binding or registration of one never meets another.
const Recorder kSignUp{"192.0.2.20", 8080, "72000020"};
const Recorder kSignIn{"192.0.2.21", 80, "72000021"};
const Recorder kRefusals{"192.0.2.22", 80, "72000022"};
const Recorder kOwned{"192.0.2.23", 80, "72009999"}; // its number is bound to another account
const Recorder kSlowConfirm{"192.0.2.24", 80, "72000024"};
const Recorder kNeverConfirms{"192.0.2.25", 80, "72000025"};
const Recorder kLostReply{"192.0.2.26", 80, "72000026"};
const Recorder kOffline{"192.0.2.27", 80, "72000027"};
const QString kPortal = QStringLiteral("https://192.0.2.80/");
const QString kLossyPortal = QStringLiteral("https://192.0.2.59/"); // another vqr-sim, another test CA
const QString kDeadPortal = QStringLiteral("https://192.0.2.58/");  // nothing listens there
// A third vqr-sim: a portal that sends its refusals with HTTP status 400.
const QString kStrictPortal = QStringLiteral("https://192.0.2.57/");

int RecorderIndex(const Recorder& r) {
    return QString::fromLatin1(r.ip).section('.', 3).toInt() - 20;
}

RecorderRecord Record(const Recorder& r) {
    Discovery::SearchReply reply;
    reply.model = "VQR-7410";
    reply.httpPort = r.port;
    Discovery::ParseIpText(QString::fromLatin1(r.ip), &reply.ip);
    const QByteArray bytes = Discovery::BuildSearchReply(reply);
    return RecorderRecord::FromDatagram(bytes.constData(), int(bytes.size()), 0);
}

QString CaOf(const SimProcess& sim) {
    for (const QByteArray& line : sim.Output().split('\n'))
        if (line.startsWith("vqr-sim: test CA certificate: ")) return QString::fromLocal8Bit(line.mid(30));
    return {};
}
} // namespace

class TestCloudPages : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    SimProcess m_sim;   // the recorders and the portal
    SimProcess m_lossy;  // a portal that drops its first sign-up answer
    SimProcess m_strict; // a portal that refuses with HTTP 400
    QString m_ca, m_lossyCa, m_strictCa;
    std::unique_ptr<CInterDialog> m_c;
    QStringList m_opened;
    // An error overlay that no step of the test answers (an error where a registration was
    // expected) would wait for a click until the test's time runs out: after 10 s it is
    // closed, and its text fails the test.
    QTimer m_strayGuard;
    QElapsedTimer m_strayFor;
    QString m_stray;

    void GuardStrayErrors() {
        auto* error = qobject_cast<CErrorPage*>(Overlays::Current());
        if (!error) {
            m_strayFor.invalidate();
            return;
        }
        if (!m_strayFor.isValid()) m_strayFor.start();
        if (m_strayFor.elapsed() < 10000) return;
        m_stray = error->MessageText();
        m_strayFor.invalidate();
        ModalScript::ClickAt(error, error->findChild<QWidget*>("close")->geometry().center());
    }

    QJsonObject State(const QString& file = "state.json") {
        QFile f(m_dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    QJsonObject RecorderState(const Recorder& r) {
        return State()["recorders"].toArray()[RecorderIndex(r)].toObject();
    }
    QJsonObject Account(const QString& email, const QString& file = "state.json") {
        for (const QJsonValue v : State(file)["portal"].toObject()["accounts"].toArray())
            if (v.toObject()["email"].toString() == email) return v.toObject();
        return {};
    }
    int PortalRequests(const QString& file = "state.json") {
        return int(State(file)["portal"].toObject()["requests"].toArray().size());
    }

    // The wizard on the cloud page, as the camera page leaves it for this recorder.
    void Open(const Recorder& r, const QString& portal = kPortal, const QString& ca = QString()) {
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
        PageContext& context = m_c->Context();
        context.Worker().SetCloudCaFile(ca.isEmpty() ? m_ca : ca);
        WizardState& s = context.State();
        s.recorderAddress = QString::fromLatin1(r.ip);
        s.recorderKey = Discovery::MacText(Record(r).Mac());
        s.adminUser = QStringLiteral("admin");
        s.adminPassword = kAdminPassword;
        s.chosenRecorder = Record(r);
        for (const char* text : {"1;192.0.2.40;00:1b:7e:c0:02:28;Vexaro;VQC-9924;admin;;0;1",
                                 "0;192.0.2.41;00:1b:7e:c0:02:29;Vexaro;VQC-9931;admin;;-1;1"}) {
            s.cameras.push_back(std::make_unique<CameraRecord>(CameraRecord::FromText(text)));
        }
        s.cameras.front()->selected = 1; // only the first is on the recorder
        context.Cloud() =
            CloudTexts::FromPortalText(QStringLiteral("0&1&%1&%2&001B7E0000%3&VQR-7410&http://%4/")
                                           .arg(portal, r.number, r.number + 6, r.ip));
        PostWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_NEXT, PAGE_CLOUD - PAGE_HOME - 1);
        QTRY_COMPARE(m_c->CurrentPage()->objectName(), QStringLiteral("COrbnestServiceDlg"));
        QCOMPARE(m_c->PageIndex(), int(PAGE_CLOUD));
    }
    COrbnestServiceDlg* CloudPage() const { return qobject_cast<COrbnestServiceDlg*>(m_c->CurrentPage()); }
    CSummaryDlg* Summary() const { return qobject_cast<CSummaryDlg*>(m_c->CurrentPage()); }

    // A click on a control: at its middle, or at its left end (a link's text starts there).
    void Click(const QString& control, bool atLeft = false) {
        QWidget* page = m_c->CurrentPage();
        QWidget* w = page->findChild<QWidget*>(control);
        QVERIFY2(w && w->isVisible(), qPrintable(control));
        const QRect r = w->geometry();
        ModalScript::ClickAt(page, atLeft ? QPoint(r.left() + 12, r.center().y()) : r.center());
        QCoreApplication::processEvents();
    }
    // Clicks Next, and waits for all it started (the waiting overlay, the answer) to end.
    void ClickNext() {
        ModalScript::ClickAt(m_c->CurrentPage(), kNext);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void Type(const char* input, const QString& text) {
        auto* edit = m_c->CurrentPage()->findChild<CMyEditCtrl2*>(QLatin1String(input));
        QVERIFY(edit && edit->isVisible());
        edit->setFocus();
        edit->clear();
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text); // as an input method would
        QCOMPARE(edit->text(), text);
        QCoreApplication::processEvents();
    }
    void SignIn(const QString& email, const QString& password) {
        Click("option1");
        Type("email", email);
        Type("password", password);
    }
    void SignUp(const QString& email, const QString& password, const QString& confirm) {
        Click("option2");
        QVERIFY(!CloudPage()->NextButton()->isEnabled()); // not before the terms are accepted
        Type("email", email);
        Type("password", password);
        Type("confirm", confirm);
        Type("firstName", QString::fromUtf8("Zoë"));
        Type("lastName", QStringLiteral("O'Neil & Sons"));
        Click("terms");
        QVERIFY(CloudPage()->TermsAccepted());
        QVERIFY(CloudPage()->NextButton()->isEnabled());
    }
    // The summary's rows under a section title.
    QList<SummaryRow> Rows(const QString& title) {
        for (const SummarySection& s : Summary()->View()->Table()->Sections())
            if (s.title == title) return s.rows;
        return {};
    }
    bool HasSection(const QString& title) {
        for (const SummarySection& s : Summary()->View()->Table()->Sections())
            if (s.title == title) return true;
        return false;
    }
    // Registered: the portal holds the binding, the recorder its registration, and the
    // summary shows the account and the camera on the recorder.
    void ExpectRegistered(const Recorder& r, const QString& email, const QString& password,
                          const QString& portalState = "state.json") {
        QVERIFY2(m_stray.isEmpty(), qPrintable("an error overlay instead: " + m_stray));
        QTRY_COMPARE(m_c->CurrentPage()->objectName(), QStringLiteral("CSummaryDlg"));
        QVERIFY(Account(email, portalState)["hubs"].toArray().contains(QString::fromLatin1(r.number)));
        const QJsonObject cloud = RecorderState(r)["cloud"].toObject();
        QCOMPARE(cloud["regstatus"].toInt(), 1);
        QCOMPARE(cloud["email"].toString(), email);
        QCOMPARE(cloud["password"].toString(), password);
        QCOMPARE(m_c->Context().State().cloudEmail, email);
        const QList<SummaryRow> account = Rows("orbnest");
        QCOMPARE(account.size(), 2);
        QCOMPARE(account[0].value, email);
        QCOMPARE(account[1].value, password);
        const QList<SummaryRow> cameras = Rows("Cameras");
        QCOMPARE(cameras.size(), 1);
        QCOMPARE(cameras[0].label, QStringLiteral("VQC-9924"));
    }
    void ExpectUnregistered(const Recorder& r) {
        const QJsonObject cloud = RecorderState(r)["cloud"].toObject();
        QCOMPARE(cloud["regstatus"].toInt(), 0);
        QCOMPARE(cloud["email"].toString(), QString());
        QCOMPARE(m_c->CurrentPage()->objectName(), QStringLiteral("COrbnestServiceDlg"));
        QCOMPARE(m_c->Context().State().cloudEmail, QString());
    }
    // The error overlay: its text is read, then it is closed.
    static void ReadAndClose(ModalScript& script, QString* error) {
        script.Then("CErrorPage", [error](QWidget* w) {
            *error = static_cast<CErrorPage*>(w)->MessageText();
            ModalScript::ClickAt(w, w->findChild<QWidget*>("close")->geometry().center());
        });
    }
    // FINISH: the link on the desktop, then the wizard closes.
    void Finish() {
        Click("finish");
        QTRY_VERIFY(!m_c->isVisible());
    }
    QByteArray LinkText(const QString& name) {
        QFile f(QDir(Folders::Desktop()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        connect(&m_strayGuard, &QTimer::timeout, this, [this] { GuardStrayErrors(); });
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
        Folders::OverrideTempBase(m_dir.path());
        Folders::OverrideAppData(m_dir.filePath("appdata"));
        Folders::OverrideDesktop(m_dir.filePath("Desktop"));
        Folders::OverrideIcons(m_dir.filePath("icons/hicolor"));
        Shell::SetOpener([this](const QString& what) {
            m_opened << what;
            return true;
        });
        QStringList args{
            "--state", m_dir.filePath("state.json"), "--portal",
            "ip=192.0.2.80,account=demo@example.com:demo1234,account=owner@example.com:owner123"};
        for (const Recorder* r : {&kSignUp, &kSignIn, &kRefusals, &kOwned, &kSlowConfirm, &kNeverConfirms,
                                  &kLostReply, &kOffline}) {
            QString fields = QStringLiteral("ip=%1,http=%2,password=%3,number=%4")
                                 .arg(QLatin1String(r->ip))
                                 .arg(r->port)
                                 .arg(kAdminPassword, QLatin1String(r->number));
            if (r == &kSlowConfirm) fields += ",regzeros=5";
            if (r == &kNeverConfirms) fields += ",regzeros=1000000";
            args << "--recorder" << fields;
        }
        QString error;
        QVERIFY2(m_sim.Start(args, &error), qPrintable(error));
        m_ca = CaOf(m_sim);
        QVERIFY(!m_ca.isEmpty());
        QVERIFY2(m_lossy.Start({"--state", m_dir.filePath("lossy.json"), "--portal",
                                "ip=192.0.2.59,web=drop*1@/signin"},
                               &error),
                 qPrintable(error));
        m_lossyCa = CaOf(m_lossy);
        QVERIFY(!m_lossyCa.isEmpty());
        QVERIFY2(m_strict.Start({"--state", m_dir.filePath("strict.json"), "--portal",
                                 "ip=192.0.2.57,refusals=400,account=demo@example.com:demo1234"},
                                &error),
                 qPrintable(error));
        m_strictCa = CaOf(m_strict);
        QVERIFY(!m_strictCa.isEmpty());
    }
    void cleanupTestCase() {
        Shell::SetOpener({});
        QVERIFY2(m_sim.Stop(), m_sim.Output().right(2000).constData());
        QVERIFY2(m_lossy.Stop(), m_lossy.Output().right(2000).constData());
        QVERIFY2(m_strict.Stop(), m_strict.Output().right(2000).constData());
    }
    void init() {
        m_opened.clear();
        m_stray.clear();
        m_strayFor.invalidate();
        m_strayGuard.start(250);
    }
    void cleanup() {
        m_strayGuard.stop();
        m_c.reset();
        QVERIFY2(m_stray.isEmpty(), qPrintable("an error overlay nothing answered: " + m_stray));
    }

    // A new account: signed up, bound, registered; the summary shows it, GO TO NVR opens
    // the recorder at its announced port, FINISH leaves the portal's link.
    void signUpNewAccount() {
        Open(kSignUp);
        ModalScript script;
        script.Then("CTermPage", [](QWidget* w) {
            ModalScript::ClickAt(w, w->findChild<QWidget*>("close")->geometry().center());
        });
        Click("option2");
        Click("termsLink", true);
        QVERIFY(script.Done());
        const QString password = QStringLiteral("Secret77");
        SignUp("new.user@example.com", password, password);
        ClickNext();
        ExpectRegistered(kSignUp, "new.user@example.com", password);
        QVERIFY(script.Seen().contains("CWaitingPage"));
        const QJsonObject account = Account("new.user@example.com");
        QCOMPARE(account["name_first"].toString(), QString::fromUtf8("Zoë"));
        QCOMPARE(account["name_last"].toString(), QStringLiteral("O'Neil & Sons"));

        Click("goToNvr");
        QCOMPARE(m_opened, QStringList{"http://192.0.2.20:8080/"});
        Finish();
        const QFileInfo link(QDir(Folders::Desktop()).filePath("VQR-7410(72000020).desktop"));
        QVERIFY(link.exists());
        const QByteArray text = LinkText(link.fileName());
        QVERIFY(text.contains("\nType=Link\n"));
        QVERIFY(text.contains("\nURL=https://192.0.2.80/device#72000020?lang=en\n"));
        QVERIFY(!text.contains("Exec"));
        QVERIFY(!link.isExecutable());
    }

    // The demo account: signed in, bound and registered; FINISH leaves the portal's link.
    void signInExistingAccount() {
        Open(kSignIn);
        SignIn("demo@example.com", "demo1234");
        ClickNext();
        ExpectRegistered(kSignIn, "demo@example.com", "demo1234");
        Click("goToNvr");
        QCOMPARE(m_opened, QStringList{"http://192.0.2.21:80/"});
        // No web browser to start: the page says so and offers the address to copy.
        Shell::SetOpener([](const QString&) { return false; });
        ModalScript script;
        QString address;
        script.Then("CErrorPage", [&address](QWidget* w) {
            address = static_cast<CErrorPage*>(w)->Address();
            ModalScript::ClickAt(w, w->findChild<QWidget*>("close")->geometry().center());
        });
        Click("goToNvr");
        QTRY_VERIFY(script.Done());
        Shell::SetOpener([this](const QString& what) {
            m_opened << what;
            return true;
        });
        QCOMPARE(address, QStringLiteral("http://192.0.2.21:80/"));
        Finish();
        const QByteArray text = LinkText("VQR-7410(72000021).desktop");
        QVERIFY2(text.contains("\nURL=https://192.0.2.80/device#72000021?lang=en\n"), text.constData());
    }

    // What the page refuses itself (nothing is sent) and what the portal refuses: the
    // inputs concerned are marked, the message says why, the recorder stays unregistered.
    void refusals_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("emailMarked");
        QTest::addColumn<bool>("passwordMarked");
        QTest::addColumn<QString>("message");
        QTest::newRow("sign-up: e-mail taken") << 2 << "demo@example.com"
                                               << "Secret77"
                                               << "Secret77" << true << true << false << "already exists";
        QTest::newRow("sign-up: e-mail the portal refuses")
            << 2 << "\"anna\\ maria\"@example.com"
            << "Secret77"
            << "Secret77" << true << true << false << "does not accept this e-mail";
        QTest::newRow("sign-up: password the portal refuses")
            << 2 << "short@example.com"
            << "abc"
            << "abc" << true << false << true << "does not accept this password";
        QTest::newRow("sign-up: passwords differ")
            << 2 << "anna@example.com"
            << "Secret77"
            << "Secret78" << false << false << true << "The passwords don't match!";
        QTest::newRow("sign-up: malformed e-mail")
            << 2 << "anna@localhost"
            << "Secret77"
            << "Secret77" << false << true << false << "Invalid email address!";
        QTest::newRow("sign-in: wrong password")
            << 1 << "demo@example.com"
            << "wrong-one"
            << "" << true << false << true << "The password is incorrect.";
        QTest::newRow("sign-in: no such account") << 1 << "nobody@example.com"
                                                  << "demo1234"
                                                  << "" << true << true << false << "no orbnest account";
        QTest::newRow("sign-in: malformed e-mail")
            << 1 << "demo.example.com"
            << "demo1234"
            << "" << false << true << false << "Invalid email address!";
        // The same refusals from a portal that sends them with HTTP 400: the reason in the
        // body counts, not the status (no "Check Network Failed!").
        QTest::newRow("sign-up: e-mail taken (HTTP 400)") << 2 << "demo@example.com"
                                                          << "Secret77"
                                                          << "Secret77" << true << true << false << "already exists";
        QTest::newRow("sign-in: wrong password (HTTP 400)") << 1 << "demo@example.com"
                                                            << "wrong-one"
                                                            << "" << true << false << true
                                                            << "The password is incorrect.";
        QTest::newRow("sign-in: no such account (HTTP 400)") << 1 << "nobody@example.com"
                                                             << "demo1234"
                                                             << "" << true << true << false << "no orbnest account";
        QTest::newRow("sign-in: no password") << 1 << "demo@example.com"
                                              << ""
                                              << "" << false << false << true << "Please enter a password.";
    }
    void refusals() {
        QFETCH(int, option);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(bool, sent);
        QFETCH(bool, emailMarked);
        QFETCH(bool, passwordMarked);
        QFETCH(QString, message);
        const bool strict = QByteArray(QTest::currentDataTag()).endsWith("(HTTP 400)");
        const QString portalState = strict ? "strict.json" : "state.json";
        if (strict)
            Open(kRefusals, kStrictPortal, m_strictCa);
        else
            Open(kRefusals);
        const int before = PortalRequests(portalState);
        if (option == 2)
            SignUp(email, password, confirm);
        else
            SignIn(email, password);
        ClickNext();
        QVERIFY2(CloudPage()->ErrorText().contains(message), qPrintable(CloudPage()->ErrorText()));
        QVERIFY(CloudPage()->ErrorText().startsWith("Error: "));
        QCOMPARE(CloudPage()->IsMarked(COrbnestServiceDlg::IDC_EMAIL), emailMarked);
        QCOMPARE(CloudPage()->IsMarked(COrbnestServiceDlg::IDC_PASSWORD), passwordMarked);
        if (option == 2) QCOMPARE(CloudPage()->IsMarked(COrbnestServiceDlg::IDC_CONFIRM), passwordMarked);
        QCOMPARE(PortalRequests(portalState) - before, sent ? 1 : 0);
        ExpectUnregistered(kRefusals);
        QVERIFY(Account("anna@example.com", portalState).isEmpty());
        // Correcting a marked input takes its mark away.
        const char* marked = emailMarked ? "email" : "password";
        Type(marked, "x");
        QVERIFY(!CloudPage()->IsMarked(emailMarked ? COrbnestServiceDlg::IDC_EMAIL
                                                   : COrbnestServiceDlg::IDC_PASSWORD));
    }

    // The portal does not bind the recorder (its number belongs to another account): the
    // recorder is never told it is registered, and the user reads why.
    void bindRefused() {
        {
            RecorderWorker owner;
            owner.SetCloudCaFile(m_ca);
            QVERIFY(owner.CloudSignIn("192.0.2.80", "wizard", "VQR-7410_2.01.00", "en", "owner@example.com",
                                      "owner123"));
            QTRY_COMPARE_WITH_TIMEOUT(owner.State(), int32_t(RecorderWorker::Succeeded), 20000);
            QVERIFY(
                owner.CloudBind("192.0.2.80", "wizard", "VQR-7410_2.01.00", "en", kOwned.number, "x", "y"));
            QTRY_COMPARE_WITH_TIMEOUT(owner.State(), int32_t(RecorderWorker::Succeeded), 20000);
            QVERIFY(owner.CloudReplyText().contains("success"));
        }
        Open(kOwned);
        SignIn("demo@example.com", "demo1234");
        ClickNext();
        QVERIFY2(CloudPage()->ErrorText().contains("already registered to another orbnest account"),
                 qPrintable(CloudPage()->ErrorText()));
        ExpectUnregistered(kOwned);
        QVERIFY(!Account("demo@example.com")["hubs"].toArray().contains(QString::fromLatin1(kOwned.number)));
        QCOMPARE(RecorderState(kOwned)["requests"].toInt(), 0); // nothing at all reached the recorder
    }

    // The recorder answers "0" a few times before it confirms: asked again, then registered.
    void registrationConfirmedAfterRetries() {
        Open(kSlowConfirm);
        SignIn("demo@example.com", "demo1234");
        ClickNext();
        ExpectRegistered(kSlowConfirm, "demo@example.com", "demo1234");
    }

    // The recorder never confirms: after a bounded time the user is told that the NVR is
    // on the account and will finish on its own; CANCEL stays on the page, CONTINUE goes
    // on to the summary with the account. The recorder is never told it is registered.
    void registrationNeverConfirmed_data() {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("CANCEL") << false;
        QTest::newRow("CONTINUE") << true;
    }
    void registrationNeverConfirmed() {
        QFETCH(bool, goOn);
        Open(kNeverConfirms);
        SignIn("demo@example.com", "demo1234");
        ModalScript script;
        QString asked;
        script.Then("CQuestionPage", [&asked, goOn](QWidget* w) {
            asked = static_cast<CQuestionPage*>(w)->MessageText();
            ModalScript::ClickAt(w, w->findChild<QWidget*>(goOn ? "ok" : "cancel")->geometry().center());
        });
        QElapsedTimer clock;
        clock.start();
        ClickNext();
        QTRY_VERIFY_WITH_TIMEOUT(script.Done(), 60000);
        QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(asked.contains("will finish registering on its own"), qPrintable(asked));
        QVERIFY(RecorderState(kNeverConfirms)["requests"].toInt() > 4); // it was asked again and again
        if (!goOn) {
            QVERIFY2(CloudPage()->ErrorText().contains("has not confirmed the registration"),
                     qPrintable(CloudPage()->ErrorText()));
            ExpectUnregistered(kNeverConfirms);
            return;
        }
        QTRY_COMPARE(m_c->CurrentPage()->objectName(), QStringLiteral("CSummaryDlg"));
        QCOMPARE(Rows("orbnest").value(0).value, QStringLiteral("demo@example.com"));
        QVERIFY(Account("demo@example.com")["hubs"].toArray().contains(QString::fromLatin1(kNeverConfirms.number)));
        QCOMPARE(RecorderState(kNeverConfirms)["cloud"].toObject()["regstatus"].toInt(), 0);
    }

    // The first sign-up's answer is lost on the way back (the account was made); its
    // retry finds the e-mail taken, so the same e-mail and password sign in instead.
    void lostSignUpAnswer() {
        Open(kLostReply, kLossyPortal, m_lossyCa);
        const QString password = QStringLiteral("Lost4ever");
        SignUp("lost@example.com", password, password);
        ClickNext();
        ExpectRegistered(kLostReply, "lost@example.com", password, "lossy.json");
        QStringList results;
        for (const QJsonValue v : State("lossy.json")["portal"].toObject()["requests"].toArray())
            results << v.toObject()["path"].toString() + " " + v.toObject()["result"].toString();
        QCOMPARE(results, (QStringList{"/signin success", "/signin SIGNUPERR006", "/account/?signin success",
                                       "/account/?add success"}));
    }

    // A portal that nobody answers for, or whose certificate comes from an unknown
    // authority: the page says the cloud could not be reached and offers RETRY, which
    // tries again as typed; nothing reaches a portal, the recorder is not told. A portal
    // address that is no plain host is never tried: "Check Network Failed!".
    void networkFailure_data() {
        QTest::addColumn<QString>("portal");
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("retry");
        QTest::newRow("nothing listens, sign-in") << kDeadPortal << 1 << true;
        QTest::newRow("unknown authority, sign-in") << kLossyPortal << 1 << true;
        QTest::newRow("unknown authority, sign-up") << kLossyPortal << 2 << true;
        QTest::newRow("not a plain host") << "https://192.0.2.80\"/" << 1 << false;
    }
    void networkFailure() {
        QFETCH(QString, portal);
        QFETCH(int, option);
        QFETCH(bool, retry);
        Open(kOffline, portal); // trusting only the main portal's authority
        const QByteArray lossyBefore = m_lossy.Output();
        const int mainBefore = PortalRequests();
        if (option == 2)
            SignUp("anna@example.com", "Secret77", "Secret77");
        else
            SignIn("demo@example.com", "demo1234");
        QString error;
        QStringList asked;
        ModalScript script;
        if (retry) {
            for (const char* answer : {"ok", "cancel"}) // RETRY once, then CANCEL
                script.Then("CQuestionPage", [&asked, answer](QWidget* w) {
                    asked << static_cast<CQuestionPage*>(w)->MessageText();
                    ModalScript::ClickAt(w, w->findChild<QWidget*>(answer)->geometry().center());
                });
        } else {
            ReadAndClose(script, &error);
        }
        ClickNext();
        QTRY_VERIFY_WITH_TIMEOUT(script.Done(), 30000);
        QTRY_VERIFY(!Overlays::Current());
        if (retry) {
            QCOMPARE(asked.size(), 2);
            for (const QString& text : asked)
                QVERIFY2(text.contains("could not reach the orbnest cloud service"), qPrintable(text));
        } else {
            QCOMPARE(error, QStringLiteral("Check Network Failed!"));
        }
        QCOMPARE(m_lossy.Output().mid(lossyBefore.size()).count("POST"), 0); // no form, no password
        QCOMPARE(PortalRequests(), mainBefore);
        ExpectUnregistered(kOffline);
        QVERIFY(CloudPage()->NextButton()->isEnabled()); // the user may try again
    }

    // Option 3 sends nothing; the summary has no cloud section, and the shortcut opens
    // the recorder's own web page.
    void withoutTheService() {
        Open(kOffline);
        const int portalBefore = PortalRequests();
        const int recorderBefore = RecorderState(kOffline)["requests"].toInt();
        Click("option3");
        QVERIFY(!m_c->CurrentPage()->findChild<QWidget*>("email")->isVisible());
        ClickNext();
        QTRY_COMPARE(m_c->CurrentPage()->objectName(), QStringLiteral("CSummaryDlg"));
        QCOMPARE(m_c->PageIndex(), int(PAGE_SUMMARY));
        QCOMPARE(m_c->Context().Cloud().cloudSupported, QString());
        QVERIFY(!HasSection("orbnest"));
        QVERIFY(HasSection("NVR") && HasSection("Cameras"));
        QTest::qWait(300);
        QCOMPARE(PortalRequests(), portalBefore);
        QCOMPARE(RecorderState(kOffline)["requests"].toInt(), recorderBefore);
        Finish();
        const QByteArray text = LinkText("VQR-7410.desktop");
        QVERIFY2(text.contains("\nURL=http://192.0.2.27/\n"), text.constData());
    }

    // Nine cameras: the table scrolls, with the wheel and with its bar.
    void summaryScrolls() {
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
        WizardState& s = m_c->Context().State();
        s.recorderAddress = "192.0.2.20";
        s.cloudEmail = "demo@example.com";
        for (int i = 0; i < 10; ++i) {
            s.cameras.push_back(std::make_unique<CameraRecord>(
                CameraRecord::FromText(QString("0;192.0.2.%1;;Vexaro;VQC-%1;admin;;-1;1").arg(40 + i))));
            s.cameras.back()->selected = i < 9 ? 1 : 0;
        }
        m_c->ShowPage(PAGE_SUMMARY);
        QTRY_VERIFY(Summary());
        QCOMPARE(Rows("Cameras").size(), 9);
        CSummaryScrollView* view = Summary()->View();
        QVERIFY(view->CanScroll());
        QVERIFY(view->ScrollBar()->isVisible());
        QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        QVERIFY(view->verticalScrollBar()->value() > 0);
        QCOMPARE(view->Table()->Scroll(), view->verticalScrollBar()->value());
    }

    // A desktop that cannot be written: a short message, then the wizard closes all the same.
    void finishWithoutDesktop() {
        QFile blocker(m_dir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Folders::OverrideDesktop(blocker.fileName() + "/Desktop");
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
        m_c->ShowPage(PAGE_SUMMARY);
        QTRY_VERIFY(Summary());
        QVERIFY(!Summary()->GoToNvrButton()->isEnabled()); // no recorder address to open
        QString error;
        ModalScript script;
        ReadAndClose(script, &error);
        Click("finish");
        QTRY_VERIFY(!m_c->isVisible());
        Folders::OverrideDesktop(m_dir.filePath("Desktop"));
        QCOMPARE(error, QStringLiteral("The shortcut to your NVR could not be placed on the desktop."));
    }
};

QTEST_MAIN(TestCloudPages)
#include "tst_cloudpages.moc"
#include "Overlays.h"
