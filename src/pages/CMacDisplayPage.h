#pragma once
// Where to find the recorder's MAC address: the label on its back, with the chosen
// recorder's MAC written on the picture of the label.

#include "COverlayPage.h"

#include <QStringList>

class CMacDisplayPage : public COverlayPage {
    Q_OBJECT

public:
    CMacDisplayPage(QWidget* parent, const QString& mac);
    // The four lines written on the label.
    QStringList LabelLines() const { return m_lines; }

private:
    QStringList m_lines;
};
