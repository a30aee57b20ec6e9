// Renders every control in each of its states onto one sheet, controls.png in the
// build folder, so that the look can be reviewed at a glance. The wizard's own
// pictures are used where the build carries them; where it does not yet, the sheet
// draws simple stand-ins of its own (marked on the sheet).

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CComboBoxList2.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "CErrorStatic.h"
#include "CGroupImageBox.h"
#include "CHyperLink.h"
#include "CIconButton.h"
#include "CImageBox.h"
#include "CLinkStatic2.h"
#include "CListCtrlVScrollbar.h"
#include "CLoadingStatic.h"
#include "CMyEditCtrl2.h"
#include "CPageIndicator.h"
#include "CProgressBar.h"
#include "CRectStatic.h"
#include "CRoundBack.h"
#include "CTitleStatic.h"
#include "ControlTestPage.h"
#include "LanguageCatalog.h"
#include "Resource.h"
#include "Skin.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScrollBar>
#include <QTest>

namespace {

// Stand-in pictures for numbers the build does not carry yet.
QImage Canvas(int w, int h) {
    // Transparent premultiplied ARGB, so anything outside the drawn shape stays see-through when a
    // control paints the picture over the sheet.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Sized 118 by 43 to match the picture-button cells. The rectangle is inset by 1 so the
// antialiased edge and the 1.5 px pen stay inside the image. A radius of 21 on a 41 px high
// rectangle gives fully round ends. A border with zero alpha, the default, means no outline is
// drawn.
QImage StandInButton(QColor fill, QColor border = Qt::transparent) {
    QImage image = Canvas(118, 43);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border.alpha() ? QPen(border, 1.5) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 1, 116, 41), 21, 21);
    return image;
}

// A 17 px ring inset by 1.5 in a 20 px square. When dot is set, a 9 px disc from 5.5 to 14.5 sits
// centred on 10, 10.
QImage StandInRadio(QColor ring, bool dot) {
    QImage image = Canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ring, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    if (dot) {
        p.setPen(Qt::NoPen);
        p.setBrush(ring);
        p.drawEllipse(QRectF(5.5, 5.5, 9, 9));
    }
    return image;
}

// A ticked box is filled with the ring colour and gets a white tick from three points. A clear box
// stays white inside.
QImage StandInCheck(QColor ring, bool tick) {
    QImage image = Canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ring, 1.5));
    p.setBrush(tick ? ring : QColor(Qt::white));
    p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
    if (tick) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(5.5, 10), QPointF(8.5, 13), QPointF(14.5, 6.5)});
    }
    return image;
}

// A filled orange triangle with a white stroke and a point below it, drawn on a 20 px square.
QImage StandInWarning() {
    QImage image = Canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 160, 40));
    p.drawPolygon(QPolygonF{QPointF(10, 1.5), QPointF(19, 18.5), QPointF(1, 18.5)});
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 7), QPointF(10, 12));
    p.drawPoint(QPointF(10, 15.5));
    return image;
}

// QPainter angles are in sixteenths of a degree, with 0 at three o'clock and positive angles
// running anticlockwise. Frame f starts its 100 degree arc at -45·f degrees, so frame 2 starts at
// six o'clock, and eight frames make a full turn.
QImage StandInSpinner(int frame) {
    QImage image = Canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Skin::kLine, 4));
    p.drawEllipse(QRectF(4, 4, 24, 24));
    p.setPen(QPen(Skin::kAccent, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(4, 4, 24, 24), -frame * 45 * 16, 100 * 16);
    return image;
}

