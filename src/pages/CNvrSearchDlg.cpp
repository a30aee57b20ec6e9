/*
 * Builds the recorder search page and runs the search in a page task. The constructor lays out the
 * explanation link, the header, the list and its scroll bar, the searching animation, the
 * empty-result texts, the typed-address row, the help link and the buttons. It then starts the
 * first search on a timer. StartSearch clears the page and runs RunSearch as a job. ShowResult
 * fills the list from a RecorderListing built from the records, and keeps both in m_records and
 * m_listing. ChosenMacLabel and OnNext read these by the selected row. Next copies the chosen
 * recorder into the wizard state and asks the controller for the administrator check.
 */
#include "CNvrSearchDlg.h"

#include "CBaseStatic.h"
#include "CDirivButton.h"
#include "CErrorStatic.h"
#include "CLinkStatic2.h"
#include "CListCtrlVScrollbar.h"
#include "CLoadingStatic.h"
#include "CMyEditCtrl2.h"
#include "CNvrHeaderCtrl.h"
#include "CNvrListCtrl.h"
#include "CNvrUnreachablePage.h"
#include "CRoundBack.h"
#include "LanguageCatalog.h"
#include "PageArt.h"
#include "Skin.h"
#include "SkinFont.h"
#include "WizardState.h"

#include <QFontMetrics>
#include <QTimer>

namespace {
constexpr int kAddressTop = 420;
constexpr int kAddressHeight = 32;
constexpr int kAddressFieldWidth = 176;
constexpr int kRight = 782; // the list's scroll bar ends here

QString NoDeviceText() {
    return Tr(QStringLiteral("No device found!"), QStringLiteral("No device found!"));
}

QString RetryHint() {
    return Tr(QStringLiteral("nvrsearch_x_retry"), QStringLiteral("Click <br>\"Rescan\"</br> to try again."));
}

QString TypedHint() {
    return Tr(QStringLiteral("nvrsearch_x_typedhint"),
              QStringLiteral("Check the address, or click <br>\"Rescan\"</br> to search the whole network."));
}

// The job: start the search, then look at its state until it ends (or the page stops it).
CNvrSearchDlg::SearchResult RunSearch(DeviceSearch& search, const QString& typed, Job& job) {
    CNvrSearchDlg::SearchResult result;
    result.typedAddress = typed;
    // An empty typed address searches the whole network; any other address searches only that one.
    const int32_t started = typed.isEmpty() ? search.StartSearch() : search.StartSearchAt(typed);
    // A search that does not start returns at once with the Idle state and the search's failure
    // and error text. ShowResult turns these into the empty message.
    if (started != DeviceSearch::Searching) {
        result.state = DeviceSearch::Idle;
        result.failure = search.LastFailure();
        result.error = search.LastError();
        return result;
    }
    // The state is polled up to kPolls times, kPollMs apart, and a stopped job ends the wait
    // early. Records are taken only when the state is Finished, so a search that timed out or was
    // stopped hands over no records and ShowResult reports it as a failure.
    for (int i = 0; i < CNvrSearchDlg::kPolls && search.State() == DeviceSearch::Searching; ++i)
        if (!job.Sleep(CNvrSearchDlg::kPollMs)) break;
    result.state = search.State();
    if (result.state == DeviceSearch::Finished) {
        result.records = search.Records();
        result.locals = search.SearchAddresses();
    }
    return result;
}
} // namespace

