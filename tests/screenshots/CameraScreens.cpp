/*
 * Puts the camera search page into its shown states and builds the camera overlays from made-up
 * data rather than a search. Page() narrows the caller's widget to the camera search page, and
 * each page function checks that before use, so another kind of page is left untouched. Listed
 * hands the page a search result as lines of semicolon-separated text, then ticks rows with the
 * same window message a click sends, so the rows must exist first. Both password overlays point at
 * one shared request, and Picture paints the frame the preview bubble shows.
 */
#include "CameraScreens.h"

#include "CCamListCtrl.h"
#include "CCameraPwd2Page.h"
#include "CCameraPwdPage.h"
#include "CCameraReportPage.h"
#include "CCameraSearchDlg.h"
#include "CErrorPage.h"
#include "CPreview.h"
#include "CPreviewPage.h"
#include "CameraMessages.h"
#include "LanguageCatalog.h"

#include <QLinearGradient>
#include <QPainter>

namespace CameraScreens {

namespace {
// One request shared by both password overlays. They keep its address, and namespace scope keeps
// it alive for as long as any page lives.
CameraPasswordRequest g_request;

// Null when page is not a camera search page. Every caller except Preview then does nothing.
CCameraSearchDlg* Page(QWidget* page) {
    return qobject_cast<CCameraSearchDlg*>(page);
}

// A street seen by a camera: sky, houses, a car.
QImage Picture() {
    // A fixed 320 by 180 frame: a sky gradient over the top 110 rows, the road below, a light
    // stripe at y 150, two houses with two windows each, a car with two wheels, and one text line
    // in the lower left.
    QImage image(320, 180, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 110);
    sky.setColorAt(0, QColor(120, 170, 215));
    sky.setColorAt(1, QColor(200, 220, 235));
    p.fillRect(0, 0, 320, 110, sky);
    p.fillRect(0, 110, 320, 70, QColor(90, 95, 100));
    p.fillRect(0, 150, 320, 4, QColor(230, 230, 210));
    p.setBrush(QColor(190, 150, 120));
    p.setPen(Qt::NoPen);
    p.drawRect(20, 50, 90, 60);
    p.drawRect(200, 35, 100, 75);
    p.setBrush(QColor(70, 90, 110));
    // x 32 and 62 fall inside the first house (x 20 to 110); 214 and 248 fall inside the second (x
    // 200 to 300).
    for (int x : {32, 62, 214, 248})
        p.drawRect(x, 65, 18, 18);
    p.setBrush(QColor(200, 60, 50));
    p.drawRoundedRect(120, 125, 70, 22, 6, 6);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPoint(135, 148), 7, 7);
    p.drawEllipse(QPoint(175, 148), 7, 7);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 160, 200, 16), Qt::AlignLeft, QStringLiteral("2026-03-14 10:21:07"));
    return image;
}
} // namespace

void Searching(QWidget* page) {
    if (CCameraSearchDlg* p = Page(page)) p->ShowSearching();
}

void Listed(QWidget* page, bool full) {
    CCameraSearchDlg* p = Page(page);
    if (!p) return;
    CameraTasks::SearchResult result;
    result.answered = true;
    // Eleven entries, enough for the full list. Row i takes models[i], so the three models repeat
    // in turn.
    const char* models[] = {"VQC-9924", "VQC-9931", "VQC-1120", "VQC-9924", "VQC-9931", "VQC-1120",
                            "VQC-9924", "VQC-9931", "VQC-1120", "VQC-9924", "VQC-9931"};
    const int count = full ? 11 : 5;
    for (int i = 0; i < count; ++i) {
        // Rows 0, 1, 3 and 4 have a password the recorder knows; row 2 has one of its own.
        const bool known = i != 2;
        // Each row's text is built field by field. It starts with 1 for rows 0 and 1, else 0. The
        // address ends in 40 + i, with :8080 only on row 4. The MAC's last byte is 40 + i as two
        // hex digits. Then come the maker, the model, a user and a password (both empty on row 2),
        // i for rows 0 and 1 or else -1, and a final 1. Row 4 gives 0, address part 44:8080, MAC
        // ending 2c, and models[4].
        result.texts << QStringLiteral("%1;192.0.2.%2%3;00:1b:7e:c0:02:%4;Vexaro;%5;%6;%7;%8;1")
                            .arg(i < 2 ? "1" : "0")
                            .arg(40 + i)
                            .arg(i == 4 ? ":8080" : "")
                            .arg(40 + i, 2, 16, QLatin1Char('0'))
                            .arg(QLatin1String(models[i]))
                            .arg(known ? "admin" : "")
                            .arg(known ? "pass1234" : "")
                            .arg(i < 2 ? QString::number(i) : QStringLiteral("-1"));
    }
    // The result goes in before any tick, because the tick messages name rows that only exist once
    // it is shown.
    p->ShowSearchResult(result);
    // The full list leaves rows 2 and 9 unticked. The short list has five rows and leaves rows 2
    // and 4 unticked.
    const QList<int> ticks = full ? QList<int>{0, 1, 3, 4, 5, 6, 7, 8, 10} : QList<int>{0, 1, 3};
    for (int row : ticks)
        SendWindowMessage(p, WM_CAM_CHECK_CLICK, WPARAM(row), 0);
}

void Empty(QWidget* page, bool answered) {
    // The result has no texts at all. answered alone tells the page whether a reply came.
    CameraTasks::SearchResult result;
    result.answered = answered;
    if (CCameraSearchDlg* p = Page(page)) p->ShowSearchResult(result);
}

COverlayPage* EnterPassword() {
    // The parent and last argument are null, so the page stands as a window of its own and the
    // caller owns it.
    return new CCameraPwdPage(nullptr, QStringLiteral("VQC-1120"), &g_request, nullptr);
}

COverlayPage* CreatePassword() {
    return new CCameraPwd2Page(nullptr, QStringLiteral("VQC-9924"), &g_request, nullptr);
}

COverlayPage* Wrong() {
    return new CErrorPage(
        nullptr, Tr(QStringLiteral("nvrpwd_05"), QStringLiteral("Incorrect password. Please try again.")));
}

COverlayPage* TooLong() {
    return new CErrorPage(
        nullptr, Tr(QStringLiteral("campwd_x_too_long"), QStringLiteral("This password is too long.")));
}

COverlayPage* Report() {
    return new CCameraReportPage(nullptr, {QStringLiteral("VQC-9931 (192.0.2.41)")},
                                 {QStringLiteral("VQC-1120 (192.0.2.43)")}, nullptr);
}

COverlayPage* Preview(QWidget* page) {
    CCameraSearchDlg* p = Page(page);
    QPoint anchor;
    // Without a camera search page the anchor stays at (0, 0). Index 1 is the list's second row.
    if (p) anchor = p->List()->AnchorOf(1);
    // No address: the bubble's frame thread sends nothing, and the picture is put in by hand.
    auto* bubble = new CPreviewPage(nullptr, anchor, {QString(), QStringLiteral("admin"), QString()},
                                    QStringLiteral("VQC-9931  192.0.2.41"));
    bubble->Preview()->ShowFrame(Picture());
    return bubble;
}

} // namespace CameraScreens
