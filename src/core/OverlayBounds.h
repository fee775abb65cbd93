#pragma once
// Bounds of what a reader of the overlay files takes in, and of what an
// archive of the data server may unpack into them: an itinerary of some
// million points, a POI overlay of some hundred thousand POIs, lists and tips
// far beyond any real one.

#include <QtGlobal>

inline constexpr qint64 kMaxOverlayBytes = qint64(64) * 1024 * 1024;
inline constexpr qint64 kMaxListBytes = qint64(4) * 1024 * 1024;
inline constexpr qint64 kMaxTipBytes = qint64(1) * 1024 * 1024;