CNvrSearchDlg::CNvrSearchDlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CNvrSearchDlg", kBackground) {
    CreateTitle("nvrsearch_01", "Select your NVR device");

    // The explanation speaks of the MAC label: it opens the label's picture with the MAC
    // of the chosen row.
    m_pMacLink = new CLinkStatic2(this, IDC_MAC_LINK);
    m_pMacLink->setObjectName(QStringLiteral("body"));
    m_pMacLink->LoadImage(Art::kHelpLinkIcon);
    m_pMacLink->SetIconMode(true);
    m_pMacLink->SetFont(14, Skin::kText.rgba());
    m_pMacLink->SetOverlaySelector(Overlays::kMacDisplay);
    m_pMacLink->setGeometry(76, 112, 694, 60);
    BindText(
        "nvrsearch_02",
        "Select your NVR from the list, then click <br>\"Next\"</br>. If you have multiple NVRs, you can "
        "identify them by the MAC ID printed on the label on the bottom of the device.",
        [this](const QString& t) { m_pMacLink->SetText(t); });

    m_pHeader = new CNvrHeaderCtrl(this);
    // The header sits directly above the list, 36 pixels tall, and reaches kRight so that it also
    // covers the scroll bar.
    m_pHeader->setGeometry(kListRect.left(), kListRect.top() - CNvrHeaderCtrl::kHeight,
                           kRight - kListRect.left(), CNvrHeaderCtrl::kHeight);
    m_pList = new CNvrListCtrl(this);
    m_pList->setGeometry(kListRect);
    m_pHeader->SetList(m_pList);
    m_pScroll = new CListCtrlVScrollbar(this);
    m_pScroll->setObjectName(QStringLiteral("recorderScroll"));
    m_pScroll->LoadTrackImage(Art::kScrollTrack);
    // QRect::right() is left + width − 1, so + 1 puts the scroll bar on the first pixel past the
    // list.
    m_pScroll->setGeometry(kListRect.right() + 1, kListRect.top(), CListCtrlVScrollbar::kWidth,
                           kListRect.height());
    m_pScroll->SetList(m_pList);
    // The text passed in is ignored. The lambda looks up all three captions itself, so binding it
    // to one key sets them all.
    auto captions = [this](const QString&) {
        m_pList->SetCaptions(Tr(QStringLiteral("APP_NO"), QStringLiteral("No.")),
                             Tr(QStringLiteral("IP Address"), QStringLiteral("IP Address")),
                             Tr(QStringLiteral("Mac Address"), QStringLiteral("Mac Address")));
    };
    BindText("APP_NO", "No.", captions);

    m_pLoading = new CLoadingStatic(this);
    m_pLoading->setObjectName(QStringLiteral("searching"));
    m_pLoading->LoadFrames();
    m_pLoading->SetFont(16);
    // The searching animation is centred on the list, starting 60 pixels above its middle.
    m_pLoading->setGeometry(130, kListRect.center().y() - 60, 600, 120);
    m_pLoading->hide();
    BindText("Searching device", "Searching device", [this](const QString& t) { m_pLoading->SetText(t); });

    m_pEmpty = new CBaseStatic(this);
    m_pEmpty->setObjectName(QStringLiteral("empty"));
    m_pEmpty->SetFont(16, Skin::kAccent.rgba());
    m_pEmpty->SetBold(true);
    m_pEmpty->SetAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_pEmpty->setGeometry(kListRect.left() + 20, kListRect.top() + 30, kListRect.width() - 40, 44);
    m_pEmpty->hide();
    m_pEmptyDetail = new CBaseStatic2(this);
    m_pEmptyDetail->setObjectName(QStringLiteral("emptyDetail"));
    m_pEmptyDetail->SetFont(14, Skin::kGrey.rgba());
    m_pEmptyDetail->SetAlignment(1);
    m_pEmptyDetail->setGeometry(kListRect.left() + 40, kListRect.top() + 84, kListRect.width() - 80, 100);
    m_pEmptyDetail->hide();

    m_pAddressLabel = new CBaseStatic(this);
    m_pAddressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_pAddressLabel->SetFont(14, Skin::kText.rgba());
    m_pAddressLabel->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pAddressFrame = new CRoundBack(this);
    m_pAddressFrame->setObjectName(QStringLiteral("addressFrame"));
    // The edit is the page's child (it reports to its parent), lying over the frame.
    m_pAddress = new CMyEditCtrl2(this, IDC_ADDRESS);
    m_pAddress->setObjectName(QStringLiteral("address"));
    // Screen readers know the field by its label.
    BindText("nvrsearch_x_address", "Not in the list? Enter its address:", [this](const QString& t) {
        m_pAddressLabel->SetText(t);
        m_pAddress->setAccessibleName(t);
    });
    m_pAddress->SetEditFont(SkinFont::DefaultFamily(), 15);
    // Fifteen characters fit the longest dotted IPv4 address, 255.255.255.255.
    m_pAddress->SetLimitText(15);
    m_pAddress->setPlaceholderText(QStringLiteral("192.168.1.20"));
    // Return in the field searches the typed address. DefaultButton below gives no default button
    // while this field has focus.
    connect(m_pAddress, &QLineEdit::returnPressed, this, [this] { SearchTypedAddress(); });
    m_pAddressGo = new CDirivButton(this, IDC_ADDRESS_SEARCH);
    m_pAddressGo->setObjectName(QStringLiteral("addressSearch"));
    m_pAddressGo->LoadImages(Art::kPushButton);
    m_pAddressGo->SetCaptionFont(SkinFont::DefaultFamily(), 14);
    BindText("nvrsearch_x_search", "Search", [this](const QString& t) { m_pAddressGo->SetCaption(t); });
    m_pAddressError = new CErrorStatic(this);
    m_pAddressError->setObjectName(QStringLiteral("addressError"));
    m_pAddressError->SetFont(13, Skin::kError.rgba());
    m_pAddressError->hide();
    // The widths depend on the label text and the button caption, so the row is laid out after the
    // texts are bound and again in OnRetranslate.
    LayoutAddressRow();

    m_pNoDeviceLink = new CLinkStatic2(this, IDC_NO_DEVICE_LINK);
    m_pNoDeviceLink->setObjectName(QStringLiteral("noDeviceLink"));
    m_pNoDeviceLink->LoadImage(Art::kHelpLinkIcon);
    m_pNoDeviceLink->SetIconMode(true);
    m_pNoDeviceLink->SetFont(14, Skin::kAccent.rgba());
    m_pNoDeviceLink->SetAlwaysUnderlined(true);
    m_pNoDeviceLink->SetOverlaySelector(Overlays::kNoDevice);
    m_pNoDeviceLink->setGeometry(76, 486, 710, 40);
    BindText("nvrsearch_06", "Can not find your NVR",
             [this](const QString& t) { m_pNoDeviceLink->SetText(t); });

    m_pRescan = new CDirivButton(this, IDC_RESCAN);
    m_pRescan->setObjectName(QStringLiteral("rescan"));
    m_pRescan->LoadImages(Art::kPushButton);
    BindText("Rescan", "Rescan", [this](const QString& t) { m_pRescan->SetCaption(t); });
    CreateNavButtons();
    LayoutNavButtons(m_pRescan);
    // Next stays disabled until a result puts a chosen row in the list.
    NextButton()->SetDisabled(true);

    // The first search waits until the page is on screen.
    QTimer::singleShot(kStartDelayMs, this, [this] { StartSearch(); });
}

