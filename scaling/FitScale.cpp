#include "FitScale.h"

#include <algorithm>
#include <cmath>

int ScaledEdge(double scale, int length)
{
    // Always half up, also below 0: an edge moved by a whole layout pixel
    // lands the same scaled distance further, so shared edges stay shared.
    return static_cast<int>(std::floor(scale * length + 0.5));
}

LayoutFit FitScale(QSize available, QSize layout, double minimum)
{
    if (layout.width() <= 0 || layout.height() <= 0)
        return {};
    const double across = double(available.width()) / layout.width();
    const double down = double(available.height()) / layout.height();
    const double scale = std::max(std::min(across, down), minimum);
    const int width = ScaledEdge(scale, layout.width());
    const int height = ScaledEdge(scale, layout.height());
    return {scale, QPoint(std::max(0, (available.width() - width) / 2), std::max(0, (available.height() - height) / 2))};
}
