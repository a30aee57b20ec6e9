#pragma once
// A page for control tests: paints one flat colour and records every numbered message
// its controls post.

#include "WindowMessage.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include <tuple>
#include <vector>

struct PostedMessage {
    unsigned msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const PostedMessage&) const = default;
};

inline char* toString(const PostedMessage& m) {
    return qstrdup(QByteArray::number(m.msg)
                       .append(" (")
                       .append(QByteArray::number(qlonglong(m.wParam)))
                       .append(", ")
                       .append(QByteArray::number(qlonglong(m.lParam)))
                       .append(")")
                       .constData());
}

class ControlTestPage : public MessageWindow<QWidget> {
public:
    explicit ControlTestPage(QColor background = Qt::white) : m_background(background) { resize(860, 640); }

    // The messages posted so far (after letting the queue run, including messages a
    // control posts on receiving another), then forgets them.
    std::vector<PostedMessage> Take() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        auto got = std::move(m_got);
        m_got.clear();
        return got;
    }
    // The colour the page shows at a point of a child, as on screen.
    QColor PixelOf(QWidget* child, QPoint at) {
        const QImage image = grab(QRect(child->mapTo(this, at), QSize(1, 1))).toImage();
        return image.pixelColor(0, 0);
    }

protected:
    LRESULT OnMessage(unsigned msg, WPARAM w, LPARAM l) override {
        m_got.push_back({msg, w, l});
        return 0;
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_background); }

private:
    QColor m_background;
    std::vector<PostedMessage> m_got;
};
