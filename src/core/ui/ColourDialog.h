#pragma once
// The colour dialog (ColorDialog1) of the windows that let the user pick a colour.

#include "Colours.h"

#include <QColor>

#include <optional>

// Shows the colour dialog (ColorDialog1) through the dialog seam, preset
// with the colour; the colour chosen, nothing when the user cancelled.
std::optional<QColor> AskColour(const QColor &preset);

// A colour value (red in the lowest byte) as Qt's colour, and back.
QColor QtColour(TColor c);
TColor FromQtColour(const QColor &c);
