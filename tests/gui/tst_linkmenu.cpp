// The footer link row and the wizard's entries: the layout, the sub-menus, and what each entry opens (seen
// through the shell's opener, so that nothing is launched).

#include "CComboBoxList2.h"
#include "CLinkMenu.h"
#include "ControlTestPage.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "Resource.h"
#include "Shell.h"
#include "SkinFont.h"
#include "WebAddresses.h"
#include "WizardFooter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestLinkMenu : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<ControlTestPage> m_page;
    CLinkMenu* m_menu = nullptr;
    QStringList m_opened;

    void ClickEntry(int i) {
        QTest::mouseClick(m_menu, Qt::LeftButton, {}, m_menu->EntryAt(i).rect.center());
        QCoreApplication::processEvents();
    }
    void ClickRow(int row) {
        CComboBoxList2* list = m_menu->Popup();
        QVERIFY(list && list->isVisible());
        QTest::mouseClick(list, Qt::LeftButton, {}, list->VisibleRowRect(row).center());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QString AppDataFile(const QString& name) const { return QDir(Folders::AppData()).filePath(name); }

private slots:
    void initTestCase() {
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
    }
    void init() {
        LanguageCatalog::Instance().currentLanguage = 0;
        QVERIFY(LanguageCatalog::Instance().LoadLanguage(0));
        m_opened.clear();
        Shell::SetOpener([this](const QString& what) {
            m_opened << what;
            return true;
        });
        m_page = std::make_unique<ControlTestPage>();
        m_menu = new CLinkMenu(m_page.get());
        m_menu->setGeometry(20, 604, 820, 28);
        WizardFooter::Fill(m_menu, m_page.get());
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    void cleanup() {
        m_page.reset();
        Shell::SetOpener({});
    }

    // Cells follow the labels' measured widths with the same room beside every label, in
    // any script, so the labels stand evenly apart and clear of their separators; the
    // row is centred, the cells 2 pixels apart.
    void layoutByMeasuredWidth() {
        CLinkMenu menu;
        menu.resize(820, 28);
        const QStringList labels = {"疑難排解", "Fleetview", "關於", "Om", "Hurtigveiledning", "О программе"};
        for (const QString& label : labels)
            QVERIFY(menu.AddLink(label, {}, [] {}));
        const QFontMetrics m(SkinFont::Make("Arial", CLinkMenu::kFontSize));
        const int room = menu.EntryAt(0).rect.width() - m.horizontalAdvance(labels[0]);
        QVERIFY2(room >= CLinkMenu::kMinRoom && room <= CLinkMenu::kMaxRoom,
                 qPrintable(QString::number(room)));
        for (int i = 0; i < labels.size(); ++i) {
            const QRect cell = menu.EntryAt(i).rect;
            QCOMPARE(cell.height(), 28);
            QCOMPARE(cell.width() - m.horizontalAdvance(labels[i]), room);
            QCOMPARE(menu.LabelRect(i).width(), m.horizontalAdvance(labels[i])); // whole
            if (i == 0) continue;
            QCOMPARE(cell.left(), menu.EntryAt(i - 1).rect.right() + 1 + CLinkMenu::kGap);
            const QRect bar = menu.SeparatorRect(i);
            QVERIFY(bar.left() - menu.LabelRect(i - 1).right() > room / 2 - 2);
            QVERIFY(menu.LabelRect(i).left() - bar.right() > room / 2 - 2);
        }
        const int left = menu.EntryAt(0).rect.left();
        const int right = 820 - 1 - menu.EntryAt(int(labels.size()) - 1).rect.right();
        QVERIFY(std::abs(left - right) <= 1);
    }

    // Labels that need more than the row has share it by their widths and end in "...";
    // a label counts at most 110 characters.
    void layoutCapsLongLabels() {
        CLinkMenu menu;
        menu.resize(860, 28);
        QVERIFY(menu.AddLink(QString(200, 'a'), {}, [] {}));
        QVERIFY(menu.AddLink(QString(110, 'a'), {}, [] {}));
        QVERIFY(menu.AddLink("About", {}, [] {}));
        const QRect a = menu.EntryAt(0).rect, b = menu.EntryAt(1).rect, c = menu.EntryAt(2).rect;
        QCOMPARE(a.width(), b.width());
        QVERIFY(c.width() < a.width());
        QVERIFY(a.left() >= 0 && c.right() < 860);
        const QFontMetrics m(SkinFont::Make("Arial", CLinkMenu::kFontSize));
        QVERIFY(menu.LabelRect(1).width() < m.horizontalAdvance(QString(110, 'a')));
    }

    // Six entries at most: the seventh is refused and the six stay as they were.
    void seventhEntryRefused() {
        QCOMPARE(m_menu->EntryCount(), 6);
        QStringList before;
        for (int i = 0; i < 6; ++i)
            before << m_menu->EntryAt(i).label;
        QVERIFY(!m_menu->AddLink("More", "tip", [] {}));
        QVERIFY(!m_menu->AddMenu("More", "tip", {"a", "b"}, {[] {}, [] {}}));
        QCOMPARE(m_menu->EntryCount(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(m_menu->EntryAt(i).label, before[i]);
    }

    // A click while a sub-menu is open only closes it; the next click acts.
    void clickWithMenuOpenOnlyCloses() {
        ClickEntry(WizardFooter::kManual);
        QVERIFY(m_menu->Popup() && m_menu->Popup()->isVisible());
        ClickEntry(WizardFooter::kSupport);
        QTRY_VERIFY(!m_menu->Popup());
        QVERIFY(m_opened.isEmpty());
        ClickEntry(WizardFooter::kSupport);
        QCOMPARE(m_opened, QStringList() << WebAddress::kSupport);
        ClickEntry(WizardFooter::kTroubleshooting);
        QCOMPARE(m_opened.last(), QString(WebAddress::kTroubleshooting));
    }

    // The manual menu: "User Manual" writes the carried manual to the application-data
    // folder and opens it; "CMS Manual" opens the maker's download page.
    void manualMenu() {
        ClickEntry(WizardFooter::kManual);
        CComboBoxList2* list = m_menu->Popup();
        QVERIFY(list);
        QCOMPARE(list->RowAt(0).text, QString("User Manual"));
        QCOMPARE(list->RowAt(1).text, QString("CMS Manual"));
        ClickRow(0);
        const QString path = AppDataFile("VQR-7410 User Manual.pdf");
        QCOMPARE(m_opened, QStringList() << path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray manual = Resource::Bytes("PDF", 3183);
        QVERIFY(manual.startsWith("%PDF"));
        QCOMPARE(file.readAll(), manual);
        QTRY_VERIFY(!m_menu->Popup());

        ClickEntry(WizardFooter::kManual);
        ClickRow(1);
        QCOMPARE(m_opened.last(), QString(WebAddress::kDownloads));
    }

    // The Quick Guide opens the guide of the current language at once.
    void quickGuideFollowsLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("document");
        QTest::newRow("English") << 0 << 3151;
        QTest::newRow("Traditional Chinese") << 4 << 3152;
        QTest::newRow("Simplified Chinese") << 5 << 3150;
        QTest::newRow("German: the English guide") << 6 << 3151;
    }
    void quickGuideFollowsLanguage() {
        QFETCH(int, language);
        QFETCH(int, document);
        LanguageCatalog::Instance().currentLanguage = language;
        ClickEntry(WizardFooter::kQuickGuide);
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened[0].startsWith(Folders::AppData() + "/"));
        QFile file(m_opened[0]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), Resource::Bytes("PDF", document));
        QVERIFY(!m_menu->Popup());
    }

    // The viewer application menu: the installer is not carried, so both items lead to
    // the maker's downloads.
    void applicationMenu() {
        ClickEntry(WizardFooter::kFleetview);
        ClickRow(0);
        QCOMPARE(m_opened, QStringList() << WebAddress::kDownloads);
        ClickEntry(WizardFooter::kFleetview);
        ClickRow(1);
        QCOMPARE(m_opened.last(), QString(WebAddress::kCmsDownload));
    }

    // About asks the page for overlay 1; tips wrap to 300 pixels.
    void aboutAndTips() {
        m_page->Take();
        ClickEntry(WizardFooter::kAbout);
        QCOMPARE(m_page->Take(), std::vector<PostedMessage>({{WM_PAGE_OVERLAY, 1, 0}}));
        const QString tip = m_menu->WrappedTip(WizardFooter::kManual);
        QVERIFY(tip.contains('\n'));
        QCOMPARE(QString(tip).replace('\n', ' '), m_menu->EntryAt(WizardFooter::kManual).tip);
    }
};

QTEST_MAIN(TestLinkMenu)
#include "tst_linkmenu.moc"
