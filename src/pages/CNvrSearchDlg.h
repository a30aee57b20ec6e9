#pragma once
// Page 7: find the recorder. Half a second after the page opens, and on Rescan, it
// searches the network and lists every recorder of the served model; the user chooses
// one with the ring at the start of its row and goes on with Next, which writes the
// choice into the shared state and starts the administrator check.
//
// A recorder this computer cannot reach (another subnet, a link-local address, an address
// two devices claim) carries a warning mark, and Next explains what is wrong first. A
// recorder that broadcasts never reach can be asked by its address. A search that cannot
// start says why. The search runs in a page task; the list is filled here, on the
// interface thread, from the records it hands over.

#include "CWizardPage.h"
#include "PageArt.h"
#include "DeviceSearch.h"
#include "PageTask.h"
#include "RecorderListing.h"

#include <memory>
#include <vector>

class CBaseStatic;
class CBaseStatic2;
class CDirivButton;
class CErrorStatic;
class CLinkStatic2;
class CListCtrlVScrollbar;
class CLoadingStatic;
class CMyEditCtrl2;
class CNvrHeaderCtrl;
class CNvrListCtrl;
class CRoundBack;

class CNvrSearchDlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kRecorderSearchBackground;
    static constexpr int IDC_RESCAN = 1010;
    static constexpr int IDC_ADDRESS = 1011;
    static constexpr int IDC_ADDRESS_SEARCH = 1012;
    static constexpr int IDC_NO_DEVICE_LINK = 1201;
    static constexpr int IDC_MAC_LINK = 1203;
    static constexpr int kStartDelayMs = 500;
    // The search's state is looked at every 100 ms, at most 70 times.
    static constexpr int kPollMs = 100;
    static constexpr int kPolls = 70;
    static constexpr QRect kListRect{80, 214, 688, 192};

    // What a search hands to the page.
    struct SearchResult {
        int32_t state = DeviceSearch::Idle; // Finished, or Idle when it could not start
        DeviceSearch::Failure failure = DeviceSearch::Failure::None;
        QString error;        // the system's words for a failure
        QString typedAddress; // the address asked, for a search of one address
        std::shared_ptr<const std::vector<RecorderRecord>> records;
        std::vector<LocalIPv4> locals; // the computer's addresses the search went out from
    };

    CNvrSearchDlg(PageContext& context, QWidget* parent);

    // Starts a search of the whole network, or of one address (typed by the user).
    void StartSearch(const QString& typedAddress = QString());
    bool Searching() const { return m_search.IsBusy(); }
    // Fills the page from a search's result (the task's hand-over; the screenshot tool
    // shows states with it too), and the look while a search runs.
    void ShowResult(const SearchResult& result);
    void ShowSearching();

    CNvrListCtrl* List() const { return m_pList; }
    const RecorderListing::Listing& Listing() const { return m_listing; }
    CDirivButton* RescanButton() const { return m_pRescan; }
    CBaseStatic* EmptyLabel() const { return m_pEmpty; }
    CBaseStatic2* EmptyDetail() const { return m_pEmptyDetail; }
    CMyEditCtrl2* AddressEdit() const { return m_pAddress; }
    CDirivButton* AddressButton() const { return m_pAddressGo; }
    CErrorStatic* AddressError() const { return m_pAddressError; }
    CLoadingStatic* Indicator() const { return m_pLoading; }

    // The MAC of the chosen row as the label shows it (twelve hex digits), or sixteen x.
    QString ChosenMacLabel() const;

protected:
    void OnNext() override;
    void OnBack() override;
    void OnClose() override;
    void OnCommand(int id, int code) override;
    // Enter in the address field searches that address (the field's own), elsewhere Next.
    CSkinControl* DefaultButton() const override;
    void OnPageOverlay(int selector, LPARAM lParam) override;
    void OnRetranslate() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void SearchTypedAddress();
    void SetBusyLook(bool busy);
    void LayoutAddressRow();
    void ShowEmpty(const QString& line, const QString& detail);
    QString EmptyDetailText(const SearchResult& result) const;

    CLinkStatic2* m_pMacLink;
    CNvrHeaderCtrl* m_pHeader;
    CNvrListCtrl* m_pList;
    CListCtrlVScrollbar* m_pScroll;
    CLoadingStatic* m_pLoading;
    CBaseStatic* m_pEmpty;
    CBaseStatic2* m_pEmptyDetail;
    CBaseStatic* m_pAddressLabel;
    CRoundBack* m_pAddressFrame;
    CMyEditCtrl2* m_pAddress;
    CDirivButton* m_pAddressGo;
    CErrorStatic* m_pAddressError;
    CLinkStatic2* m_pNoDeviceLink;
    CDirivButton* m_pRescan;

    PageTask<SearchResult> m_search{this};
    std::shared_ptr<const std::vector<RecorderRecord>> m_records;
    RecorderListing::Listing m_listing;
};
