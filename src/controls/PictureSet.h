#pragma once
// The pictures of a button's four states, by resource number (0: none).

struct PictureSet {
    int normal = 0;
    int hover = 0;
    int pressed = 0;
    int disabled = 0;
};