void CNvrSearchDlg::LayoutAddressRow() {
    // The label is as wide as its text plus 4, at most 380, and the rest of the row shifts with
    // it. For example, a 300-pixel text gives a label of 304, and the field starts at the list's
    // left edge + 316.
    const int labelWidth = std::min(
        QFontMetrics(m_pAddressLabel->TextFont()).horizontalAdvance(m_pAddressLabel->Text()) + 4, 380);
    m_pAddressLabel->setGeometry(kListRect.left(), kAddressTop, labelWidth, kAddressHeight);
    const int fieldLeft = kListRect.left() + labelWidth + 12;
    m_pAddressFrame->setGeometry(fieldLeft, kAddressTop, kAddressFieldWidth, kAddressHeight);
    m_pAddress->setGeometry(fieldLeft + 8, kAddressTop + 2, kAddressFieldWidth - 16, kAddressHeight - 4);
    // The button is its caption width plus 28, but never narrower than 96.
    const int buttonWidth = std::max(96, m_pAddressGo->CaptionWidth() + 28);
    m_pAddressGo->setGeometry(fieldLeft + kAddressFieldWidth + 10, kAddressTop, buttonWidth, kAddressHeight);
    // The address error sits under the field and runs from the field to kRight.
    m_pAddressError->setGeometry(fieldLeft, kAddressTop + kAddressHeight + 4, kRight - fieldLeft, 34);
}

void CNvrSearchDlg::OnRetranslate() {
    LayoutAddressRow();
    LayoutNavButtons(m_pRescan);
}

void CNvrSearchDlg::StartSearch(const QString& typedAddress) {
    // A start while a search runs changes nothing.
    if (m_search.IsBusy()) return;
    ShowSearching();
    DeviceSearch& search = Context().Search();
    // The job captures the search by reference and the typed address by value. The search comes
    // from the context, not from the page.
    m_search.Start([&search, typedAddress](Job& job) { return RunSearch(search, typedAddress, job); },
                   [this](const SearchResult& result) { ShowResult(result); });
}

