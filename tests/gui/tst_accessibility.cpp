// The pages and overlays as a screen reader reads them: every control has a role and a
// name in the current language and tells its state, a reader's press does what Space
// does, and an error line is announced when it appears. The recorder and camera lists
// read their rows with their state, the summary its lines, the waiting overlay's band is
// a progress bar with its value. (The pages that talk to devices when they open, 7 to 11,
// are read here through their lists and overlays.)

#include "AccessibilityWalk.h"
#include "CAboutPage.h"
#include "CAlarmDisplayPage.h"
#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CCamListCtrl.h"
#include "CComboBoxList.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "CErrorPage.h"
#include "CErrorStatic.h"
#include "CHomeDlg.h"
#include "CIconButton.h"
#include "CImageBox.h"
#include "CInstallCamPage.h"
#include "CInterDialog.h"
#include "CLEDRedPage.h"
#include "CLinkMenu.h"
#include "CMacDisplayPage.h"
#include "CNetAlarmPage.h"
#include "CCameraPwd2Page.h"
#include "CCameraPwdPage.h"
#include "CCameraReportPage.h"
#include "CNoDevicePage.h"
#include "CNvrUnreachablePage.h"
#include "CQuestionPage.h"
#include "CNvrListCtrl.h"
#include "CProgressBar.h"
#include "CResetPage.h"
#include "CTermPage.h"
#include "CSummaryTable.h"
#include "CTitleStatic.h"
#include "CameraMessages.h"
#include "CloudTexts.h"
#include "ControlTestPage.h"
#include "CWaitingPage.h"
#include "CWizardPage.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "PageTable.h"
#include "Resource.h"
#include "SkinAccessible.h"
#include "WizardFooter.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace {
QString FileText(int language, const char* key) {
    const auto values = LanguageCatalog::Parse(
        Resource::Bytes(QStringLiteral("INI"), LanguageCatalog::Info(language).resourceId));
    return values.value(QString::fromLatin1(key).toLower())
        .replace(QLatin1String("@@"), QLatin1String("7410"));
}

void SetLanguage(int index) {
    LanguageCatalog::Instance().currentLanguage = index;
    QVERIFY(LanguageCatalog::Instance().LoadLanguage(index));
}

QAccessibleInterface* Of(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

void Press(QAccessibleInterface* iface) {
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY2(actions->actionNames().contains(QAccessibleActionInterface::pressAction()) ||
                 actions->actionNames().contains(QAccessibleActionInterface::toggleAction()),
             qPrintable(actions->actionNames().join(',')));
    actions->doAction(actions->actionNames().first());
}

std::atomic<int32_t> g_busy{1};

COverlayPage* MakeOverlay(const QString& name) {
    if (name == "about") return new CAboutPage(nullptr);
    if (name == "led") return new CLEDRedPage(nullptr);
    if (name == "reset") return new CResetPage(nullptr, 1);
    if (name == "mac") return new CMacDisplayPage(nullptr, QStringLiteral("0012A3B4C5D6"));
    if (name == "alarm-format") return new CAlarmDisplayPage(nullptr, 0);
    if (name == "alarm-nodrive") return new CAlarmDisplayPage(nullptr, CAlarmDisplayPage::kModeNoDrive);
    if (name == "install-camera") return new CInstallCamPage(nullptr);
    if (name == "terms") return new CTermPage(nullptr);
    if (name == "net-alarm") return new CNetAlarmPage(nullptr);
    if (name == "no-device") return new CNoDevicePage(nullptr);
    if (name == "error") return new CErrorPage(nullptr, QString());
    if (name == "waiting") return new CWaitingPage(nullptr, &g_busy, 1000, CWaitingPage::kModeFormatting);
    if (name == "unreachable")
        return new CNvrUnreachablePage(
            nullptr, {0, "198.51.100.20", "00:1B:7E:00:00:27", RecorderListing::Problem::OutsideSubnet, "192.0.2.0/24"});
    if (name == "camera-password") return new CCameraPwdPage(nullptr, "VQC-9924", nullptr, nullptr);
    if (name == "camera-new-password") return new CCameraPwd2Page(nullptr, "VQC-9924", nullptr, nullptr);
    if (name == "camera-report")
        return new CCameraReportPage(nullptr, {"192.0.2.40"}, {"192.0.2.41"}, std::make_shared<int>(0));
    if (name == "question") return new CQuestionPage(nullptr, "Remove the camera?", "It leaves the NVR.", "OK", "CANCEL");
    return nullptr;
}
} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<CInterDialog> m_c;

    CWizardPage* Page() const { return qobject_cast<CWizardPage*>(m_c->CurrentPage()); }

