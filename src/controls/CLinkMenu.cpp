#include "CLinkMenu.h"

#include "Folders.h"
#include "LanguageCatalog.h"
#include "Resource.h"
#include "Shell.h"
#include "Skin.h"
#include "SkinFont.h"
#include "WebAddresses.h"

#include <QDir>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QTimerEvent>
#include <QToolTip>

namespace {
constexpr int kFleetviewInstaller = 3101;
constexpr int kManualMenu = 3182;
constexpr int kUserManual = 3183;
constexpr int kGuideSimplified = 3150;
constexpr int kGuideEnglish = 3151;
constexpr int kGuideTraditional = 3152;

struct FooterText {
    const char* labelKey;
    const char* label;
    const char* tipKey;
    const char* tip;
};
const FooterText kFooter[CLinkMenu::kMaxEntries] = {
    {"footer_01", "Troubleshooting", "footer_07", "Click here to view troubleshooting tips for your device."},
    {"footer_02", "Support", "footer_08",
     "Click here to go to the Vexaro support website to find the latest information and updates for your "
     "device."},
    {"footer_03", "Fleetview", "footer_09",
     "Click here to install the Fleet-view software, which allows you to manage and monitor multiple NVRs on "
     "your "
     "network."},
    {"footer_04", "Manual", "footer_10",
     "Click here to view the User Manual for your device. You will need a PDF reader installed on your PC to "
     "view "
     "this document."},
    {"footer_05", "Quick Guide", "footer_11",
     "Click here to view the Quick Installation Guide for your device. You will need a PDF reader installed "
     "on your "
     "PC to view this document."},
    {"footer_06", "About", "footer_12", "Click here for more information about the Setup Wizard."},
};

QString Label(int i) {
    return Tr(QLatin1String(kFooter[i].labelKey), QLatin1String(kFooter[i].label));
}
QString Tip(int i) {
    return Tr(QLatin1String(kFooter[i].tipKey), QLatin1String(kFooter[i].tip));
}

// Breaks a tip into lines no wider than width pixels: at blanks where there are any,
// between characters in scripts without blanks.
QString WrapLines(const QString& text, const QFontMetrics& fm, int width) {
    QStringList lines;
    QString line;
    const auto push = [&](const QString& piece, bool blank) {
        const QString joined =
            line.isEmpty() ? piece : line + (blank ? QStringLiteral(" ") : QString()) + piece;
        if (fm.horizontalAdvance(joined) <= width || line.isEmpty()) {
            line = joined;
        } else {
            lines << line;
            line = piece;
        }
    };
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(word) <= width) {
            push(word, true);
            continue;
        }
        bool first = true;
        for (const QChar c : word) {
            push(QString(c), first);
            first = false;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}
} // namespace

CLinkMenu::CLinkMenu(QWidget* parent, int id) : MessageWindow<CSkinControl>(parent, id) {
    setMouseTracking(true);
}

CLinkMenu::~CLinkMenu() {
    CloseMenu();
}

bool CLinkMenu::Add(const Entry& entry) {
    if (m_nEntries >= kMaxEntries) return false;
    m_entries[size_t(m_nEntries++)] = entry;
    Relayout();
    return true;
}

bool CLinkMenu::AddUrlEntry(const QString& label, const QString& url, int kind, const QString& tip) {
    return Add({label, url, tip, {}, kind, 0});
}

bool CLinkMenu::AddResourceEntry(const QString& label, int param, int kind, const QString& tip) {
    return Add({label, {}, tip, {}, kind, param});
}

void CLinkMenu::SetEntryText(int index, const QString& label, const QString& tip) {
    if (index < 0 || index >= m_nEntries) return;
    m_entries[size_t(index)].label = label;
    m_entries[size_t(index)].tip = tip;
}

void CLinkMenu::Relayout() {
    if (m_nEntries == 0) {
        update();
        return;
    }
    // Each cell is as wide as its label (a label counts at most 110 characters) plus the
    // same room for every label, so the labels stand evenly apart between their
    // separators in any script; the row as a whole is centred. When the labels need
    // more than the row has, each cell gets its share by its label's width, and labels
    // end in "...".
    const QFontMetrics metrics(LabelFont());
    QList<int> text;
    int sum = 0;
    for (int i = 0; i < m_nEntries; ++i) {
        text << metrics.horizontalAdvance(m_entries[size_t(i)].label.left(kMaxLabelChars));
        sum += text.last();
    }
    const int room = width() - (m_nEntries - 1) * kGap;
    const int spare = (room - sum) / m_nEntries;
    QList<int> widths;
    for (int i = 0; i < m_nEntries; ++i) {
        if (spare >= kMinRoom)
            widths << text[i] + std::min(spare, kMaxRoom);
        else
            widths << int(qint64(room) * (text[i] + kMinRoom) / (sum + m_nEntries * kMinRoom));
    }
    int used = (m_nEntries - 1) * kGap;
    for (int w : widths)
        used += w;
    int x = std::max(0, (width() - used) / 2);
    for (int i = 0; i < m_nEntries; ++i) {
        m_entries[size_t(i)].rect = QRect(x, 0, widths[i], height());
        x += widths[i] + kGap;
    }
    update();
}