void CNvrSearchDlg::SearchTypedAddress() {
    if (m_search.IsBusy()) return;
    // Blanks around the text are trimmed before the check. The trimmed text is written back before
    // the search, so the field shows the address that was searched.
    const QString typed = m_pAddress->text().trimmed();
    if (!RecorderListing::IsDeviceAddress(typed)) {
        // Nothing is sent for an address that is not one.
        m_pAddressError->SetText(Tr(QStringLiteral("nvrsearch_x_badaddress"),
                                    QStringLiteral("Enter an IPv4 address such as 192.168.1.20.")));
        m_pAddressError->show();
        // The message and the red border stay until the field is edited or a new search starts.
        m_pAddressFrame->SetBorderColor(CRoundBack::kFrameRed);
        return;
    }
    m_pAddress->setText(typed);
    StartSearch(typed);
}

CSkinControl* CNvrSearchDlg::DefaultButton() const {
    // While the address field has focus there is no default button, so Return only searches the
    // typed address.
    return m_pAddress->hasFocus() ? nullptr : CWizardPage::DefaultButton();
}

void CNvrSearchDlg::SetBusyLook(bool busy) {
    // The busy look disables Next, Back, Rescan, the address button and the field. ShowResult
    // lifts it and then sets Next for the result.
    for (CDirivButton* b : {NextButton(), BackButton(), m_pRescan, m_pAddressGo}) {
        b->SetPushed(busy);
        b->SetDisabled(busy);
    }
    m_pAddress->setEnabled(!busy);
}

void CNvrSearchDlg::ShowSearching() {
    // The list, the kept records and the listing are cleared together, so no row index points into
    // an old listing.
    m_pList->DeleteAllRows();
    m_records.reset();
    m_listing = {};
    SetBusyLook(true);
    m_pEmpty->hide();
    m_pEmptyDetail->hide();
    m_pAddressError->hide();
    m_pAddressFrame->SetBorderColor(CRoundBack::kFrameGrey);
    m_pLoading->show();
    m_pLoading->Start(200, 0);
}

void CNvrSearchDlg::ShowEmpty(const QString& line, const QString& detail) {
    m_pEmpty->SetText(line);
    m_pEmpty->show();
    m_pEmptyDetail->SetText(detail);
    // An empty detail hides the second line.
    m_pEmptyDetail->setVisible(!detail.isEmpty());
}

QString CNvrSearchDlg::EmptyDetailText(const SearchResult& result) const {
    // A typed address takes precedence: its own note and hint are shown.
    if (!result.typedAddress.isEmpty())
        return Tr(QStringLiteral("nvrsearch_x_typednone"), QStringLiteral("No recorder answered at {0}."),
                  result.typedAddress) +
               QLatin1Char(' ') + TypedHint();
    // Without a typed address, a note is shown only when some recorder answered with no address;
    // otherwise there is no detail.
    if (m_listing.withoutAddress > 0)
        return Tr(QStringLiteral("nvrsearch_x_noaddress"),
                  QStringLiteral(
                      "A recorder answered without a network address (0.0.0.0). Check that its "
                      "cable goes to a LAN port of your router, restart it and click <br>\"Rescan\"</br>."));
    return {};
}

void CNvrSearchDlg::ShowResult(const SearchResult& result) {
    m_pLoading->Stop();
    m_pLoading->hide();
    SetBusyLook(false);
    m_pList->DeleteAllRows();
    m_records = result.records;
    // A result without records gives an empty listing. m_records keeps the records that each
    // listing row indexes through row.record.
    m_listing =
        result.records ? RecorderListing::Build(*result.records, result.locals) : RecorderListing::Listing{};

    // For any state but Finished, the message follows the failure: no local address, no route to
    // the typed address, or anything else with the search's error text.
    if (result.state != DeviceSearch::Finished) {
        using Failure = DeviceSearch::Failure;
        switch (result.failure) {
        case Failure::NoAddress:
            ShowEmpty(
                Tr(QStringLiteral("nvrsearch_x_nonetwork"),
                   QStringLiteral("No network connection was found on this computer.")),
                Tr(QStringLiteral("nvrsearch_x_connect"),
                   QStringLiteral("Connect this computer to your router, then click <br>\"Rescan\"</br>.")));
            break;
        case Failure::NoRoute:
            ShowEmpty(Tr(QStringLiteral("nvrsearch_x_noroute"),
                         QStringLiteral("This computer cannot reach the address {0}."), result.typedAddress),
                      TypedHint());
            break;
        default:
            ShowEmpty(
                Tr(QStringLiteral("nvrsearch_x_failed"), QStringLiteral("The search could not be started.")),
                (result.error.isEmpty() ? QString() : result.error + QStringLiteral(". ")) + RetryHint());
            break;
        }
        NextButton()->SetDisabled(true);
        return;
    }

    const QString warning =
        Tr(QStringLiteral("nvrsearch_x_unreachable"), QStringLiteral("This recorder cannot be reached"));
    // Listing rows and list rows are added in the same order into a list cleared above, so list
    // row r matches m_listing.rows[r]. ChosenMacLabel and OnNext rely on this.
    for (const RecorderListing::Row& row : m_listing.rows) {
        const int r = m_pList->AddRecorder(row.address, row.mac);
        if (row.problem != RecorderListing::Problem::None) m_pList->SetWarning(r, warning);
    }
    if (m_pList->RowCount() > 0) {
        // The first row is chosen at once, so Next can be enabled right away.
        m_pList->SelectRow(0);
        m_pEmpty->hide();
        m_pEmptyDetail->hide();
        NextButton()->SetDisabled(false);
    } else {
        ShowEmpty(NoDeviceText(), EmptyDetailText(result));
        NextButton()->SetDisabled(true);
    }
}

