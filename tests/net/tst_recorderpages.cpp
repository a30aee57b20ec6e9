// The recorder search page and the password page through the real controller, offscreen,
// against vqr-sim inside the private test network, clicked where a user clicks: the
// list and its choice, empty and failed searches, recorders this computer cannot reach,
// a recorder reached by its typed address, both password modes with what the recorder
// answers, and tasks that end with their page.

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton.h"
#include "CErrorPage.h"
#include "CErrorStatic.h"
#include "CImageBox.h"
#include "CInterDialog.h"
#include "CMacDisplayPage.h"
#include "CMyEditCtrl2.h"
#include "CNvrListCtrl.h"
#include "CNvrPwdDlg.h"
#include "CNvrSearchDlg.h"
#include "CNvrUnreachablePage.h"
#include "COverlayPage.h"
#include "CRoundBack.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "NetworkInterfaces.h"
#include "PageTable.h"
#include "TestNetwork.h"
#include "WizardState.h"
#include "gui/ModalScript.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int kSearchEndsMs = 12000;

QString SimPassword(const QString& stateFile, const QString& ip) {
    QFile file(stateFile);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<no state>");
    const QJsonArray recorders =
        QJsonDocument::fromJson(file.readAll()).object().value("recorders").toArray();
    for (const QJsonValue& r : recorders)
        if (r.toObject().value("ip").toString() == ip) return r.toObject().value("password").toString();
    return QStringLiteral("<no recorder>");
}
} // namespace

