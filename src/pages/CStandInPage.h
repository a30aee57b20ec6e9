#pragma once
// A plain page in place of one that is not built yet: its index, the class it stands
// for, and Back/Next/Close buttons that drive the sequence like the real page will.

#include "WindowMessage.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class PageContext;
class QPushButton;

class CStandInPage : public MessageWindow<QWidget> {
public:
    CStandInPage(int index, const QString& className, PageContext& context, QWidget* parent);

    int Index() const { return m_index; }
    QString ClassName() const { return m_className; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Navigate(int code);

    int m_index;
    QString m_className;
    PageContext& m_context;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_windowStart;
};