QString CNvrSearchDlg::ChosenMacLabel() const {
    const int row = m_pList->SelectedRow();
    // With no valid choice, the label shows sixteen x characters. Otherwise it shows the MAC
    // without colons, so 00:11:22:33:44:55 becomes 001122334455.
    if (row < 0 || size_t(row) >= m_listing.rows.size()) return QString(16, QLatin1Char('x'));
    return QString(m_listing.rows[size_t(row)].mac).remove(QLatin1Char(':'));
}

void CNvrSearchDlg::OnNext() {
    if (m_search.IsBusy()) return;
    const int selected = m_pList->SelectedRow();
    // Nothing happens without a valid chosen row or without records.
    if (selected < 0 || size_t(selected) >= m_listing.rows.size() || !m_records) return;
    const RecorderListing::Row row = m_listing.rows[size_t(selected)];
    // A recorder this computer cannot reach: say why first; only "Continue anyway" goes on.
    if (row.problem != RecorderListing::Problem::None &&
        RunOverlay([row](QWidget* host) -> COverlayPage* { return new CNvrUnreachablePage(host, row); }) != 1)
        return;

    WizardState& state = Context().State();
    if (state.recorderKey != row.mac) state.formatMayRun = false; // another recorder's drive
    state.recorderAddress = row.address;
    state.recorderKey = row.mac;
    // A copy: a later search replaces the records, never the choice.
    state.chosenRecorder = (*m_records)[size_t(row.record)];
    state.adminUser = QStringLiteral("admin");
    // The search is stopped before leaving. The administrator check asked for here is the one the
    // password page waits on or reads.
    m_search.Stop();
    Context().PostToController(WM_WIZARD_ADMIN_CHECK);
    Navigate(NAV_NEXT);
}

void CNvrSearchDlg::OnBack() {
    m_search.Stop();
    Navigate(NAV_BACK);
}

void CNvrSearchDlg::OnClose() {
    m_search.Stop();
    Navigate(NAV_CLOSE);
}

void CNvrSearchDlg::OnCommand(int id, int code) {
    // Rescan searches the whole network, and the address button searches the typed address.
    if (id == IDC_RESCAN && code == BN_CLICKED) {
        StartSearch();
    } else if (id == IDC_ADDRESS_SEARCH && code == BN_CLICKED) {
        SearchTypedAddress();
    } else if (id == IDC_ADDRESS && code == EN_CHANGE && m_pAddressError->isVisible()) {
        m_pAddressError->hide();
        m_pAddressFrame->SetBorderColor(CRoundBack::kFrameGrey);
    }
}

void CNvrSearchDlg::OnPageOverlay(int selector, LPARAM lParam) {
    // The MAC link's overlay is built here with the chosen row's MAC; other selectors go to the
    // base page.
    if (selector == Overlays::kMacDisplay) {
        RunOverlay(Overlays::Mac(ChosenMacLabel()));
        return;
    }
    CWizardPage::OnPageOverlay(selector, lParam);
}

LRESULT CNvrSearchDlg::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NVR_ROW_SELECTED) {
        // A row chosen while a search runs leaves Next disabled; ShowResult decides then.
        if (!m_search.IsBusy()) NextButton()->SetDisabled(false);
        return 0;
    }
    return CWizardPage::OnMessage(msg, wParam, lParam);
}
