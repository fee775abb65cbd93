#pragma once
// How a failed expectation shows a point: (longitude,latitude).
#include "TPoint.h"

#include <ostream>

inline void PrintTo(const TPoint &p, std::ostream *os)
{
    *os << "(" << p.lon << "," << p.lat << ")";
}