int CLinkMenu::EntryAtPoint(const QPoint& p) const {
    for (int i = 0; i < m_nEntries; ++i)
        if (m_entries[size_t(i)].rect.contains(p)) return i;
    return -1;
}

QRect CLinkMenu::LabelRect(int index) const {
    if (index < 0 || index >= m_nEntries) return {};
    const QRect cell = m_entries[size_t(index)].rect;
    const int text = QFontMetrics(LabelFont()).horizontalAdvance(m_entries[size_t(index)].label);
    const int w = std::min(text, cell.width() - 4);
    return QRect(cell.left() + (cell.width() - w) / 2, cell.top(), w, cell.height());
}

QRect CLinkMenu::SeparatorRect(int index) const {
    if (index < 1 || index >= m_nEntries) return {};
    const int w = QFontMetrics(LabelFont()).horizontalAdvance(QLatin1Char('|'));
    const int centre = m_entries[size_t(index)].rect.left() - (kGap + 1) / 2;
    return QRect(centre - w / 2, 0, w, height());
}

QFont CLinkMenu::LabelFont() const {
    QFont font = SkinFont::Make(QStringLiteral("Arial"), kFontSize);
    return font;
}

QString CLinkMenu::WrappedTip(int index) const {
    if (index < 0 || index >= m_nEntries) return {};
    return WrapLines(m_entries[size_t(index)].tip, QFontMetrics(QToolTip::font()), kTipWidth);
}

void CLinkMenu::FillWizardEntries() {
    AddUrlEntry(Label(kTroubleshooting), QLatin1String(WebAddress::kTroubleshooting), kKindLink,
                Tip(kTroubleshooting));
    AddUrlEntry(Label(kSupport), QLatin1String(WebAddress::kSupport), kKindLink, Tip(kSupport));
    AddResourceEntry(Label(kFleetview), kFleetviewInstaller, kKindApplication, Tip(kFleetview));
    AddResourceEntry(Label(kManual), kManualMenu, kKindDocument, Tip(kManual));
    AddResourceEntry(Label(kQuickGuide), QuickGuideId(), kKindDocument, Tip(kQuickGuide));
    AddUrlEntry(Label(kAbout), QString(), kKindAbout, Tip(kAbout));
}

void CLinkMenu::RetranslateWizardEntries() {
    for (int i = 0; i < std::min(m_nEntries, kMaxEntries); ++i)
        SetEntryText(i, Label(i), Tip(i));
    if (m_nEntries > kQuickGuide) m_entries[kQuickGuide].param = QuickGuideId();
    Relayout();
}

int CLinkMenu::QuickGuideId() {
    const QString code = LanguageCatalog::Instance().LanguageCode();
    if (code == QLatin1String("zh_TW")) return kGuideTraditional;
    if (code == QLatin1String("zh_CN")) return kGuideSimplified;
    return kGuideEnglish;
}

QString CLinkMenu::QuickGuideFileName() {
    switch (QuickGuideId()) {
    case kGuideTraditional:
        return QStringLiteral("VQR-7410 快速安裝指南.pdf");
    case kGuideSimplified:
        return QStringLiteral("VQR-7410 快速安装指南.pdf");
    default:
        return QStringLiteral("VQR-7410 Quick Installation Guide.pdf");
    }
}

QString CLinkMenu::ManualFileName() {
    return QStringLiteral("VQR-7410 User Manual.pdf");
}

bool CLinkMenu::OpenCarriedDocument(int id, const QString& fileName) {
    const QByteArray bytes = Resource::Bytes(QStringLiteral("PDF"), id);
    const QString folder = Folders::AppData();
    if (bytes.isEmpty() || folder.isEmpty()) return false;
    // Rewritten on every request, whole or not at all, so a viewer never reads half a file.
    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return false;
    return Shell::Open(path);
}

void CLinkMenu::OpenMenu(int index, const QStringList& rows, const QList<int>& values, int kind) {
    CloseMenu();
    auto* list = new CComboBoxList2(this);
    for (int i = 0; i < rows.size(); ++i)
        list->AddRow(rows[i], values.value(i), kind);
    list->SetTextSize(13);
    const QRect cell = m_entries[size_t(index)].rect;
    // Clicks on the footer while the menu is open only close it.
    list->SetOpenerRect(QRect(mapToGlobal(QPoint(0, 0)), size()));
    const int w = std::max(cell.width(), 170);
    list->Popup(mapToGlobal(QPoint(cell.center().x() - w / 2, cell.bottom() + 1)), w);
    list->setFocus();
    m_pPopup = list;
}

