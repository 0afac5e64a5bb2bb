#pragma once
#include <QPoint>

// Where a layout goes in a space: its scale, and the place of its top left
// corner in the space.
struct LayoutFit {
    double Scale = 1.0;
    QPoint Offset;
};
