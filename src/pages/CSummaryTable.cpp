/*
 * Builds the summary's sections from the wizard state and draws each one as a rounded box: a
 * title, a rule, then labelled rows. For the keyboard and readers the table is a flat list of
 * lines, each box's title followed by its rows, with a current line that the arrow and page keys
 * move. Each move emits LineShown so the scroll view can bring that line into sight. Lines hold
 * content coordinates; the reader rects and painting subtract the scroll offset. SectionHeight,
 * Lines, ContentHeight and paintEvent all use the layout constants below, so they must change
 * together.
 */
#include "CSummaryTable.h"

#include "CRoundBack.h"
#include "LanguageCatalog.h"
#include "Skin.h"
#include "SkinFont.h"
#include "WizardState.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kTitleSize = 14;
constexpr int kRowSize = 13;
constexpr int kPad = 14;         // inside a box, left and right
constexpr int kTitleTop = 8;     // from the box's top to the title
constexpr int kTitleHeight = 22; // the title line, with the rule below it
constexpr int kRowHeight = 20;
constexpr int kBottomPad = 6;
constexpr int kGap = 8; // between boxes
const QColor kBoxBorder(214, 226, 233);

int SectionHeight(const SummarySection& s) {
    // This comes to 40 + 20 per row: a box with 5 rows is 140 high.
    return kTitleTop + kTitleHeight + 4 + int(s.rows.size()) * kRowHeight + kBottomPad;
}

QFont TitleFont() {
    return SkinFont::Make(SkinFont::DefaultFamily(), kTitleSize, true);
}
QFont RowFont() {
    return SkinFont::Make(SkinFont::DefaultFamily(), kRowSize);
}
} // namespace

std::vector<const CameraRecord*> CamerasOnRecorder(const WizardState& state) {
    std::vector<const CameraRecord*> cameras;
    // Null entries are skipped, and only cameras whose selected is exactly 1 are included.
    for (const auto& camera : state.cameras)
        if (camera && camera->selected == 1) cameras.push_back(camera.get());
    return cameras;
}

QList<SummarySection> SummarySections(const WizardState& state) {
    const auto tr = [](const char* key, const char* fallback) {
        // The key is read as Latin-1 and the fallback as UTF-8.
        return Tr(QLatin1String(key), QString::fromUtf8(fallback));
    };
    QList<SummarySection> sections;

    SummarySection nvr;
    // The NVR section always comes first, and its title is not translated.
    nvr.title = QStringLiteral("NVR");
    nvr.rows.append({tr("IP Address", "IP Address"), state.recorderAddress});
    nvr.rows.append({tr("Mac Address", "MAC Address"), state.recorderKey.toUpper()});
    const uint16_t port = state.chosenRecorder ? state.chosenRecorder->HttpPort() : 0;
    if (!state.recorderAddress.isEmpty())
        nvr.rows.append({tr("summary_x_web", "Web Address"),
                         QStringLiteral("http://%1:%2/").arg(state.recorderAddress).arg(port ? port : 80)});
    nvr.rows.append({tr("summary_x_user", "User Name"),
                     state.adminUser.isEmpty() ? QStringLiteral("admin") : state.adminUser});
    nvr.rows.append({tr("Password", "Password"), state.adminPassword});
    sections.append(nvr);

    // The cloud section is included only when an e-mail is set.
    if (!state.cloudEmail.isEmpty()) {
        SummarySection cloud;
        cloud.title = tr("orbnest", "orbnest");
        cloud.rows.append({tr("E-mail", "E-mail"), state.cloudEmail});
        cloud.rows.append({tr("Password", "Password"), state.cloudPassword});
        sections.append(cloud);
    }

    SummarySection cameras;
    cameras.title = tr("Cameras", "Cameras");
    for (const CameraRecord* camera : CamerasOnRecorder(state))
        cameras.rows.append({camera->model.isEmpty() ? camera->brand : camera->model, camera->ip});
    if (cameras.rows.isEmpty())
        cameras.rows.append({tr("summary_x_no_cameras", "No cameras were added."), {}});
    sections.append(cameras);
    return sections;
}

CSummaryTable::CSummaryTable(QWidget* parent, int id) : CSkinControl(parent, id) {
    SetTabStop(true);
}

void CSummaryTable::SetSections(const QList<SummarySection>& sections) {
    VQR_ASSERT_UI_THREAD();
    m_sections = sections;
    // This keeps the current line within the new list of lines; it does not emit LineShown.
    if (m_nCurrent >= LineCount()) m_nCurrent = LineCount() - 1;
    update();
}

QList<CSummaryTable::Line> CSummaryTable::Lines() const {
    QList<Line> lines;
    const int inner = width() - 2 * kPad;
    int y = 0;
    for (const SummarySection& s : m_sections) {
        // Title rects are 18 high; a row's text is "label: value", or the label alone when there
        // is no value.
        lines.append({QRect(kPad, y + kTitleTop, inner, kTitleHeight - 4), s.title});
        int ry = y + kTitleTop + kTitleHeight + 4;
        for (const SummaryRow& row : s.rows) {
            lines.append({QRect(kPad, ry, inner, kRowHeight),
                          row.value.isEmpty() ? row.label : row.label + QStringLiteral(": ") + row.value});
            ry += kRowHeight;
        }
        // The same step as ContentHeight, so the last line ends where the content does.
        y += SectionHeight(s) + kGap;
    }
    return lines;
}