// Draws two port boxes, 150 px apart. found picks which boxes get a green tick: 0 gives none, 1
// the first, 2 the second, 3 both. The caller passes the slot number 0 to 3, so the four slots
// show these four cases in order.
QImage StandInDrives(int found) {
    QImage image = Canvas(300, 75);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int port = 0; port < 2; ++port) {
        const QRectF box(10 + port * 150, 10, 130, 55);
        p.setPen(QPen(Skin::kGrey, 1.5));
        p.setBrush(QColor(245, 245, 245));
        p.drawRoundedRect(box, 6, 6);
        p.setPen(Skin::kText);
        p.drawText(box.adjusted(10, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("HD%1").arg(port + 1));
        const bool ok = (found == 1 && port == 0) || (found == 2 && port == 1) || found == 3;
        if (ok) {
            p.setPen(QPen(QColor(60, 170, 80), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF{box.center() + QPointF(15, 0), box.center() + QPointF(22, 8),
                                     box.center() + QPointF(38, -10)});
        }
    }
    return image;
}

// 26 px square, the same size the error mark box is given beside the red field frame.
QImage StandInErrorMark() {
    QImage image = Canvas(26, 26);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Skin::kError);
    p.drawEllipse(QRectF(2, 2, 22, 22));
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(17, 17));
    p.drawLine(QPointF(17, 9), QPointF(9, 17));
    return image;
}

// The real picture when the build carries it, else the stand-in.
bool g_standIns = false;
// Looks the number up among the PNG resources. Note that the fallback image is built by the caller
// before this call either way.
QImage Picture(int id, const QImage& standIn) {
    if (Resource::Exists(QStringLiteral("PNG"), id)) return Resource::Image(id);
    g_standIns = true;
    return standIn;
}

// Sheet hosts every control as a child. Its background colour 250, 251, 252 is the exact colour
// the pixel check near the end compares against, so the two values must change together.
class Sheet : public ControlTestPage {
public:
    // The starting height is only provisional; once every section is laid out, the sheet is
    // resized to the final y.
    Sheet() : ControlTestPage(QColor(250, 251, 252)) { resize(1240, 1500); }

    // A heading across the sheet.
    void Heading(int y, const QString& text) {
        // The width of 1180 spans the 1240 px sheet minus the 30 px margin on each side.
        auto* t = new CTitleStatic(this);
        t->SetTitleSize(9);
        t->SetTextColor(Skin::kAccent.rgba());
        t->SetText(text);
        t->setGeometry(30, y, 1180, 30);
    }
    // A control with its caption above it; remembered for the checks.
    template <class T> T* Cell(T* control, const QRect& geometry, const QString& caption) {
        control->setGeometry(geometry);
        auto* label = new CBaseStatic(this);
        label->SetFont(11, Skin::kGrey.rgba());
        label->SetText(caption);
        label->setGeometry(geometry.left(), geometry.top() - 18, std::max(geometry.width(), 140), 16);
        // Only controls placed through Cell are checked later; widgets set up with setGeometry
        // directly, such as the edits and the error mark, are not.
        cells.append({control, caption});
        return control;
    }
    // The pointer is not owned here; the sheet owns the control as its Qt parent.
    struct Placed {
        QWidget* control;
        QString caption;
    };
    QList<Placed> cells;

protected:
    // The base class paints first, so the separator lines land on top of its background.
    void paintEvent(QPaintEvent* e) override {
        ControlTestPage::paintEvent(e);
        QPainter p(this);
        p.setPen(Skin::kLine);
        for (int y : separators)
            p.drawLine(30, y, width() - 30, y);
    }

public:
    // y positions collected as each section begins; each one is drawn as a line between the 30 px
    // margins.
    QList<int> separators;
};

// Sends the enter and move events straight to the widget, synchronously, without moving the real
// cursor. The enter event takes the local, window-relative and global forms of the same point.
void Hover(QWidget* w, QPoint at = QPoint(5, 5)) {
    QEnterEvent enter(at, w->mapTo(w->window(), at), w->mapToGlobal(at));
    QApplication::sendEvent(w, &enter);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &move);
}

// Hovers first so the widget sees the pointer inside it. No release is sent, so the pressed look
// is still held when the sheet is captured.
void Press(QWidget* w, QPoint at) {
    Hover(w, at);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
}

} // namespace

