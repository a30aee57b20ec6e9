// Offscreen pictures of the wizard's pages and overlays, as a user would see them, in
// any of the 22 languages, plus a fit report: every text that needs more room than its
// control has, every caption wider than its button, every footer label cut short or
// crowding a separator, and a footer whose labels stand unevenly apart.
//
//   vqr-screenshots <out-dir> [languages] [screens]
//   vqr-screenshots --check       the fit report alone, over every screen in every
//                                 language; exits 1 when anything does not fit (a test)
// languages: "all", or file names without ".ini" separated by commas (EN,DE,TW);
// screens: "all", "dense" (the welcome page and the densest pages and overlays), or
// names separated by commas (see ScreenTable.cpp), or "strip": one screen of each page of a
// whole run, also put side by side as small pictures in <LANG>-strip.png.
// With VQR_SCREENSHOT_MAP set, every screen also prints where its visible controls lie in
// the window (an overlay as it stands centred over the page): a map for the end-to-end
// driver, which clicks at window coordinates.

#include "CAboutPage.h"
#include "CAlarmDisplayPage.h"
#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CCameraPwd2Page.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "CDropList.h"
#include "CErrorPage.h"
#include "CHddFormatDlg.h"
#include "CInstallCamPage.h"
#include "CInterDialog.h"
#include "CLEDRedPage.h"
#include "CLinkMenu.h"
#include "CMacDisplayPage.h"
#include "CMyEditCtrl2.h"
#include "CNetAlarmPage.h"
#include "CNoDevicePage.h"
#include "CNvrPwdDlg.h"
#include "CNvrSearchDlg.h"
#include "CNvrUnreachablePage.h"
#include "CNvrTimeZoneDlg.h"
#include "CQuestionPage.h"
#include "COrbnestServiceDlg.h"
#include "CResetPage.h"
#include "CSummaryScrollView.h"
#include "CTermPage.h"
#include "CTransparentPage.h"
#include "CWaitingPage.h"
#include "DatagramCommand.h"
#include "DeviceSearch.h"
#include "DiscoveryProtocol.h"
#include "CameraScreens.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "NetworkInterfaces.h"
#include "PageTable.h"
#include "RecorderTimeZones.h"
#include "SkinFont.h"
#include "WizardState.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

#include "ScreenTable.h"

namespace {
using ScreenTable::Screen;

int g_problems = 0;
int g_checked = 0;

void Report(const QString& where, const QWidget* w, const QString& what) {
    ++g_problems;
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    std::printf("FIT %s %s: %s\n", qPrintable(where), qPrintable(name), qPrintable(what));
}

// The footer as a reader sees it: every label whole, none closer than kClearance
// pixels to a separator, and the room beside the labels about even (no label alone in
// a wide cell while another is squeezed).
void CheckFooter(const QString& where, const CLinkMenu* menu) {
    constexpr int kClearance = 6;
    constexpr int kUneven = 8;
    const QFontMetrics m(SkinFont::Make(QStringLiteral("Arial"), CLinkMenu::kFontSize));
    struct Room {
        int pixels;
        QString beside;
    };
    QList<Room> rooms;
    for (int i = 0; i < menu->EntryCount(); ++i) {
        const QString label = menu->EntryAt(i).label;
        const QRect box = menu->LabelRect(i);
        if (m.horizontalAdvance(label) > box.width())
            Report(where, menu, QStringLiteral("footer label cut: \"%1\"").arg(label));
        if (!menu->rect().contains(box))
            Report(where, menu, QStringLiteral("footer label outside the footer: \"%1\"").arg(label));
        if (i == 0) continue;
        const QRect bar = menu->SeparatorRect(i);
        const QRect before = menu->LabelRect(i - 1);
        rooms << Room{bar.left() - before.right() - 1, menu->EntryAt(i - 1).label}
              << Room{box.left() - bar.right() - 1, label};
        for (const Room& room : {rooms[rooms.size() - 2], rooms.last()})
            if (room.pixels < kClearance)
                Report(where, menu,
                       QStringLiteral("footer label %1 px from its separator: \"%2\"")
                           .arg(room.pixels)
                           .arg(room.beside));
    }
    if (rooms.isEmpty()) return;
    const auto [least, most] = std::minmax_element(
        rooms.begin(), rooms.end(), [](const Room& a, const Room& b) { return a.pixels < b.pixels; });
    if (most->pixels - least->pixels > kUneven)
        Report(where, menu,
               QStringLiteral("footer room uneven: %1 px beside \"%2\", %3 px beside \"%4\"")
                   .arg(least->pixels)
                   .arg(least->beside)
                   .arg(most->pixels)
                   .arg(most->beside));
}

// Every text control of a window: does its text fit?
void CheckFit(const QString& where, QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->isWindow()) continue; // pop-ups lie where they open
        ++g_checked;
        if (auto* s = qobject_cast<CBaseStatic2*>(w)) {
            if (!s->Text().isEmpty() && s->TextHeight() > s->height())
                Report(where, w,
                       QStringLiteral("text needs %1 px, has %2: \"%3\"")
                           .arg(s->TextHeight())
                           .arg(s->height())
                           .arg(s->Text().left(60)));
        } else if (auto* b = qobject_cast<CBaseStatic*>(w)) {
            if (!b->Text().isEmpty() && b->TextHeight() > b->height())
                Report(where, w,
                       QStringLiteral("text needs %1 px, has %2: \"%3\"")
                           .arg(b->TextHeight())
                           .arg(b->height())
                           .arg(b->Text().left(60)));
        } else if (auto* button = qobject_cast<CDirivButton*>(w)) {
            if (!button->Caption().isEmpty() && button->CaptionWidth() > button->width() - 8)
                Report(where, w,
                       QStringLiteral("caption needs %1 px, button %2: \"%3\"")
                           .arg(button->CaptionWidth())
                           .arg(button->width())
                           .arg(button->Caption()));
        } else if (auto* menu = qobject_cast<CLinkMenu*>(w)) {
            CheckFooter(where, menu);
        } else if (auto* combo = qobject_cast<CDirivComboBox*>(w)) {
            const QFontMetrics m(SkinFont::Make(SkinFont::DefaultFamily(), 14));
            for (const QString& item : combo->Items())
                if (m.horizontalAdvance(item) > combo->width() - 40)
                    Report(where, w, QStringLiteral("item cut: ") + item);
        }
        // Inside the window.
        const QRect inRoot(w->mapTo(root, QPoint(0, 0)), w->size());
        if (!root->rect().contains(inRoot)) Report(where, w, QStringLiteral("lies outside its window"));
    }
}

