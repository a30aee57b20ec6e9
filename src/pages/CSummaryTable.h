#pragma once
// The summary's table: boxed sections, each a title over rows of a label and a value.
// The summary shows three: the recorder with its password, the cloud account when one
// was entered, and the cameras on the recorder. CSummaryScrollView holds it and tells it
// how far the sections are scrolled.
//
// The keyboard reads it line by line: the table is a Tab stop whose current line (a
// section's title or a row) the ring shows; Up, Down, Page Up, Page Down, Home and End
// move it, and the view scrolls it into sight (LineShown). Screen readers get the lines
// as the table's items, and the current one as its value.

#include "CSkinControl.h"

#include <QList>
#include <QString>

#include <vector>

struct CameraRecord;
struct CloudTexts;
struct WizardState;

struct SummaryRow {
    QString label;
    QString value;
};

struct SummarySection {
    QString title;
    QList<SummaryRow> rows;
};

// The cameras the camera page left on the recorder (their records are marked selected),
// in list order.
std::vector<const CameraRecord*> CamerasOnRecorder(const WizardState& state);

// The three sections in the current language: "NVR" (addresses, user name and password), "orbnest" (only when
// a cloud e-mail was entered) and "Cameras".
QList<SummarySection> SummarySections(const WizardState& state);

class CSummaryTable : public CSkinControl {
    Q_OBJECT

public:
    explicit CSummaryTable(QWidget* parent = nullptr, int id = 0);

    void SetSections(const QList<SummarySection>& sections);
    const QList<SummarySection>& Sections() const { return m_sections; }
    // The height the sections need.
    int ContentHeight() const;
    // How far the sections are scrolled up (pixels).
    void SetScroll(int y);
    int Scroll() const { return m_nScroll; }

    // The line the keyboard is on (-1 before it came), and what it says.
    int CurrentLine() const { return m_nCurrent; }
    int LineCount() const { return int(Lines().size()); }
    QString LineText(int line) const;

    QAccessible::Role ReaderRole() const override { return QAccessible::List; }
    QString ReaderValue() const override { return LineText(m_nCurrent); }
    int ReaderItemCount() const override { return LineCount(); }
    QString ReaderItemName(int item) const override { return LineText(item); }
    QRect ReaderItemRect(int item) const override;

signals:
    // The current line lies between top and bottom of the sections (unscrolled).
    void LineShown(int top, int bottom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    QRectF FocusRingRect() const override;

private:
    struct Line {
        QRect rect; // in the sections' coordinates (unscrolled)
        QString text;
    };
    QList<Line> Lines() const;
    void MoveTo(int line);
    int LabelColumn() const;

    QList<SummarySection> m_sections;
    int m_nScroll = 0;
    int m_nCurrent = -1;
};
