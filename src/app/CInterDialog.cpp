#include "CInterDialog.h"

#include "PageTable.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>

namespace {
QRegion RoundedRegion(int w, int h, int corner) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, w, h), corner / 2.0, corner / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}
} // namespace

CInterDialog::CInterDialog(QWidget* parent)
    : MessageWindow<QDialog>(parent), m_pState(std::make_unique<WizardState>()) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Setup Wizard"));
    setFixedSize(kWizardWidth, kWizardHeight);
}

CInterDialog::~CInterDialog() {
    // Pages first (they may still point into the state and the services), then the
    // services stop their jobs before they are destroyed.
    DestroyPages();
}

void CInterDialog::showEvent(QShowEvent* event) {
    if (!m_bInitialised) {
        m_bInitialised = true;
        if (!m_ptStart.isNull()) move(m_ptStart);
        // Offscreen rendering (tests, screenshots) has no window shapes.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            setMask(RoundedRegion(kWizardWidth, kWizardHeight, 6));
        m_nPage = PAGE_HOME;
        ShowPage(m_nPage);
    }
    QDialog::showEvent(event);
}

QWidget* CInterDialog::CurrentPage() const {
    for (QWidget* page : m_pages)
        if (page) return page;
    return nullptr;
}

void CInterDialog::DestroyPages() {
    for (QWidget*& page : m_pages) {
        delete page;
        page = nullptr;
    }
}

void CInterDialog::ShowPage(int n) {
    if (n == PAGE_CLOUD && (m_strCloudSupported != QLatin1String("1") || m_strCloudRegistered == QLatin1String("1")))
        n = PAGE_SUMMARY;
    if (n < 1 || n > PAGE_COUNT) return;
    DestroyPages();
    QWidget* page = CreateWizardPage(n, this);
    m_pages[size_t(n)] = page;
    if (!page) return;
    page->setGeometry(0, 0, kWizardWidth, kWizardHeight);
    page->show();
}

LRESULT CInterDialog::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_WIZARD_NAV:
        switch (int(wParam)) {
        case NAV_BACK:
            m_nPage -= 1;
            if (lParam > 0) m_nPage -= int32_t(lParam);
            ShowPage(m_nPage);
            break;
        case NAV_NEXT:
            m_nPage += 1;
            if (lParam > 0) m_nPage += int32_t(lParam);
            ShowPage(m_nPage);
            break;
        case NAV_CLOSE:
        case NAV_FINISH:
            done(1);
            break;
        case NAV_HOME:
            m_nPage = PAGE_HOME;
            ShowPage(m_nPage);
            break;
        case NAV_MINIMIZE:
            PostWindowMessage(parent(), WM_WIZARD_NAV, NAV_MINIMIZE, 0);
            break;
        default:
            break;
        }
        break;
    case WM_WIZARD_MOVE:
        PostWindowMessage(parent(), WM_WIZARD_MOVE, wParam, lParam);
        move(int(wParam), int(lParam));
        break;
    default:
        break;
    }
    return 0;
}

void CInterDialog::keyPressEvent(QKeyEvent* event) {
    // Enter ends the wizard like Close; Escape does nothing (pages swallow both
    // before they get here).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(1);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CInterDialog::closeEvent(QCloseEvent* event) {
    // A close from the window manager ends the wizard like its close button.
    event->accept();
    done(1);
}

void CInterDialog::reject() {}
