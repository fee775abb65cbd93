#pragma once
// The converter trailpress: turns the tracks, routes or waypoints of one GPX
// file into thinned itinerary files beside it.

#include "CList.h"
#include "TPoint.h"

// The point lists of one GPX file, in document order.
class CTrailpress
{
public:
    virtual ~CTrailpress() = default;

    CList<CList<TPoint>> Lists;
};

enum TrailpressExit {
    ExitConverted = 0,
    ExitNoFileArgument = 1,
    ExitNothingRead = 2,   // the GPX file could not be read or held no points lists
    ExitNotAllWritten = 3, // an output file could not be created
};

// Fewest points a list may be thinned to.
constexpr int kDefaultMaxPoints = 48;

// The whole program: command line, loading, thinning, writing; gives the exit code.
int TrailpressMain(int argc, char *argv[]);