// One line per visible control: its name (or class), and its rectangle in the window.
void PrintMap(const QString& where, QWidget* page, QWidget* overlay) {
    const auto print = [&](QWidget* root, QPoint offset) {
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(root)) continue;
            const QRect r(w->mapTo(root, QPoint(0, 0)) + offset, w->size());
            const QString name =
                w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
            std::printf("map %s %s %d,%d %dx%d\n", qPrintable(where), qPrintable(name), r.x(), r.y(), r.width(),
                        r.height());
        }
    };
    print(page, {});
    if (overlay)
        print(overlay, QPoint((page->width() - overlay->width()) / 2, (page->height() - overlay->height()) / 2));
}

// The pages of a run as small pictures in two rows, numbered, in the wizard's colours.
void SaveStrip(const QStringList& names, const QHash<QString, QImage>& images, const QString& file) {
    constexpr int kThumbWidth = 215, kThumbHeight = 160, kGap = 12, kPerRow = 7;
    const int rows = (int(names.size()) + kPerRow - 1) / kPerRow;
    QImage strip(kGap + kPerRow * (kThumbWidth + kGap), kGap + rows * (kThumbHeight + kGap + 18), QImage::Format_RGB32);
    strip.fill(QColor(0xF2, 0xF5, 0xF8));
    QPainter p(&strip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    for (int i = 0; i < names.size(); ++i) {
        const QImage image = images.value(names[i]);
        const QRect cell(kGap + (i % kPerRow) * (kThumbWidth + kGap), kGap + (i / kPerRow) * (kThumbHeight + kGap + 18),
                         kThumbWidth, kThumbHeight);
        if (!image.isNull())
            p.drawImage(cell, image.scaled(cell.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        p.setPen(QColor(0xD0, 0xD6, 0xDC));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(QColor(0x44, 0x4B, 0x55));
        p.drawText(QRect(cell.left(), cell.bottom() + 2, cell.width(), 16), Qt::AlignCenter,
                   QStringLiteral("%1").arg(i + 1));
    }
    p.end();
    strip.save(file);
}

QImage Compose(QWidget* wizard, COverlayPage* overlay, bool placed) {
    QImage image = wizard->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QPainter p(&image);
    // Drop-down lists open over the page are windows of their own.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<CDropList*>(w)) p.drawPixmap(w->pos() - wizard->pos(), w->grab());
    if (!overlay) return image;
    p.setRenderHint(QPainter::Antialiasing);
    QColor veil = CTransparentPage::VeilColor();
    veil.setAlpha(CTransparentPage::kVeilAlpha);
    p.fillRect(image.rect(), veil);
    // The painter works in the window's units whatever the picture's pixel ratio.
    const QSize logical = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
    const QPoint at =
        placed ? overlay->pos() - wizard->mapToGlobal(QPoint(0, 0))
               : QPoint((logical.width() - overlay->width()) / 2, (logical.height() - overlay->height()) / 2);
    if (placed) {
        // A shaped overlay: its own picture's transparency is its outline.
        p.drawImage(at, overlay->grab().toImage());
        return image;
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(at, overlay->size()), 3, 3);
    p.setClipPath(shape);
    p.drawPixmap(at, overlay->grab());
    return image;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vqr-screenshots <out-dir> [languages|all] [screens|dense|all]\n");
        return 2;
    }
    const bool checkOnly = qstrcmp(argv[1], "--check") == 0;
    const QString out = checkOnly ? QString() : QString::fromLocal8Bit(argv[1]);
    const QString langArg = checkOnly  ? QStringLiteral("all")
                            : argc > 2 ? QString::fromLocal8Bit(argv[2])
                                       : QStringLiteral("EN,DE,TW");
    const QString screenArg =
        argc > 3 && !checkOnly ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("all");
    if (!checkOnly) QDir().mkpath(out);
    QTemporaryDir home;
    // The search page searches by itself; here it finds no address to search from.
    OverrideLocalIPv4Addresses(std::vector<LocalIPv4>{});
    Folders::OverrideTempBase(home.path());
    Folders::OverrideAppData(home.path() + QStringLiteral("/appdata"));

    QList<int> languages;
    for (int i = 0; i < kLanguageCount; ++i) {
        const QString code =
            QString::fromLatin1(LanguageCatalog::Info(i).fileName).section(QLatin1Char('.'), 0, 0);
        if (langArg == QLatin1String("all") ||
            langArg.split(QLatin1Char(',')).contains(code, Qt::CaseInsensitive))
            languages << i;
    }
    // The strip: one screen per page, as a user meets them in one run.
    const QStringList strip = {"01-welcome", "02-requirements", "03-hardware", "04-power", "05-network",
                               "06-led", "07-listed", "08-create", "09-timezone", "10-format-42",
                               "11-cameras-listed", "12-cloud-signin", "13-summary"};
    const bool makeStrip = screenArg == QLatin1String("strip");
    const QStringList wanted = makeStrip ? strip : screenArg.split(QLatin1Char(','));
    int written = 0;
    for (int language : languages) {
        LanguageCatalog& catalog = LanguageCatalog::Instance();
        catalog.currentLanguage = language;
        catalog.LoadLanguage(language);
        const QString code =
            QString::fromLatin1(LanguageCatalog::Info(language).fileName).section(QLatin1Char('.'), 0, 0);
        CInterDialog wizard(WizardPageTable());
        wizard.show();
        QHash<QString, QImage> stripImages;
        for (const Screen* screenPtr : ScreenTable::All()) {
            const Screen& screen = *screenPtr;
            const QString name = QLatin1String(screen.name);
            const bool take = screenArg == QLatin1String("all") ||
                              (screenArg == QLatin1String("dense") && screen.dense) || wanted.contains(name);
            if (!take) continue;
            std::unique_ptr<COverlayPage> overlay = ScreenTable::Show(wizard, screen);
            const QString where = code + QLatin1Char(' ') + name;
            if (overlay)
                CheckFit(where, overlay.get());
            else
                CheckFit(where, wizard.CurrentPage());
            ++written;
            if (qEnvironmentVariableIsSet("VQR_SCREENSHOT_MAP"))
                PrintMap(where, wizard.CurrentPage(), overlay.get());
            if (checkOnly) continue;
            const QImage image = Compose(&wizard, overlay.get(), screen.placed);
            image.save(QDir(out).filePath(code + QLatin1Char('-') + name + QStringLiteral(".png")));
            if (makeStrip) stripImages.insert(name, image);
        }
        if (makeStrip && !checkOnly) SaveStrip(strip, stripImages, QDir(out).filePath(code + "-strip.png"));
    }
    if (checkOnly) {
        std::printf("%d screens; %d controls checked, %d fit problems\n", written, g_checked, g_problems);
        return g_problems == 0 && written > 0 ? 0 : 1;
    }
    std::printf("%d pictures in %s; %d controls checked, %d fit problems\n", written, qPrintable(out),
                g_checked, g_problems);
    return 0;
}