private slots:
    void initTestCase() {
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
    }
    void init() {
        SetLanguage(0);
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
    }
    void cleanup() {
        m_c.reset();
        SkinAccessible::SetObserver({});
        SetLanguage(0);
    }

    // Pages 1 to 6 and every overlay, in English and in Traditional Chinese: no control
    // a reader reaches is without a name, and the tree holds together.
    void everyControlHasAName_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("overlay");
        for (int language : {0, 4}) {
            const QString code = language == 0 ? "EN " : "TW ";
            for (int page : {1, 2, 3, 4, 5, 6, 12, 13})
                QTest::newRow(qPrintable(code + QStringLiteral("page %1").arg(page)))
                    << language << page << QString();
            for (const char* overlay :
                 {"about", "led", "reset", "mac", "alarm-format", "alarm-nodrive", "install-camera", "terms",
                  "net-alarm", "no-device", "error", "waiting", "unreachable", "camera-password",
                  "camera-new-password", "camera-report", "question"})
                QTest::newRow(qPrintable(code + overlay)) << language << 0 << QString::fromLatin1(overlay);
        }
    }
    void everyControlHasAName() {
        QFETCH(int, language);
        QFETCH(int, page);
        QFETCH(QString, overlay);
        SetLanguage(language);
        QObject* root = nullptr;
        std::unique_ptr<COverlayPage> shown;
        if (page > 0) {
            // A recorder that offers the cloud service, so that page 12 is shown, and the
            // summary's sections filled.
            m_c->Context().Cloud() = CloudTexts::FromPortalText(
                QStringLiteral("0&1&192.0.2.80&20&001B7E000026&VQR-7410&http://192.0.2.20/"));
            m_c->Context().State().recorderAddress = QStringLiteral("192.0.2.20");
            m_c->ShowPage(page);
            root = m_c->CurrentPage();
            if (page == 12) QCOMPARE(root->objectName(), QString("COrbnestServiceDlg"));
        } else {
            shown.reset(MakeOverlay(overlay));
            shown->show();
            root = shown.get();
            // An overlay is known by its first title or text.
            QVERIFY(!Of(root)->text(QAccessible::Name).isEmpty());
            QCOMPARE(Of(root)->role(), QAccessible::Dialog);
        }
        QCoreApplication::processEvents();
        const QStringList problems = AccessibilityWalk::Problems(root);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // Something was read: at least a few named nodes (the waiting band: itself and its
        // one line, which says what runs).
        int named = 0;
        for (const auto& n : AccessibilityWalk::Nodes(root))
            named += !n.name.isEmpty();
        QVERIFY2(named >= (overlay == QLatin1String("waiting") ? 2 : 3), qPrintable(QString::number(named)));
    }

    // The walk fails on a control without a name; a picture without one is decoration.
    void theWalkFindsANamelessControl() {
        m_c->ShowPage(2);
        auto* nameless = new CDirivButton(Page(), 4711);
        nameless->setObjectName("nameless");
        nameless->setGeometry(600, 300, 40, 40);
        nameless->show();
        auto* picture = new CImageBox(Page());
        picture->setGeometry(600, 350, 40, 40);
        picture->show();
        QStringList problems = AccessibilityWalk::Problems(Page());
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains("nameless") && problems.first().contains("no name"),
                 qPrintable(problems.first()));
        nameless->SetCaption("Rescan");
        QVERIFY(AccessibilityWalk::Problems(Page()).isEmpty());
    }

    // Roles, names, values and states, in the language chosen; a reader's press does what
    // Space does.
    void controlsSayWhatTheyAre() {
        auto* home = qobject_cast<CHomeDlg*>(m_c->CurrentPage());
        QVERIFY(home);
        QAccessibleInterface* combo = Of(home->LanguageList());
        QCOMPARE(combo->role(), QAccessible::ComboBox);
        QCOMPARE(combo->text(QAccessible::Name), FileText(0, "home_02"));
        QCOMPARE(combo->text(QAccessible::Value), QString("English"));
        QVERIFY(combo->state().focusable && combo->state().collapsed && !combo->state().expanded);
        const auto labelled = combo->relations(QAccessible::Labelled);
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.first().first->object(), home->LanguageLabel());

        // Opened by a reader: the list's rows, the current one selected; a row picked by a
        // reader changes the language.
        Press(combo);
        QTRY_VERIFY(home->LanguageList()->IsListOpen());
        QVERIFY(combo->state().expanded);
        QAccessibleInterface* list = Of(home->LanguageList()->List());
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), kLanguageCount);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QString("English"));
        QVERIFY(list->child(0)->state().selected);
        QVERIFY(!list->child(6)->state().selected);
        QCOMPARE(list->child(6)->role(), QAccessible::ListItem);
        Press(list->child(6));
        QTRY_COMPARE(LanguageCatalog::Instance().currentLanguage, 6);

        // Everything now reads in German.
        QCOMPARE(combo->text(QAccessible::Name), FileText(6, "home_02"));
        QCOMPARE(combo->text(QAccessible::Value), home->LanguageList()->Items().at(6));
        QAccessibleInterface* start = Of(home->StartButton());
        QCOMPARE(start->role(), QAccessible::Button);
        QCOMPARE(start->text(QAccessible::Name), FileText(6, "START"));
        QAccessibleInterface* footer = Of(home->Footer());
        QCOMPARE(footer->role(), QAccessible::Footer);
        QCOMPARE(footer->childCount(), 6);
        for (int i = 0; i < 6; ++i) {
            QAccessibleInterface* link = footer->child(i);
            QCOMPARE(link->role(), QAccessible::Link);
            QCOMPARE(link->text(QAccessible::Name), home->Footer()->EntryAt(i).label);
            QCOMPARE(link->text(QAccessible::Description), home->Footer()->EntryAt(i).tip);
            QCOMPARE(footer->indexOfChild(link), i);
        }
        QCOMPARE(footer->child(0)->text(QAccessible::Name), FileText(6, "footer_01"));
        QCOMPARE(Of(home->findChild<QWidget*>("close"))->text(QAccessible::Name), FileText(6, "Close"));
        QVERIFY(!Of(home->findChild<QWidget*>("minimize"))->text(QAccessible::Name).isEmpty());

        // A reader's press on START moves on, as a click does; the page is named by its title.
        Press(start);
        QTRY_COMPARE(m_c->PageIndex(), 2);
        QCOMPARE(Of(Page())->text(QAccessible::Name), FileText(6, "home_04"));
        QCOMPARE(Of(Page()->NextButton())->text(QAccessible::Name), FileText(6, "Next") + "   >");
        QVERIFY(Of(Page()->NextButton())
                    ->actionInterface()
                    ->actionNames()
                    .contains(QAccessibleActionInterface::pressAction()));
        QCOMPARE(Of(Page()->Title())->role(), QAccessible::Heading);
        QCOMPARE(Of(Page()->Body())->role(), QAccessible::StaticText);
    }

    // A tick box says it is one and whether it is ticked; disabled controls say so.
    void statesFollowTheControl() {
        QWidget host;
        auto* tick = new CIconButton(&host, 5);
        tick->SetCaption("Remember");
        tick->SetGroupMode(false);
        tick->setGeometry(10, 10, 120, 30);
        host.show();
        QAccessibleInterface* iface = Of(tick);
        QCOMPARE(iface->role(), QAccessible::CheckBox);
        QVERIFY(iface->state().checkable && !iface->state().checked);
        QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        Press(iface);
        QVERIFY(tick->IsChecked());
        QVERIFY(iface->state().checked);
        tick->SetDisabled(true);
        QVERIFY(iface->state().disabled);
        QVERIFY(
            !iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    }

    // An error line is announced when it appears and whenever its text changes, not
    // when it is cleared or set to what it already says; a hidden one is announced when
    // it is shown.
    void errorLinesAreAnnounced() {
        QWidget host;
        host.resize(300, 100);
        auto* error = new CErrorStatic(&host);
        error->setGeometry(0, 0, 300, 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QList<QAccessible::Event> heard;
        SkinAccessible::SetObserver([&](QObject* o, QAccessible::Event e, int) {
            if (o == error && e != QAccessible::NameChanged) heard << e;
        });
        QAccessibleInterface* iface = Of(error);
        QCOMPARE(iface->role(), QAccessible::AlertMessage);
        QVERIFY(iface->state().invisible); // nothing to say yet

        error->SetText("400 Bad Request");
        QCOMPARE(heard, (QList<QAccessible::Event>{QAccessible::ObjectShow, QAccessible::Alert}));
        QCOMPARE(iface->text(QAccessible::Name), QString("400 Bad Request"));
        QVERIFY(!iface->state().invisible);
        heard.clear();
        error->SetText("400 Bad Request");
        QVERIFY(heard.isEmpty());
        error->SetText("The password is wrong");
        QCOMPARE(heard, QList<QAccessible::Event>{QAccessible::Alert});
        heard.clear();
        error->SetText(QString());
        QVERIFY(heard.isEmpty());
        error->hide();
        error->SetText("Check Network Failed!");
        QVERIFY(heard.isEmpty());
        error->show();
        QCOMPARE(heard, (QList<QAccessible::Event>{QAccessible::ObjectShow, QAccessible::Alert}));
    }

    // The recorder list: a list named by its captions whose rows are choices read as
    // number, address and MAC, the chosen one checked, one out of reach with the warning's
    // words; a reader's press chooses a row as a click on its ring does.
    void recorderListReadsItsRows() {
        ControlTestPage page;
        auto* list = new CNvrListCtrl(&page);
        list->setGeometry(80, 214, 688, 192);
        list->SetCaptions("No.", "IP Address", "Mac Address");
        list->AddRecorder("192.0.2.20", "00:1B:7E:00:00:26");
        list->AddRecorder("198.51.100.20", "00:1B:7E:00:00:27");
        list->SetWarning(1, "This computer cannot reach this NVR.");
        list->SelectRow(0);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QStringList problems = AccessibilityWalk::Problems(list);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        QAccessibleInterface* iface = Of(list);
        QCOMPARE(iface->role(), QAccessible::List);
        QCOMPARE(iface->text(QAccessible::Name), QString("No., IP Address, Mac Address"));
        QAccessibleInterface* first = iface->child(iface->childCount() - 2);
        QAccessibleInterface* second = iface->child(iface->childCount() - 1);
        QCOMPARE(first->role(), QAccessible::RadioButton);
        QCOMPARE(first->text(QAccessible::Name), QString("1, 192.0.2.20, 00:1B:7E:00:00:26"));
        QVERIFY(first->state().checked && !second->state().checked);
        QCOMPARE(second->text(QAccessible::Description), QString("This computer cannot reach this NVR."));
        page.Take();
        Press(second);
        QCOMPARE(page.Take(), (std::vector<PostedMessage>{{WM_NVR_ROW_SELECTED, 1, 0}}));
        QVERIFY(second->state().checked && !first->state().checked);
    }

    // The camera list: each row a check box read as number, model and address, checked
    // when ticked (and told when that changes), unavailable while greyed.
    void cameraListReadsItsTicks() {
        ControlTestPage page;
        auto* list = new CCamListCtrl(&page);
        list->setGeometry(80, 220, 666, 195);
        list->AddCamera("VQC-9924", "192.0.2.40");
        list->AddCamera("VQC-9931", "192.0.2.41");
        list->AddCamera("VQC-1120", "192.0.2.43");
        list->SetRowState(2, false, false, true);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QList<int> told;
        SkinAccessible::SetObserver([&](QObject* o, QAccessible::Event e, int item) {
            if (o == list && e == QAccessible::StateChanged) told << item;
        });
        list->SetRowState(1, true, true, false);
        QCOMPARE(told, QList<int>{1});
        const QStringList problems = AccessibilityWalk::Problems(list);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        QAccessibleInterface* iface = Of(list);
        const int rows = iface->childCount() - 3;
        QAccessibleInterface* row0 = iface->child(rows);
        QAccessibleInterface* row1 = iface->child(rows + 1);
        QAccessibleInterface* row2 = iface->child(rows + 2);
        QCOMPARE(row0->role(), QAccessible::CheckBox);
        QCOMPARE(row0->text(QAccessible::Name), QString("1, VQC-9924, 192.0.2.40"));
        QVERIFY(row0->state().checkable && !row0->state().checked && !row0->state().disabled);
        QVERIFY(row1->state().checked);
        QVERIFY(row2->state().disabled && !row2->state().checked);
        page.Take();
        Press(row0); // as a click on its tick box
        QCOMPARE(page.Take(), (std::vector<PostedMessage>{{WM_CAM_CHECK_CLICK, 0, 0}}));
    }

    // The format's band is a progress bar named by its status line, with its value in per
    // cent, told when it changes.
    void progressBandIsAProgressBar() {
        std::atomic<int32_t> busy{1};
        std::atomic<int32_t> percent{42};
        CWaitingPage waiting(nullptr, &busy, 1000, CWaitingPage::kModeFormatting, &percent);
        waiting.show();
        QVERIFY(QTest::qWaitForWindowExposed(&waiting));
        auto* bar = waiting.findChild<CProgressBar*>();
        QVERIFY(bar);
        QList<QAccessible::Event> heard;
        SkinAccessible::SetObserver([&](QObject* o, QAccessible::Event e, int) {
            if (o == bar) heard << e;
        });
        QAccessibleInterface* iface = Of(bar);
        QCOMPARE(iface->role(), QAccessible::ProgressBar);
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
        QTRY_COMPARE(iface->text(QAccessible::Value), QString("42%"));
        bar->SetValue(43);
        QCOMPARE(iface->text(QAccessible::Value), QString("43%"));
        QVERIFY(heard.contains(QAccessible::ValueChanged));
        const QStringList problems = AccessibilityWalk::Problems(&waiting);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        busy = 0;
    }

    // The summary reads as a list of its lines: the sections' titles and each label with
    // its value.
    void summaryReadsItsLines() {
        m_c->Context().State().recorderAddress = QStringLiteral("192.0.2.20");
        m_c->ShowPage(13);
        auto* table = m_c->CurrentPage()->findChild<CSummaryTable*>();
        QVERIFY(table);
        QAccessibleInterface* iface = Of(table);
        QCOMPARE(iface->role(), QAccessible::List);
        QCOMPARE(iface->text(QAccessible::Name), FileText(0, "Summary_01"));
        QCOMPARE(iface->childCount(), table->LineCount());
        QCOMPARE(iface->child(0)->text(QAccessible::Name), QString("NVR"));
        QCOMPARE(iface->child(1)->text(QAccessible::Name), QString("IP Address: 192.0.2.20"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