class TestControlSheet : public QObject {
    Q_OBJECT
private slots:
    // Builds the whole sheet top to bottom with y as a running vertical cursor. It then shows the
    // sheet, opens the pop-ups, saves the picture and checks that every cell drew something.
    void renderSheet() {
        Sheet sheet;
        // Shared caption for the picture buttons and for the disabled button that has no picture
        // of its own.
        const QString next = Tr("Next", "Next") + QStringLiteral("   >");

        // Buttons.
        int y = 20;
        sheet.Heading(y,
                      "Buttons: CDirivButton (pictures 3041, 3038, 3040, 3039), gradient face, caption only");
        y += 60;
        // The index into this array is also the state each button is put into by the loop after
        // the rows: 0 stays untouched, 1 is hovered, 2 pressed, 3 disabled and 4 checked.
        const char* states[] = {"normal", "hover", "pressed", "disabled", "checked"};
        QList<CDirivButton*> pictureButtons, gradientButtons;
        // Five columns 160 px apart, at x = 30, 190, 350, 510 and 670.
        for (int s = 0; s < 5; ++s) {
            auto* b = sheet.Cell(new CDirivButton(&sheet, 1002), QRect(30 + s * 160, y, 118, 43),
                                 QStringLiteral("picture, %1").arg(states[s]));
            b->SetImage(CDirivButton::kStateNormal, Picture(3041, StandInButton(Skin::kAccent)));
            b->SetImage(CDirivButton::kStateHover, Picture(3038, StandInButton(Skin::kAccent.lighter(115))));
            b->SetImage(CDirivButton::kStatePressed, Picture(3040, StandInButton(Skin::kAccent.darker(120))));
            b->SetImage(CDirivButton::kStateDisabled, Picture(3039, StandInButton(QColor(205, 210, 214))));
            b->SetCaption(next);
            pictureButtons << b;
        }
        auto* back = sheet.Cell(new CDirivButton(&sheet, 1003), QRect(830, y, 118, 43), "picture 3037, Back");
        back->SetImage(CDirivButton::kStateNormal, Picture(3037, StandInButton(Qt::white, Skin::kAccent)));
        back->SetCaption(QStringLiteral("<   ") + Tr("Back", "Back"));
        back->SetCaptionColor(Skin::kAccent.rgba());
        // Only a normal picture is given before the button is disabled, to show how it draws the
        // disabled state without a picture of its own.
        auto* half =
            sheet.Cell(new CDirivButton(&sheet, 1004), QRect(990, y, 118, 43), "disabled, no own picture");
        half->SetImage(CDirivButton::kStateNormal, Picture(3041, StandInButton(Skin::kAccent)));
        half->SetCaption(next);
        half->SetDisabled(true);
        y += 80;
        // Gradient row, one column per state, laid out the same way as the picture row.
        for (int s = 0; s < 5; ++s) {
            auto* b = sheet.Cell(new CDirivButton(&sheet, 1026), QRect(30 + s * 160, y, 130, 40),
                                 QStringLiteral("gradient, %1").arg(states[s]));
            b->SetStyle(CDirivButton::kStyleGradient);
            b->SetCaption(Tr("Summary_04", "FINISH"));
            gradientButtons << b;
        }
        auto* plain =
            sheet.Cell(new CDirivButton(&sheet, 1043), QRect(830, y, 118, 40), "caption only (SKIP)");
        plain->SetStyle(CDirivButton::kStyleCaptionOnly);
        plain->SetCaption(Tr("SKIP", "SKIP"));
        plain->SetCaptionColor(Skin::kGrey.rgba());
        // Applies the states to both rows the same way, after every button exists.
        for (QList<CDirivButton*>* row : {&pictureButtons, &gradientButtons}) {
            Hover((*row)[1]);
            // 20, 20 lies well inside both the 118 by 43 and the 130 by 40 cells.
            Press((*row)[2], QPoint(20, 20));
            (*row)[3]->SetDisabled(true);
            (*row)[4]->SetGroupMode(false);
            (*row)[4]->SetChecked(true);
        }

        // Option buttons, check boxes and hyperlinks.
        y += 70;
        // The line sits 20 px above the heading, in the gap left after the previous row.
        sheet.separators << y - 20;
        sheet.Heading(y, "Option buttons and check boxes (CIconButton, stand-in icons), CHyperLink");
        y += 60;
        const QString option = Tr("vexar_02", "I already have a orbnest accoount.");
        const char* optionStates[] = {"option, normal", "option, hover", "option, checked",
                                      "option, disabled"};
        // Four columns 290 px apart. The pressed-state image is the filled radio, so the checked
        // column shows the dot.
        for (int s = 0; s < 4; ++s) {
            auto* b = sheet.Cell(new CIconButton(&sheet, 1101 + s), QRect(30 + s * 290, y, 270, 28),
                                 optionStates[s]);
            b->SetImage(CDirivButton::kStateNormal, StandInRadio(Skin::kFrame, false));
            b->SetImage(CDirivButton::kStateHover, StandInRadio(Skin::kAccent, false));
            b->SetImage(CDirivButton::kStatePressed, StandInRadio(Skin::kAccent, true));
            b->SetImage(CDirivButton::kStateDisabled, StandInRadio(Skin::kLine, false));
            b->SetCaption(option);
            b->SetCaptionFont("Verdana", 13, false);
            b->SetCaptionColor(Skin::kText.rgba());
            b->SetContentLeft(true);
            b->SetGroupMode(true, s + 1, s);
            if (s == 1) Hover(b);
            if (s == 2) b->SetChecked(true);
            if (s == 3) b->SetDisabled(true);
        }
        y += 60;
        // Both check boxes share the clear image for normal and the ticked image for pressed; only
        // the checked flag differs between them.
        for (int s = 0; s < 2; ++s) {
            auto* b = sheet.Cell(new CIconButton(&sheet, 1110), QRect(30 + s * 290, y, 270, 28),
                                 s ? "check box, checked" : "check box, clear");
            b->SetImage(CDirivButton::kStateNormal, StandInCheck(Skin::kFrame, false));
            b->SetImage(CDirivButton::kStatePressed, StandInCheck(Skin::kAccent, true));
            b->SetCaption(Tr("vexar_11", "Terms and Conditions"));
            b->SetCaptionFont("Verdana", 13, false);
            b->SetCaptionColor(Skin::kText.rgba());
            b->SetContentLeft(true);
            b->SetGroupMode(false);
            b->SetChecked(s == 1);
        }
        // Two hyperlinks sit to the right of the check boxes, with the second one hovered.
        for (int s = 0; s < 2; ++s) {
            auto* link = sheet.Cell(new CHyperLink(&sheet), QRect(610 + s * 290, y + 4, 250, 20),
                                    s ? "CHyperLink, hover" : "CHyperLink");
            link->SetText(Tr("vexar_11", "Terms and Conditions"));
            if (s) Hover(link);
        }

        // Texts.
        y += 70;
        sheet.separators << y - 20;
        sheet.Heading(y, "Texts: title, CBaseStatic2 with emphasis, label and box, error line, links, busy");
        y += 60;
        auto* title =
            sheet.Cell(new CTitleStatic(&sheet, 1029), QRect(30, y, 606, 38), "CTitleStatic, size 11");
        title->SetText(Tr("nvrpwd_01", "Secure your NVR"));
        auto* dstatic = sheet.Cell(new CBaseStatic(&sheet), QRect(680, y, 240, 38), "CBaseStatic, label");
        dstatic->SetText(Tr("Password", "Password"));
        dstatic->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* bstatic =
            sheet.Cell(new CBaseStatic(&sheet), QRect(950, y, 260, 38), "CBaseStatic, 12 px grey");
        bstatic->SetFont(12, Skin::kGrey.rgba());
        bstatic->SetText(Tr("nvrpwd_09", "6-31 characters, case-sensitive, no spaces"));
        y += 70;
        auto* body =
            sheet.Cell(new CBaseStatic2(&sheet, 1201), QRect(30, y, 560, 60), "CBaseStatic2, emphasis");
        // The <br>…</br> pairs mark the run of text that the caption calls emphasis. The same
        // markers appear in the texts in other scripts below.
        body->SetText(Tr("nvrsearch_02",
                         "Select your NVR from the list, then click <br>\"Next\"</br>. If you have "
                         "multiple NVRs, you can identify them by the MAC ID printed on the label "
                         "on the bottom of the device."));
        auto* centred = sheet.Cell(new CBaseStatic2(&sheet), QRect(630, y, 580, 60), "CBaseStatic2, centred");
        centred->SetAlignment(1);
        centred->SetText(
            Tr("hddformat_10", "Then, click <br>\"Next\"</br> to format all mounted hard drives."));
        y += 90;
        auto* note =
            sheet.Cell(new CBaseStatic2(&sheet), QRect(30, y, 560, 60), "CBaseStatic2, leading label");
        note->SetLeadingLabel(Tr("home_06", "Note:"));
        note->SetText(Tr("home_03",
                         "Ensure that cameras have been installed on the network before initiating the "
                         "VQR-7210 Setup wizard."));
        auto* boxed =
            sheet.Cell(new CBaseStatic2(&sheet), QRect(630, y, 580, 70), "CBaseStatic2, background box");
        boxed->SetBackgroundBox(true, 6);
        boxed->SetLeadingLabel(QStringLiteral("Important:"));
        boxed->SetText("Formatting will permanently erase all data on your hard drive(s).");
        y += 100;
        auto* error = sheet.Cell(new CErrorStatic(&sheet), QRect(30, y, 560, 40), "CErrorStatic");
        error->SetText(Tr("Error", "Error") + QStringLiteral(" ") +
                       Tr("nvrpwd_04", "Must be 6-31 characters, case-sensitive, no spaces."));
        auto* loading =
            sheet.Cell(new CLoadingStatic(&sheet), QRect(630, y - 10, 580, 50), "CLoadingStatic, running");
        // Frame pictures use consecutive numbers starting at kFirstFrameId, and each missing one
        // falls back to the spinner drawn for that frame index.
        for (int f = 0; f < CLoadingStatic::kFrames; ++f)
            loading->SetFrame(f, Picture(CLoadingStatic::kFirstFrameId + f, StandInSpinner(f)));
        loading->SetText(Tr("Searching device", "Searching device"));
        loading->Start(60000, 0);
        y += 70;
        auto* link = sheet.Cell(new CLinkStatic(&sheet), QRect(30, y, 270, 24), "CLinkStatic");
        link->SetText(Tr("camsearch_03", "How to install your network camera."));
        link->SetOverlaySelector(6);
        auto* linkHover = sheet.Cell(new CLinkStatic(&sheet), QRect(330, y, 270, 24), "CLinkStatic, hover");
        linkHover->SetText(Tr("camsearch_03", "How to install your network camera."));
        linkHover->SetOverlaySelector(6);
        // Hovers at the centre of the hot area rather than the default 5, 5, so the pointer lands
        // on the link itself.
        Hover(linkHover, linkHover->HotArea().center().toPoint());
        auto* iconLink =
            sheet.Cell(new CLinkStatic2(&sheet), QRect(630, y, 580, 40), "CLinkStatic2, icon 4012");
        iconLink->SetImage(Picture(4012, StandInWarning()));
        iconLink->SetFont(14, 0xFF666563);
        iconLink->SetText(Tr("nvrsearch_06", "Can not find your NVR"));
        iconLink->SetOverlaySelector(13);

        // Frames, fields and pictures.
        y += 70;
        sheet.separators << y - 20;
        sheet.Heading(y,
                      "Frames and fields: CRoundBack with CMyEditCtrl2, error state, CRectStatic, pictures");
        y += 60;
        // The frame and the edit are separate widgets. The edit is inset 8 px across and 3 px
        // down, which gives 240 − 16 = 224 by 36 − 6 = 30.
        sheet.Cell(new CRoundBack(&sheet), QRect(30, y, 240, 36), "field, password typed");
        auto* edit = new CMyEditCtrl2(&sheet, 5004);
        edit->setGeometry(38, y + 3, 224, 30);
        edit->SetPasswordChar(QChar(CMyEditCtrl2::kPasswordChar));
        edit->SetEditFont("Verdana", 16);
        edit->setText("secret12");
        auto* redFrame =
            sheet.Cell(new CRoundBack(&sheet), QRect(320, y, 240, 36), "field in error, with mark");
        redFrame->SetBorderColor(CRoundBack::kFrameRed);
        auto* edit2 = new CMyEditCtrl2(&sheet, 5005);
        edit2->setGeometry(328, y + 3, 224, 30);
        edit2->SetPasswordChar(QChar(CMyEditCtrl2::kPasswordChar));
        edit2->SetEditFont("Verdana", 16);
        edit2->setText("abc");
        // The mark starts 12 px past the red frame's right edge at 560, and sits 5 px down so it
        // is centred on the 36 px frame.
        auto* mark = new CImageBox(&sheet);
        mark->setGeometry(572, y + 5, 26, 26);
        mark->SetImage(StandInErrorMark());
        auto* face = sheet.Cell(new CRoundBack(&sheet), QRect(630, y, 280, 36), "CRoundBack with text");
        face->SetText("(GMT+01:00) Amsterdam, Berlin", "Verdana", 16, 0xFF636566);
        sheet.Cell(new CRectStatic(&sheet), QRect(950, y - 4, 160, 44), "CRectStatic");
        y += 80;
        // States run from -1 to 3, giving five boxes at x = 30 + (s + 1)·240. The box in state -1
        // is the one cell expected to draw nothing.
        for (int s = -1; s < 4; ++s) {
            auto* group = sheet.Cell(new CGroupImageBox(&sheet, 4055), QRect(30 + (s + 1) * 240, y, 220, 55),
                                     QStringLiteral("CGroupImageBox, state %1").arg(s));
            // Slot pictures use numbers 4051 to 4054; the fallback for each slot shows that slot's
            // tick pattern.
            for (int slot = 0; slot < 4; ++slot)
                group->SetImage(slot, Picture(4051 + slot, StandInDrives(slot)));
            group->SetState(s);
        }

        // Lists.
        y += 90;
        sheet.separators << y - 20;
        sheet.Heading(
            y, "Lists: CDirivComboBox (closed, hover, open), footer menu CComboBoxList2, list scroll bar");
        y += 60;
        // Lists every language name from the catalogue, converted from UTF-16.
        QStringList languages;
        for (const LanguageInfo& info : LanguageCatalog::Table())
            languages << QString::fromUtf16(info.name);
        QList<CDirivComboBox*> combos;
        for (int s = 0; s < 3; ++s) {
            auto* combo = sheet.Cell(new CDirivComboBox(&sheet, 1020), QRect(30 + s * 230, y, 188, 32),
                                     s == 0   ? "closed"
                                     : s == 1 ? "hover"
                                              : "open, pointer on row 3");
            combo->SetItems(languages);
            // The combo that will be opened starts with row 1 selected, while the other two start
            // with row 0.
            combo->SetSelected(s == 2 ? 1 : 0);
            combos << combo;
        }
        Hover(combos[1]);
        // The list is 380 px wide starting at x 700, so the scroll bar placed at 1080 sits right
        // against its right edge.
        auto* scrollList = new QListWidget(&sheet);
        scrollList->setGeometry(700, y, 380, 150);
        scrollList->setFrameShape(QFrame::NoFrame);
        // Thirty rows overflow the 150 px list, so the scroll bar has a range to show.
        for (int i = 0; i < 30; ++i)
            scrollList->addItem(QStringLiteral("%1   192.168.1.%2").arg(i + 1).arg(100 + i));
        auto* bar = sheet.Cell(new CListCtrlVScrollbar(&sheet),
                               QRect(1080, y, CListCtrlVScrollbar::kWidth, 150), "CListCtrlVScrollbar");
        bar->SetList(scrollList);
        // 20 px below the bottom of the 150 px list; the menu pops up 24 px below this point,
        // under the 20 px host.
        const int menuTop = y + 170;
        auto* menuHost =
            sheet.Cell(new CBaseStatic(&sheet), QRect(700, menuTop, 160, 20), "footer menu, row 1 hot");
        menuHost->SetText(Tr("footer_04", "Manual"));
        menuHost->SetAlignment(Qt::AlignCenter);

        // Page dots.
        y += 320;
        sheet.separators << y - 20;
        sheet.Heading(y, "CPageIndicator: 5 dots with 0, 2 and 5 filled; CProgressBar at 0, 42 and 100 %; "
                         "and texts in other scripts");
        y += 60;
        // Dots and progress bars share a loop: dots at 0, 2 and 5 of 5, and progress at 0, 42 and
        // 100 percent.
        for (int s = 0; s < 3; ++s) {
            auto* dots = sheet.Cell(new CPageIndicator(&sheet), QRect(30 + s * 200, y, 120, 14),
                                    QStringLiteral("%1 of 5").arg(s == 0   ? 0
                                                                  : s == 1 ? 2
                                                                           : 5));
            dots->SetDotGeometry(6, 10);
            dots->SetSteps(5, s == 0 ? 0 : s == 1 ? 2 : 5);
            const int percent = s == 0 ? 0 : s == 1 ? 42 : 100;
            auto* progress = sheet.Cell(new CProgressBar(&sheet), QRect(650 + s * 200, y + 2, 160, 10),
                                        QStringLiteral("%1 %").arg(percent));
            progress->SetValue(percent);
        }
        y += 50;
        const QString scripts[] = {
            QString::fromUtf8(
                "一覧からNVRを選択し、<br>\"次へ\"</br>をクリックしてください。複数のNVRがある場合は、"
                "本体底面のラベルに記載されているMACアドレスで見分けることができます。"),
            QString::fromUtf8("從清單中選擇您的 NVR，然後按一下<br>\"下一步\"</br>。如果您有多台 NVR，"
                              "可以透過裝置底部標籤上的 MAC ID 來辨識。"),
            QString::fromUtf8("从列表中选择您的 NVR，然后单击<br>\"下一步\"</br>。"),
            QString::fromUtf8(
                "Выберите NVR из списка и нажмите <br>\"Далее\"</br>. Ελληνικά: <br>Επόμενο</br>."),
        };
        const char* scriptNames[] = {"Japanese", "Traditional Chinese", "Simplified Chinese",
                                     "Cyrillic and Greek"};
        // A 2 by 2 grid: i % 2 picks the column, 600 px apart, and i / 2 picks the row, 90 px
        // apart.
        for (int i = 0; i < 4; ++i) {
            auto* t = sheet.Cell(new CBaseStatic2(&sheet),
                                 QRect(30 + (i % 2) * 600, y + (i / 2) * 90, 560, 60), scriptNames[i]);
            t->SetText(scripts[i]);
        }
        y += 180;
        // The note appears only if at least one numbered picture was missing.
        if (g_standIns) {
            auto* noteText = new CBaseStatic2(&sheet);
            noteText->setGeometry(30, y, 1180, 40);
            noteText->SetFont(12, Skin::kGrey.rgba());
            noteText->SetText(
                "<br>Stand-in pictures:</br> the build does not carry every picture yet, so the sheet "
                "draws simple stand-ins for the missing numbers (and for the option and check box icons).");
        }
        // Cuts the sheet to its content plus a 60 px bottom margin.
        sheet.resize(sheet.width(), y + 60);

        sheet.show();
        // Geometry and grabs are only reliable once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));

        // QTRY waits for the thumb to leave the top, which shows the bar followed the list's
        // scroll position.
        scrollList->verticalScrollBar()->setValue(8);
        QTRY_VERIFY(bar->ThumbRect().top() > 0);

        // Pop-ups are windows of their own: open them, then lay their pictures on the sheet.
        combos[2]->OpenList();
        QTRY_VERIFY(combos[2]->IsListOpen());
        combos[2]->List()->SetHoverRow(3);
        // Owned by the sheet, but deleted by hand at the end; deleting a Qt child removes it from
        // its parent, so the sheet does not delete it a second time.
        auto* menu = new CComboBoxList2(&sheet);
        menu->AddRow("User Manaual", 3182, 1);
        menu->AddRow("CMS Manaual", 3183, 1);
        menu->Popup(sheet.mapToGlobal(QPoint(700, menuTop + 24)), 160);
        menu->SetHoverRow(1);
        // Lets the pop-ups handle pending paint and layout events before they are grabbed.
        QCoreApplication::processEvents();

        // Conversion to RGB32 drops the alpha channel for the saved file.
        QImage image = sheet.grab().toImage().convertToFormat(QImage::Format_RGB32);
        {
            QPainter p(&image);
            // Pop-ups are windows of their own, so sheet.grab misses them. They are painted at
            // their on-screen place in sheet coordinates: 3 px below the combo, and at the point
            // the menu was popped up from.
            p.drawPixmap(combos[2]->geometry().bottomLeft() + QPoint(0, 3), combos[2]->List()->grab());
            p.drawPixmap(QPoint(700, menuTop + 24), menu->grab());
        }
        // Writes into VQR_BUILD_DIR when that variable is set, otherwise into the current
        // directory.
        const QString path =
            QDir(qEnvironmentVariable("VQR_BUILD_DIR", QDir::currentPath())).filePath("controls.png");
        QVERIFY(image.save(path));
        qInfo("sheet written to %s", qPrintable(path));

        // Every control drew something of its own over the sheet's background.
        const QImage shown = sheet.grab().toImage();
        for (const Sheet::Placed& cell : sheet.cells) {
            const QImage part = shown.copy(cell.control->geometry());
            bool drew = false;
            // Stops at the first pixel that differs from the sheet background.
            for (int py = 0; py < part.height() && !drew; ++py)
                for (int px = 0; px < part.width() && !drew; ++px)
                    drew = part.pixelColor(px, py) != QColor(250, 251, 252);
            // Only the group box in state -1 must stay blank; every other cell must differ from
            // the background somewhere.
            const bool empty = cell.caption.endsWith("state -1");
            QVERIFY2(drew != empty, qPrintable(cell.caption));
        }
        // The five button states look different from one another.
        for (QList<CDirivButton*>* row : {&pictureButtons, &gradientButtons}) {
            // Samples each of the first four states at 8, 21: the vertical middle of a 43 px
            // button near its left edge. The set drops repeated colours, so a size of 4 means four
            // distinct looks; the checked state is not compared.
            QSet<QRgb> looks;
            for (int s = 0; s < 4; ++s)
                looks << shown.pixel((*row)[s]->geometry().topLeft() + QPoint(8, 21));
            QCOMPARE(looks.size(), 4);
        }
        // Reloads the written file to confirm it was saved whole.
        QCOMPARE(QImage(path).size(), image.size());
        delete menu;
    }
};

// Creates the application object and runs each private slot as a test.
QTEST_MAIN(TestControlSheet)
#include "tst_controlsheet.moc"
