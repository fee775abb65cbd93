#pragma once
// The colour dialog of the route-track colour.

#include <QColor>

#include <optional>

// Shows the colour dialog (ColorDialog1) through the dialog seam, preset
// with the colour; the colour chosen, nothing when the user cancelled.
std::optional<QColor> AskTrailColour(const QColor &preset);
