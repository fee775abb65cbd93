#pragma once
// Colours. Settings and pages hold web colour texts ("#RRGGBB"); windows use
// 32-bit colour values with red in the lowest byte, green next, blue third.
// A negative value (top byte FF) names a system colour by its lowest byte.

#include <QString>

using TColor = qint32;

// "No colour".
constexpr TColor clNone = 0x1FFFFFFF;

// The value of a system colour (a window colour index 0..30) here; 0 for an
// unknown index.
TColor SysColorValue(int index);

// "#RRGGBB" in upper case; a system colour is first replaced by its value.
QString ColorToWebColor(TColor c);

// The value of "#rrggbb" (either case); clNone for a text that is not 7
// characters long or does not begin with "#". Throws std::invalid_argument
// when a pair is not hexadecimal.
TColor WebColorToColor(const QString &text);

// One step lighter: every channel's distance to 255 shrinks by the factor
// 1.1. clNone becomes white. Throws std::range_error for a system colour, and
// for a value above FFFFFF whose channel would fall below 0.
TColor KleurLichterMaken(TColor c);

// The colour as drawn at a brightness of 5 (lightest) to 10 (as chosen):
// KleurLichterMaken applied 10 - brightness times; unchanged from 10 up.
TColor SetColorWithBrightness(TColor c, int brightness);

// The base colour of the other open documents' routes on a map until the
// user chooses one (Options/OtherRoutesColor).
inline constexpr char DefaultOtherRoutesColor[] = "#008080";
