/*
 * Draws a placeholder wizard page that shows its index and the class name it stands for. Every
 * action goes to the controller as a posted message through the page context: Back, Next, Close
 * and Minimise post WM_WIZARD_NAV with their code, and dragging posts WM_WIZARD_MOVE with the new
 * top-left point. The page itself neither moves nor closes. Its buttons never take focus, so keys
 * always reach the page, which swallows Enter and Escape.
 */
#include "CStandInPage.h"

#include "LanguageCatalog.h"
#include "PageContext.h"
#include "WizardMessages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QPainter>
#include <QPushButton>

CStandInPage::CStandInPage(int index, const QString& className, PageContext& context, QWidget* parent)
    : MessageWindow<QWidget>(parent), m_index(index), m_className(className), m_context(context) {
    setObjectName(className);
    setFixedSize(kWizardWidth, kWizardHeight);
    // Strong focus keeps keys on the page itself, which is why every button below is NoFocus.
    setFocusPolicy(Qt::StrongFocus);

    auto* back =
        new QPushButton(QStringLiteral("<   ") + Tr(QStringLiteral("Back"), QStringLiteral("Back")), this);
    back->setObjectName(QStringLiteral("back"));
    back->setGeometry(250, 536, 110, 43);
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QPushButton::clicked, this, [this] { Navigate(NAV_BACK); });

    auto* next =
        new QPushButton(Tr(QStringLiteral("Next"), QStringLiteral("Next")) + QStringLiteral("   >"), this);
    next->setObjectName(QStringLiteral("next"));
    next->setGeometry(448, 536, 110, 43);
    next->setFocusPolicy(Qt::NoFocus);
    connect(next, &QPushButton::clicked, this, [this] { Navigate(NAV_NEXT); });

    auto* close = new QPushButton(QStringLiteral("x"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setGeometry(823, 0, 37, 29);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, [this] { Navigate(NAV_CLOSE); });

    auto* minimise = new QPushButton(QStringLiteral("_"), this);
    minimise->setObjectName(QStringLiteral("minimize"));
    minimise->setGeometry(786, 0, 37, 29);
    minimise->setFocusPolicy(Qt::NoFocus);
    connect(minimise, &QPushButton::clicked, this, [this] { Navigate(NAV_MINIMIZE); });
}

void CStandInPage::Navigate(int code) {
    // Only posts the code; the controller decides what the navigation does.
    m_context.PostToController(WM_WIZARD_NAV, code, 0);
}

void CStandInPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(42, 169, 209));
    // Shrinking the rect by one pixel keeps the right and bottom border lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont title = font();
    title.setPixelSize(28);
    p.setFont(title);
    p.setPen(QColor(50, 50, 50));
    p.drawText(QRect(0, 200, width(), 50), Qt::AlignCenter, QStringLiteral("Page %1").arg(m_index));
    QFont body = font();
    body.setPixelSize(16);
    p.setFont(body);
    p.setPen(QColor(96, 96, 96));
    p.drawText(QRect(0, 260, width(), 30), Qt::AlignCenter, m_className);
}

void CStandInPage::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape never close a page.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CStandInPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The window system's own move is tried first. A manual drag is tracked only when there is no
    // handle or the system move is refused.
    if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) return;
    m_dragging = true;
    m_dragStart = event->globalPosition().toPoint();
    // The page's own top-left corner in screen coordinates is the base that mouse movement is
    // added to.
    m_windowStart = mapToGlobal(QPoint(0, 0));
}

void CStandInPage::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    // With the page at (100,100) and a press at (150,120), moving to (170,130) asks for (120,110).
    const QPoint to = m_windowStart + (event->globalPosition().toPoint() - m_dragStart);
    m_context.PostToController(WM_WIZARD_MOVE, to.x(), to.y());
}

void CStandInPage::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = false;
}
