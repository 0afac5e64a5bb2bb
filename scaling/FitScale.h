#pragma once
#include <QSize>

#include "LayoutFit.h"
#include "ScalingConstants.h"

// The largest scale at which a layout of the given size fits the available
// space with its proportions kept, centred in the space (offsets rounded
// down). Never below `minimum`: a space too small for the layout at that
// scale gets the minimum, and on each side where the layout then overflows
// the offset is 0, so the caller scrolls or letterboxes from the top left.
// An empty layout gets scale 1 at the top left.
LayoutFit FitScale(QSize available, QSize layout, double minimum = kMinimumLayoutScale);

// A layout length at a scale, rounded as the layout scaler rounds an edge.
int ScaledEdge(double scale, int length);
