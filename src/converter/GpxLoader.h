#pragma once
// Reading the points of a GPX file: its tracks, else its routes, else its
// waypoints, one point list a track or route.

#include <string>

#include "CList.h"
#include "TPoint.h"

class CTrailpress;
class TiXmlElement;

// What becomes of the parsed document once its points are read: freed node by
// node, or left to the system when the process ends (a one-shot run is spared
// the teardown of a node tree that holds hundreds of thousands of nodes).
enum class ParsedDocument { Free, LeaveUntilExit };

// Deepest element nesting a file may have. A GPX file nests about a dozen
// levels; a deeper file is refused before the parse, which recurses once a
// level.
constexpr int kMaxGpxNesting = 1000;
// Most attributes one tag may have. A GPX tag has a handful; the XML library
// compares each new one with all earlier ones, so a tag of many thousands
// would take minutes. A tag with more is refused before the parse.
constexpr int kMaxGpxAttributes = 1000;

// Largest file read (a real track of a year of riding is a few megabytes).
constexpr long long kMaxGpxFileBytes = 256LL << 20;

// Appends the point lists of the file; yes when at least one list was appended.
// A file that cannot be read or parsed is reported on the console.
bool LoadGpx(const std::string &path, CTrailpress &converter, ParsedDocument parsed = ParsedDocument::Free);
// The same for the file's whole text.
bool LoadGpxText(std::string text, CTrailpress &converter, ParsedDocument parsed = ParsedDocument::Free);

// Appends the points of the parent's child elements named `name` (a route point
// with Garmin route-point extensions gives its extension points in its place)
// and returns how many points it appended.
int CollectPoints(const TiXmlElement *parent, const char *name, CList<TPoint> &list);