QString CSummaryTable::LineText(int line) const {
    const QList<Line> lines = Lines();
    // An index out of range gives an empty string.
    return line >= 0 && line < lines.size() ? lines[line].text : QString();
}

QRect CSummaryTable::ReaderItemRect(int item) const {
    const QList<Line> lines = Lines();
    // The rect is shifted into view coordinates; an index out of range gives a null rect.
    return item >= 0 && item < lines.size() ? lines[item].rect.translated(0, -m_nScroll) : QRect();
}

QRectF CSummaryTable::FocusRingRect() const {
    const QRect line = ReaderItemRect(m_nCurrent);
    // With no current line the ring goes round the whole control; otherwise it goes round the
    // line, padded 6 pixels left and right and 1 pixel up and down.
    return line.isNull() ? QRectF(rect()) : QRectF(line.adjusted(-6, -1, 6, 1));
}

void CSummaryTable::MoveTo(int line) {
    const QList<Line> lines = Lines();
    // Nothing happens with no lines, and moving to the current line emits nothing.
    if (lines.isEmpty()) return;
    line = std::clamp(line, 0, int(lines.size()) - 1);
    if (line == m_nCurrent) return;
    m_nCurrent = line;
    // The box's title shows with its first row, the last row with the box's bottom.
    emit LineShown(lines[line].rect.top() - kTitleTop, lines[line].rect.bottom() + kBottomPad);
    update();
    ReaderNameChanged();
}

void CSummaryTable::keyPressEvent(QKeyEvent* event) {
    // One page is the number of whole rows that fit, minus one, and at least 1: a height of 340
    // gives 16.
    const int page = std::max(1, height() / kRowHeight - 1);
    const int to = LineAfterKey(event->key(), m_nCurrent, LineCount(), page);
    // A negative result means the key does not move the line, so the base class handles it.
    if (to < 0) {
        CSkinControl::keyPressEvent(event);
        return;
    }
    MoveTo(to);
    event->accept();
}

void CSummaryTable::focusInEvent(QFocusEvent* event) {
    CSkinControl::focusInEvent(event);
    if (m_nCurrent < 0) MoveTo(0);
}

void CSummaryTable::SetScroll(int y) {
    VQR_ASSERT_UI_THREAD();
    if (y == m_nScroll) return;
    m_nScroll = y;
    update();
}

int CSummaryTable::ContentHeight() const {
    int h = 0;
    for (const SummarySection& s : m_sections)
        h += SectionHeight(s) + kGap;
    // The trailing gap is dropped; with no sections the height is 0. Heights of 140, 80 and 60
    // give 296.
    return std::max(0, h - kGap);
}

int CSummaryTable::LabelColumn() const {
    const QFontMetrics m(RowFont());
    int widest = 0;
    for (const SummarySection& s : m_sections)
        for (const SummaryRow& row : s.rows)
            if (!row.value.isEmpty()) widest = std::max(widest, m.horizontalAdvance(row.label));
    // The column is the widest label plus 24, capped at half the inner width.
    return std::min(widest + 24, (width() - 2 * kPad) / 2);
}

void CSummaryTable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PreparePainter(p);
    const QFontMetrics rowMetrics(RowFont());
    const int column = LabelColumn();
    int y = -m_nScroll;
    for (const SummarySection& s : m_sections) {
        const int h = SectionHeight(s);
        // The half-pixel offset keeps the 1-pixel border on whole pixels.
        CRoundBack::DrawFrame(p, QRectF(0.5, y + 0.5, width() - 1, h - 1), 0xFFFFFFFF, kBoxBorder.rgba(), 1,
                              6);
        const int inner = width() - 2 * kPad;
        p.setFont(TitleFont());
        p.setPen(Skin::kAccent);
        p.drawText(QRect(kPad, y + kTitleTop, inner, kTitleHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(TitleFont()).elidedText(s.title, Qt::ElideRight, inner));
        p.setPen(Skin::kLine);
        // The rule lies 4 pixels above the first row.
        p.drawLine(kPad, y + kTitleTop + kTitleHeight, width() - kPad, y + kTitleTop + kTitleHeight);
        p.setFont(RowFont());
        int ry = y + kTitleTop + kTitleHeight + 4;
        for (const SummaryRow& row : s.rows) {
            // Subtracting 12 leaves a gap between a label and its value.
            const int labelWidth = row.value.isEmpty() ? inner : column - 12;
            p.setPen(Skin::kGrey);
            p.drawText(QRect(kPad, ry, labelWidth, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       rowMetrics.elidedText(row.label, Qt::ElideRight, labelWidth));
            if (!row.value.isEmpty()) {
                const int valueWidth = inner - column;
                p.setPen(Skin::kText);
                p.drawText(QRect(kPad + column, ry, valueWidth, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                           rowMetrics.elidedText(row.value, Qt::ElideRight, valueWidth));
            }
            ry += kRowHeight;
        }
        y += h + kGap;
    }
}