class TestRecorderPages : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<CInterDialog> m_c;
    std::vector<LocalIPv4> m_addresses; // the computer's two addresses

    CNvrSearchDlg* SearchPage() const { return qobject_cast<CNvrSearchDlg*>(m_c->CurrentPage()); }
    CNvrPwdDlg* PasswordPage() const { return qobject_cast<CNvrPwdDlg*>(m_c->CurrentPage()); }
    WizardState& State() const { return m_c->Context().State(); }

    // A click at a point of the page on screen, delivered to the control that lies there.
    void Click(QPoint at) {
        ModalScript::ClickAt(m_c->CurrentPage(), at);
        QCoreApplication::processEvents();
    }
    void Click(QWidget* control) { Click(control->mapTo(m_c->CurrentPage(), control->rect().center())); }
    // The choice ring at the start of a row.
    void ClickRing(int row) {
        const QRect cell = SearchPage()->List()->CellRect(row, CNvrListCtrl::kRingColumn);
        Click(SearchPage()->List()->viewport()->mapTo(m_c->CurrentPage(), cell.center()));
    }
    void Type(CMyEditCtrl2* edit, const QString& text) {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }
    // Waits for a search the page runs (by itself, or after Rescan) to end.
    bool AwaitSearch() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500 && SearchPage() && !SearchPage()->Searching())
            QTest::qWait(10);
        while (clock.elapsed() < kSearchEndsMs && SearchPage() && SearchPage()->Searching())
            QTest::qWait(20);
        return SearchPage() && !SearchPage()->Searching();
    }
    // Walks the wizard to a page from the welcome page, as its Next buttons do.
    void GoTo(int index) {
        PostWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_HOME, 0);
        for (int i = PAGE_HOME; i < index; ++i)
            PostWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_NEXT, 0);
        QCoreApplication::processEvents();
        QCOMPARE(m_c->PageIndex(), index);
    }
    void OpenSearchPage() {
        GoTo(PAGE_RECORDER_SEARCH);
        QVERIFY(SearchPage());
        QVERIFY(AwaitSearch());
    }
    QStringList Column(int column) const {
        QStringList texts;
        for (int r = 0; r < SearchPage()->List()->RowCount(); ++r)
            texts << SearchPage()->List()->Text(r, column);
        return texts;
    }
    int RowOf(const QString& address) const {
        return int(Column(CNvrListCtrl::kAddressColumn).indexOf(address));
    }
    // Chooses a row and goes on with Next, to the password page once the check is known.
    void ChooseAndGoOn(int row) {
        ClickRing(row);
        Click(SearchPage()->NextButton());
        QTRY_VERIFY_WITH_TIMEOUT(PasswordPage(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(PasswordPage() && !PasswordPage()->Probing() &&
                                     !m_c->Context().AdminCheck().running.load(),
                                 8000);
        QTest::qWait(50);
    }
    // Only the computer's first address searches: each recorder answers once.
    void OneAddress() { OverrideLocalIPv4Addresses(std::vector<LocalIPv4>{m_addresses.front()}); }

private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
        LanguageCatalog::Instance().currentLanguage = 0;
        QVERIFY(LanguageCatalog::Instance().LoadLanguage(0));
        m_addresses = LocalIPv4Addresses();
        QCOMPARE(m_addresses.size(), size_t(2));
    }
    void init() {
        OverrideLocalIPv4Addresses(std::nullopt);
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
    }
    void cleanup() {
        m_c.reset();
        OverrideLocalIPv4Addresses(std::nullopt);
    }

    // Two recorders of the model (one answering by broadcast, one with its web server on
    // 8080) and one of another model: two rows, numbered, the first chosen. The ring
    // chooses, the rest of the row does not. Next writes a copy of the choice, which a
    // later search does not touch; heard on both of the computer's addresses, each
    // recorder is still listed once.
    void listAndChoose() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=192.0.2.20,mac=00:1b:7e:00:00:20,http=8080", "--recorder",
                            "ip=192.0.2.21,mac=00:1b:7e:00:00:21,reply=broadcast", "--recorder",
                            "ip=192.0.2.22,mac=00:1b:7e:00:00:22,model=VQR-2200"},
                           &error),
                 qPrintable(error));
        OneAddress();
        OpenSearchPage();
        CNvrSearchDlg* page = SearchPage();
        CNvrListCtrl* list = page->List();
        QCOMPARE(list->RowCount(), 2);
        QCOMPARE(Column(CNvrListCtrl::kNumberColumn), QStringList({"1", "2"}));
        QStringList addresses = Column(CNvrListCtrl::kAddressColumn);
        addresses.sort();
        QCOMPARE(addresses, QStringList({"192.0.2.20", "192.0.2.21"}));
        QCOMPARE(list->SelectedRow(), 0);
        QVERIFY(page->NextButton()->isEnabled());
        QVERIFY(!page->EmptyLabel()->isVisible());
        QVERIFY(!list->HasWarning(0) && !list->HasWarning(1));

        const int web = RowOf("192.0.2.20");
        ClickRing(1 - web);
        QCOMPARE(list->SelectedRow(), 1 - web);
        const QRect address = list->CellRect(web, CNvrListCtrl::kAddressColumn);
        Click(list->viewport()->mapTo(page, address.center())); // not the ring: nothing changes
        QCOMPARE(list->SelectedRow(), 1 - web);
        QCOMPARE(page->ChosenMacLabel(), list->Text(1 - web, CNvrListCtrl::kMacColumn).remove(':'));

        ChooseAndGoOn(web);
        QCOMPARE(State().recorderAddress, QStringLiteral("192.0.2.20"));
        QCOMPARE(State().recorderKey, QStringLiteral("00:1b:7e:00:00:20"));
        QCOMPARE(State().adminUser, QStringLiteral("admin"));
        QVERIFY(State().chosenRecorder.has_value());
        QCOMPARE(State().chosenRecorder->HttpPort(), uint16_t(8080));
        QCOMPARE(PasswordPage()->CurrentMode(), CNvrPwdDlg::kCreatePassword); // the factory login works

        // Back, and a search on both addresses: every recorder once, the choice unchanged.
        OverrideLocalIPv4Addresses(std::nullopt);
        Click(PasswordPage()->BackButton());
        QTRY_VERIFY(SearchPage());
        QVERIFY(AwaitSearch());
        QCOMPARE(Column(CNvrListCtrl::kAddressColumn).count("192.0.2.20"), 1);
        QCOMPARE(Column(CNvrListCtrl::kAddressColumn).count("192.0.2.21"), 1);
        QCOMPARE(Column(CNvrListCtrl::kNumberColumn), QStringList({"1", "2"}));
        QCOMPARE(State().chosenRecorder->IpText(), QStringLiteral("192.0.2.20"));
        QCOMPARE(State().chosenRecorder->HttpPort(), uint16_t(8080));

        // The MAC label shows the chosen row's MAC.
        ModalScript script;
        QString shown;
        script.Then("CMacDisplayPage", [&](QWidget* w) {
            shown = static_cast<CMacDisplayPage*>(w)->findChildren<CBaseStatic*>().last()->Text();
            static_cast<QDialog*>(w)->done(2);
        });
        Click(QPoint(86, 122)); // the help mark before the explanation
        QTRY_VERIFY(script.Done());
        QCOMPARE(shown, "MAC: " + SearchPage()->ChosenMacLabel());
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // Nothing listed: a recorder that reported 0.0.0.0 is left out and the text says one
    // was seen; a computer without an address says so, and Rescan tries again.
    void emptyAndFailedSearches() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=192.0.2.23,announce=0.0.0.0"}, &error), qPrintable(error));
        OpenSearchPage();
        CNvrSearchDlg* page = SearchPage();
        QCOMPARE(page->List()->RowCount(), 0);
        QVERIFY(page->EmptyLabel()->isVisible());
        QCOMPARE(page->EmptyLabel()->Text(), QStringLiteral("No device found!"));
        QVERIFY(page->EmptyDetail()->isVisible());
        QVERIFY2(page->EmptyDetail()->Text().contains("0.0.0.0"), qPrintable(page->EmptyDetail()->Text()));
        QVERIFY(!page->NextButton()->isEnabled());
        QCOMPARE(page->ChosenMacLabel(), QString(16, 'x'));

        OverrideLocalIPv4Addresses(std::vector<LocalIPv4>{});
        Click(page->RescanButton());
        QTRY_VERIFY(!page->Searching());
        QCOMPARE(page->EmptyLabel()->Text(),
                 QStringLiteral("No network connection was found on this computer."));
        QVERIFY(page->RescanButton()->isEnabled() && page->BackButton()->isEnabled());
        QVERIFY(!page->NextButton()->isEnabled());

        OverrideLocalIPv4Addresses(std::nullopt);
        Click(page->RescanButton());
        QVERIFY(AwaitSearch());
        QVERIFY(page->EmptyDetail()->Text().contains("0.0.0.0"));
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // Recorders that answer yet cannot be used from here: another subnet, a link-local
    // address, an address two MACs claim. Their rows are marked; Next explains first, and
    // only "Continue anyway" goes on.
    void unreachableRecorders() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=198.51.100.20,mac=00:1b:7e:00:00:30", "--recorder",
                            "ip=192.0.2.24,mac=00:1b:7e:00:00:24", "--recorder",
                            "ip=192.0.2.25,mac=00:1b:7e:00:00:25,announce=192.0.2.24", "--recorder",
                            "ip=192.0.2.26,mac=00:1b:7e:00:00:26,announce=169.254.7.9"},
                           &error),
                 qPrintable(error));
        OneAddress();
        OpenSearchPage();
        CNvrListCtrl* list = SearchPage()->List();
        QCOMPARE(list->RowCount(), 4);
        for (int r = 0; r < 4; ++r)
            QVERIFY2(list->HasWarning(r), qPrintable(list->Text(r, CNvrListCtrl::kAddressColumn)));
        QCOMPARE(Column(CNvrListCtrl::kAddressColumn).count("192.0.2.24"), 2);

        ModalScript script;
        QString message;
        script.Then("CNvrUnreachablePage", [&](QWidget* w) {
            message = static_cast<CNvrUnreachablePage*>(w)->MessageText();
            ModalScript::ClickAt(w, w->findChild<QWidget*>("close")->geometry().center());
        });
        ClickRing(RowOf("198.51.100.20"));
        Click(SearchPage()->NextButton());
        QTRY_VERIFY(script.Done());
        QTest::qWait(100);
        QVERIFY2(message.contains("198.51.100.20") && message.contains("192.0.2.0/24"), qPrintable(message));
        QVERIFY(SearchPage()); // Close stays on the list
        QVERIFY(State().recorderAddress.isEmpty());

        script.Then("CNvrUnreachablePage", [&](QWidget* w) {
            message = static_cast<CNvrUnreachablePage*>(w)->MessageText();
            ModalScript::ClickAt(w, w->findChild<QWidget*>("continue")->geometry().center());
        });
        const int conflict = RowOf("192.0.2.24");
        const QString mac = list->Text(conflict, CNvrListCtrl::kMacColumn);
        ClickRing(RowOf("169.254.7.9"));
        ClickRing(conflict);
        ChooseAndGoOn(conflict);
        QVERIFY2(message.contains("192.0.2.24") && message.contains(mac), qPrintable(message));
        QCOMPARE(State().recorderAddress, QStringLiteral("192.0.2.24"));
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // A recorder behind a router never hears the broadcast. A typed address that is not
    // one is refused where it was typed; the recorder's own address finds it, its
    // commands go to it, and the password created for it is the recorder's now.
    void typedAddressAndCreatedPassword() {
        SimProcess sim;
        QString error;
        const QString stateFile = m_home.path() + "/typed.json";
        QVERIFY2(sim.Start({"--state", stateFile, "--recorder", "ip=192.0.2.27,routed=1"}, &error),
                 qPrintable(error));
        OpenSearchPage();
        CNvrSearchDlg* page = SearchPage();
        QCOMPARE(page->List()->RowCount(), 0);

        Type(page->AddressEdit(), "192.0.2");
        Click(page->AddressButton());
        QVERIFY(page->AddressError()->isVisible());
        QCOMPARE(page->AddressError()->Text(), QStringLiteral("Enter an IPv4 address such as 192.168.1.20."));
        QVERIFY(!page->Searching());
        Type(page->AddressEdit(), "192.0.2.27");
        QVERIFY(!page->AddressError()->isVisible()); // typing again clears it
        QTest::keyClick(page->AddressEdit(), Qt::Key_Return);
        QVERIFY(AwaitSearch());
        QCOMPARE(Column(CNvrListCtrl::kAddressColumn), QStringList({"192.0.2.27"}));
        QVERIFY(!page->List()->HasWarning(0));

        ChooseAndGoOn(0);
        CNvrPwdDlg* pwd = PasswordPage();
        QCOMPARE(pwd->CurrentMode(), CNvrPwdDlg::kCreatePassword);
        const QString password = "Abc123" + QString(25, '9'); // 31 characters
        Type(pwd->PasswordEdit(), password);
        Type(pwd->ConfirmEdit(), password);
        Click(pwd->NextButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_c->PageIndex(), int(PAGE_TIME_ZONE), 8000);
        QCOMPARE(State().adminPassword, password);
        QTRY_COMPARE(SimPassword(stateFile, "192.0.2.27"), password);
        QCOMPARE(m_c->Context().Worker().CommandChannel().Password(), password);
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // Create mode: the rule while typing and on Next says the same, a 32-character
    // password and one that differs from its confirmation only in case are refused
    // before anything is sent; a recorder that refuses the new password is reported.
    // Enter mode: a wrong password, then the right one.
    void passwordModes() {
        SimProcess sim;
        QString error;
        const QString stateFile = m_home.path() + "/modes.json";
        QVERIFY2(sim.Start({"--state", stateFile, "--recorder", "ip=192.0.2.21,password=Secret1"}, &error),
                 qPrintable(error));
        OneAddress();
        OpenSearchPage();
        ChooseAndGoOn(0);
        CNvrPwdDlg* pwd = PasswordPage();
        QCOMPARE(pwd->CurrentMode(), CNvrPwdDlg::kEnterPassword); // the factory login was refused
        QVERIFY(!pwd->ConfirmEdit()->isVisible());

        // The same recorder as if it still had its factory login: it refuses the change.
        pwd->SetMode(CNvrPwdDlg::kCreatePassword);
        Type(pwd->PasswordEdit(), "abc_1");
        QCOMPARE(pwd->ErrorField(), int(CNvrPwdDlg::kPasswordField));
        const QString live = pwd->ErrorText();
        QCOMPARE(live, QStringLiteral("Must be 6-31 letters or digits, case-sensitive, no spaces."));
        QVERIFY(pwd->PasswordMark()->isVisible());
        QCOMPARE(pwd->PasswordFrame()->BorderColor(), CRoundBack::kFrameRed);
        Click(pwd->NextButton());
        QCOMPARE(pwd->ErrorText(), live); // the rule's own words on Next too
        Type(pwd->PasswordEdit(), QString(32, 'a'));
        Click(pwd->NextButton());
        QCOMPARE(pwd->ErrorText(), live);
        Type(pwd->PasswordEdit(), "Secret123");
        QCOMPARE(pwd->ErrorField(), int(CNvrPwdDlg::kNoField));
        QVERIFY(!pwd->PasswordMark()->isVisible());
        Type(pwd->ConfirmEdit(), "secret123");
        Click(pwd->NextButton());
        QCOMPARE(pwd->ErrorText(), QStringLiteral("The passwords don't match. Please try again."));
        QVERIFY(!pwd->Applying());
        Type(pwd->ConfirmEdit(), "Secret123");
        Click(pwd->NextButton());
        QTRY_VERIFY_WITH_TIMEOUT(!pwd->Applying(), 8000);
        QCOMPARE(pwd->ErrorText(), QStringLiteral("Failed to set the password. Please try again."));
        QCOMPARE(m_c->PageIndex(), int(PAGE_PASSWORD));
        QCOMPARE(SimPassword(stateFile, "192.0.2.21"), QStringLiteral("Secret1"));

        pwd->SetMode(CNvrPwdDlg::kEnterPassword);
        Type(pwd->PasswordEdit(), "Secret2");
        Click(pwd->NextButton());
        QTRY_VERIFY_WITH_TIMEOUT(!pwd->Applying(), 8000);
        QCOMPARE(pwd->ErrorText(), QStringLiteral("Incorrect password. Please try again."));
        QCOMPARE(pwd->ErrorField(), int(CNvrPwdDlg::kPasswordField));
        Type(pwd->PasswordEdit(), "Secret1");
        Click(pwd->NextButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_c->PageIndex(), int(PAGE_TIME_ZONE), 8000);
        QCOMPARE(State().adminPassword, QStringLiteral("Secret1"));
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // A recorder that accepts the password but names another user than the
    // administrator (login identifier 0) does not let the user in.
    void loginIdentifierZero() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=192.0.2.22,password=Secret1,loginid=0"}, &error),
                 qPrintable(error));
        OneAddress();
        OpenSearchPage();
        ChooseAndGoOn(0);
        CNvrPwdDlg* pwd = PasswordPage();
        QCOMPARE(pwd->CurrentMode(), CNvrPwdDlg::kEnterPassword);
        Type(pwd->PasswordEdit(), "Secret1");
        Click(pwd->NextButton());
        QTRY_VERIFY_WITH_TIMEOUT(!pwd->Applying(), 8000);
        QCOMPARE(pwd->ErrorText(), QStringLiteral("Incorrect password. Please try again."));
        QCOMPARE(m_c->PageIndex(), int(PAGE_PASSWORD));
        QCOMPARE(sim.CountLines("Login accepted"), 1);
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // A recorder that answers the search but never a command: the password page waits
    // for the check, then says the recorder did not answer and goes back to the start.
    void recorderThatNeverAnswers() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=192.0.2.23,fault=mute"}, &error), qPrintable(error));
        OneAddress();
        OpenSearchPage();
        ModalScript script;
        QString message;
        bool waited = false;
        script.Then("CWaitingPage", [&](QWidget*) { waited = true; });
        script.Then("CErrorPage", [&](QWidget* w) {
            message = static_cast<CErrorPage*>(w)->MessageText();
            ModalScript::ClickAt(w, w->findChild<QWidget*>("close")->geometry().center());
        });
        ClickRing(0);
        Click(SearchPage()->NextButton());
        QTRY_VERIFY_WITH_TIMEOUT(script.Done(), 8000);
        QVERIFY(waited);
        QCOMPARE(message, QStringLiteral("The recorder did not answer. Check that it is connected to your "
                                         "router, then start again from the welcome page."));
        QTRY_COMPARE(m_c->PageIndex(), int(PAGE_HOME));
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // Back during the wait for the check, Close during the apply, and the page taken
    // away under its waiting overlay: the tasks end with the page, promptly, and no
    // result arrives anywhere (the sanitizer build watches what they touch).
    void tasksEndWithTheirPage() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=192.0.2.24,fault=slow:2200"}, &error), qPrintable(error));
        OneAddress();
        OpenSearchPage();

        // Back while the page waits for the check (2.2 s for the recorder's answer).
        ModalScript script;
        QElapsedTimer clock;
        script.Then("CWaitingPage", [&](QWidget*) {
            clock.start();
            PostWindowMessage(PasswordPage(), WM_COMMAND, IDC_BACK, BN_CLICKED);
        });
        ClickRing(0);
        Click(SearchPage()->NextButton());
        QTRY_VERIFY_WITH_TIMEOUT(SearchPage() && m_c->PageIndex() == PAGE_RECORDER_SEARCH && script.Done(),
                                 5000);
        QVERIFY2(clock.elapsed() < 1200, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(AwaitSearch());

        // Close while the recorder takes its time to set the password: the wizard asks
        // whether to leave the set-up unfinished (the password may be set), and once told
        // to close, nothing moves on.
        ChooseAndGoOn(0);
        CNvrPwdDlg* pwd = PasswordPage();
        QCOMPARE(pwd->CurrentMode(), CNvrPwdDlg::kCreatePassword);
        Type(pwd->PasswordEdit(), "Secret123");
        Type(pwd->ConfirmEdit(), "Secret123");
        script.Then("CWaitingPage", [&](QWidget*) {
            QVERIFY(QTest::qWaitFor([this] { return m_c->Context().Worker().ChangeSent(); }, 3000));
            clock.start();
            PostWindowMessage(PasswordPage(), WM_COMMAND, IDC_CLOSE, BN_CLICKED);
        });
        script.Then("CQuestionPage",
                    [](QWidget* question) { static_cast<QDialog*>(question)->done(COverlayPage::kOk); });
        Click(pwd->NextButton());
        QTRY_VERIFY2_WITH_TIMEOUT(script.Done() && !pwd->Applying(), qPrintable(script.Seen().join(" ")), 5000);
        QVERIFY2(clock.elapsed() < 1200, qPrintable(QString::number(clock.elapsed())));
        QTRY_VERIFY(!m_c->isVisible()); // the wizard closed
        QTest::qWait(3000);             // the recorder's late answer lands nowhere
        QCOMPARE(m_c->PageIndex(), int(PAGE_PASSWORD));
        QVERIFY(State().adminPassword.isEmpty());

        // The page destroyed under its waiting overlay while the apply runs.
        m_c->show();
        GoTo(PAGE_PASSWORD);
        pwd = PasswordPage();
        pwd->SetMode(CNvrPwdDlg::kEnterPassword);
        Type(pwd->PasswordEdit(), "anything");
        script.Then("CWaitingPage", [&](QWidget*) { m_c->ShowPage(PAGE_HOME); });
        Click(pwd->NextButton());
        QTRY_VERIFY_WITH_TIMEOUT(script.Done() && m_c->CurrentPage()->objectName() == "CHomeDlg", 5000);
        QTest::qWait(2500);
        QCOMPARE(m_c->CurrentPage()->objectName(), QStringLiteral("CHomeDlg"));
        QCOMPARE(m_c->PageIndex(), int(PAGE_PASSWORD)); // nothing moved the wizard on
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }
};

QTEST_MAIN(TestRecorderPages)
#include "tst_recorderpages.moc"
