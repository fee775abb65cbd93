#pragma once
#include <cstdint>

// One point of a point list: longitude, then latitude, in 1/100000 degree
// (the units of the route planner's point line).
struct TPoint
{
    int32_t lon = 0;
    int32_t lat = 0;

    friend bool operator==(const TPoint &, const TPoint &) = default;
};