void CLinkMenu::CloseMenu() {
    if (!m_pPopup) return;
    CComboBoxList2* list = m_pPopup;
    m_pPopup = nullptr;
    list->hide();
    list->deleteLater();
}

void CLinkMenu::OnDocumentPick(int row) {
    if (row == 0)
        OpenCarriedDocument(kUserManual, ManualFileName());
    else if (row == 1)
        Shell::Open(QLatin1String(WebAddress::kDownloads)); // no CMS manual of ours: the maker's page
}

void CLinkMenu::OnApplicationPick(int row, int resourceId) {
    if (row == 0) {
        // The installer when the program carries one, otherwise where to get it.
        const QByteArray exe = Resource::Bytes(QStringLiteral("EXE"), resourceId);
        const QString folder = Folders::AppData();
        if (!exe.isEmpty() && !folder.isEmpty()) {
            const QString path = QDir(folder).filePath(QStringLiteral("Fleetview-Setup1.1.00.exe"));
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly) && file.write(exe) == exe.size() && file.commit()) {
                Shell::Open(path);
                return;
            }
        }
        Shell::Open(QLatin1String(WebAddress::kDownloads));
    } else if (row == 1) {
        Shell::Open(QLatin1String(WebAddress::kCmsDownload));
    }
}

LRESULT CLinkMenu::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MENU_PICK: // the document menu
        CloseMenu();
        OnDocumentPick(int(wParam));
        break;
    case WM_MENU_PICK_PLAIN: // the application menu
        CloseMenu();
        OnApplicationPick(int(wParam), int(lParam));
        break;
    case WM_MENU_CANCEL:
        if (m_pPopup && !m_pPopup->isVisible()) CloseMenu();
        break;
    default:
        break;
    }
    return 0;
}

void CLinkMenu::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_bPressed = 1;
    QToolTip::hideText();
    m_tipTimer.stop();
    // A click while a menu is open only closes it.
    if (m_pPopup) {
        CloseMenu();
        m_bPressed = 0;
        return;
    }
    const int index = EntryAtPoint(event->position().toPoint());
    if (index >= 0) {
        const Entry& e = m_entries[size_t(index)];
        switch (e.kind) {
        case kKindLink:
            if (!e.url.isEmpty()) Shell::Open(e.url);
            break;
        case kKindDocument:
            if (index == kManual)
                OpenMenu(index, {QStringLiteral("User Manual"), QStringLiteral("CMS Manual")},
                         {kUserManual, 0}, 1);
            else
                OpenCarriedDocument(QuickGuideId(), QuickGuideFileName());
            break;
        case kKindAbout:
            Notify(WM_PAGE_OVERLAY, 1, 0);
            break;
        case kKindApplication:
            OpenMenu(index, {QStringLiteral("Application"), QStringLiteral("NVR CMS")}, {e.param, 0}, 0);
            break;
        default:
            break;
        }
    }
    m_bPressed = 0;
    SetHover(-1);
}

void CLinkMenu::mouseMoveEvent(QMouseEvent* event) {
    SetHover(EntryAtPoint(event->position().toPoint()));
}

void CLinkMenu::leaveEvent(QEvent*) {
    SetHover(-1);
}

void CLinkMenu::SetHover(int index) {
    if (index == m_nHover) return;
    m_nHover = index;
    SetHandCursor(index >= 0);
    QToolTip::hideText();
    if (index >= 0)
        m_tipTimer.start(kTipDelayMs, this);
    else
        m_tipTimer.stop();
    update();
}

void CLinkMenu::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_tipTimer.timerId()) return;
    m_tipTimer.stop();
    if (m_nHover < 0 || m_pPopup) return;
    const QRect cell = m_entries[size_t(m_nHover)].rect;
    QToolTip::showText(mapToGlobal(QPoint(cell.center().x(), 0)) - QPoint(0, 8), WrappedTip(m_nHover), this,
                       cell);
}

void CLinkMenu::resizeEvent(QResizeEvent*) {
    Relayout();
}

void CLinkMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    const QFont font = LabelFont();
    for (int i = 0; i < m_nEntries; ++i) {
        const Entry& e = m_entries[size_t(i)];
        QFont f = font;
        f.setUnderline(i == m_nHover);
        painter.setFont(f);
        painter.setPen(i == m_nHover ? Skin::kAccent : Skin::kGrey);
        const QRect box = LabelRect(i);
        const QString text = painter.fontMetrics().elidedText(e.label, Qt::ElideRight, box.width());
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
        if (i > 0) {
            painter.setFont(font);
            painter.setPen(Skin::kLine.darker(120));
            painter.drawText(SeparatorRect(i), Qt::AlignCenter, QStringLiteral("|"));
        }
    }
}
