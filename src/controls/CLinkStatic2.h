#pragma once
// A CLinkStatic with a picture in its 20 x 20 hot square (a help or warning icon).

#include "CLinkStatic.h"

class CLinkStatic2 : public CLinkStatic {
    Q_OBJECT

public:
    explicit CLinkStatic2(QWidget* parent = nullptr, int id = 0);

    // Loads the icon by resource number; false (an empty square) when it is missing.
    bool LoadImage(int id);
    void SetImage(const QImage& image);
    const QImage& Image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
