#pragma once
// The captions above the recorder list: white on the accent colour, rounded at the top.

#include "CSkinHeaderCtrl.h"

class CNvrHeaderCtrl : public CSkinHeaderCtrl {
    Q_OBJECT

public:
    static constexpr int kHeight = 36;

    explicit CNvrHeaderCtrl(QWidget* parent = nullptr, int id = 0);
};
