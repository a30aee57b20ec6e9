#pragma once
// The captions above a CSkinListCtrl: a filled bar with each column's caption placed like
// the column. It follows the list's columns (widths and captions) by itself.

#include "CSkinControl.h"

#include <QPointer>

class CSkinListCtrl;

class CSkinHeaderCtrl : public CSkinControl {
    Q_OBJECT

public:
    static constexpr int kDefaultHeight = 36;

    explicit CSkinHeaderCtrl(QWidget* parent = nullptr, int id = 0);

    void SetList(CSkinListCtrl* list);
    CSkinListCtrl* List() const;
    // The caption font (the list's family unless set), size in pixels and colour.
    void SetCaptionFont(int pixelSize, QRgb color, bool bold = false);
    void SetFontFamily(const QString& family);
    // The bar's fill and its corner radius (rounded at the top only).
    void SetFill(QRgb fill, int radius = 0);
    QRgb Fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<CSkinListCtrl> m_list;
    QRgb m_fill = 0xFF2AA9D1;
    int m_nRadius = 0;
    bool m_bOwnFamily = false;
};
