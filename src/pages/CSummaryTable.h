#pragma once
// The summary's table: boxed sections, each a title over rows of a label and a value.
// The summary shows three: the recorder with its password, the cloud account when one
// was entered, and the cameras on the recorder. CSummaryScrollView holds it and tells it
// how far the sections are scrolled.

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int LabelColumn() const;

    QList<SummarySection> m_sections;
    int m_nScroll = 0;
};
