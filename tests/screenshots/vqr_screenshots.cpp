// Offscreen pictures of the wizard's pages and overlays, as a user would see them, in
// any of the 22 languages, plus a fit report: every text that needs more room than its
// control has, every caption wider than its button, every footer label cut short.
//
//   vqr-screenshots <out-dir> [languages] [screens]
//   vqr-screenshots --check       the fit report alone, over every screen in every
//                                 language; exits 1 when anything does not fit (a test)
// languages: "all", or file names without ".ini" separated by commas (EN,DE,TW);
// screens: "all", "dense" (the welcome page and the densest pages and overlays), or
// names separated by commas (see kScreens).

#include "CAboutPage.h"
#include "CAlarmDisplayPage.h"
#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "CErrorPage.h"
#include "CInstallCamPage.h"
#include "CInterDialog.h"
#include "CLEDRedPage.h"
#include "CLinkMenu.h"
#include "CMacDisplayPage.h"
#include "CNetAlarmPage.h"
#include "CNoDevicePage.h"
#include "CResetPage.h"
#include "CTermPage.h"
#include "CTransparentPage.h"
#include "CWaitingPage.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "PageTable.h"
#include "SkinFont.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
struct Screen {
    const char* name;
    bool dense;
    int page;                               // the page shown (beneath an overlay)
    std::function<COverlayPage*()> overlay; // null for a page alone
};

const Screen kScreens[] = {
    {"01-welcome", true, 1, {}},
    {"02-requirements", true, 2, {}},
    {"03-hardware", true, 3, {}},
    {"04-power", false, 4, {}},
    {"05-network", false, 5, {}},
    {"06-led", true, 6, {}},
    {"about", true, 1, [] { return new CAboutPage(nullptr); }},
    {"led-help", true, 6, [] { return new CLEDRedPage(nullptr); }},
    {"reset-help", true, 6, [] { return new CResetPage(nullptr); }},
    {"mac-label", false, 7, [] { return new CMacDisplayPage(nullptr, QStringLiteral("0012A3B4C5D6")); }},
    {"alarm-format", true, 10, [] { return new CAlarmDisplayPage(nullptr, 0); }},
    {"alarm-nodrive", true, 10,
     [] { return new CAlarmDisplayPage(nullptr, CAlarmDisplayPage::kModeNoDrive); }},
    {"install-camera", false, 11, [] { return new CInstallCamPage(nullptr); }},
    {"terms", false, 12, [] { return new CTermPage(nullptr); }},
    {"net-alarm", true, 12, [] { return new CNetAlarmPage(nullptr); }},
    {"no-device", true, 7, [] { return new CNoDevicePage(nullptr); }},
    {"error", false, 8, [] { return new CErrorPage(nullptr, QString()); }},
    {"waiting-format", true, 10,
     [] {
         static std::atomic<int32_t> busy{1};
         return new CWaitingPage(nullptr, &busy, 1000, CWaitingPage::kModeFormatting);
     }},
    {"waiting-plain", false, 8,
     [] {
         static std::atomic<int32_t> busy{1};
         return new CWaitingPage(nullptr, &busy, 1000, CWaitingPage::kModePlain);
     }},
};

int g_problems = 0;
int g_checked = 0;

void Report(const QString& where, const QWidget* w, const QString& what) {
    ++g_problems;
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    std::printf("FIT %s %s: %s\n", qPrintable(where), qPrintable(name), qPrintable(what));
}

// Every text control of a window: does its text fit?
void CheckFit(const QString& where, QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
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
            const QFontMetrics m(SkinFont::Make(QStringLiteral("Arial"), CLinkMenu::kFontSize));
            for (int i = 0; i < menu->EntryCount(); ++i)
                if (m.horizontalAdvance(menu->EntryAt(i).label) > menu->EntryAt(i).rect.width() - 4)
                    Report(where, w, QStringLiteral("footer label cut: \"%1\"").arg(menu->EntryAt(i).label));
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

QImage Compose(QWidget* wizard, COverlayPage* overlay) {
    QImage image = wizard->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (!overlay) return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (!qobject_cast<CWaitingPage*>(overlay)) {
        QColor veil = CTransparentPage::VeilColor();
        veil.setAlpha(CTransparentPage::kVeilAlpha);
        p.fillRect(image.rect(), veil);
    }
    // The painter works in the window's units whatever the picture's pixel ratio.
    const QSize logical = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
    const QPoint at((logical.width() - overlay->width()) / 2, (logical.height() - overlay->height()) / 2);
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
    const QStringList wanted = screenArg.split(QLatin1Char(','));
    int written = 0;
    for (int language : languages) {
        LanguageCatalog& catalog = LanguageCatalog::Instance();
        catalog.currentLanguage = language;
        catalog.LoadLanguage(language);
        const QString code =
            QString::fromLatin1(LanguageCatalog::Info(language).fileName).section(QLatin1Char('.'), 0, 0);
        CInterDialog wizard(WizardPageTable());
        wizard.show();
        for (const Screen& screen : kScreens) {
            const QString name = QLatin1String(screen.name);
            const bool take = screenArg == QLatin1String("all") ||
                              (screenArg == QLatin1String("dense") && screen.dense) || wanted.contains(name);
            if (!take) continue;
            wizard.ShowPage(screen.page);
            QApplication::processEvents();
            std::unique_ptr<COverlayPage> overlay;
            if (screen.overlay) {
                overlay.reset(screen.overlay());
                overlay->show();
                QApplication::processEvents();
            }
            const QString where = code + QLatin1Char(' ') + name;
            if (overlay)
                CheckFit(where, overlay.get());
            else
                CheckFit(where, wizard.CurrentPage());
            ++written;
            if (checkOnly) continue;
            const QImage image = Compose(&wizard, overlay.get());
            image.save(QDir(out).filePath(code + QLatin1Char('-') + name + QStringLiteral(".png")));
        }
    }
    if (checkOnly) {
        std::printf("%d screens; %d controls checked, %d fit problems\n", written, g_checked, g_problems);
        return g_problems == 0 && written > 0 ? 0 : 1;
    }
    std::printf("%d pictures in %s; %d controls checked, %d fit problems\n", written, qPrintable(out),
                g_checked, g_problems);
    return 0;
}
