#include "Trailpress.h"

#include "Console.h"
#include "GpxLoader.h"
#include "ItnFile.h"
#include "Thinning.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A decimal integer read the way atoi reads it, held within the int range.
int ReadInteger(const char *text)
{
    const long long value = std::strtoll(text, nullptr, 10);
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool IsQuietSwitch(const char *argument)
{
    return std::strcmp(argument, "/q") == 0;
}

void SayUsage()
{
    Say("*** Error: you should give the GPX file name, optionally the max number of output ITN points\n");
    Say("Examples:\n");
    Say("  TRAILPRESS myroute.gpx\n");
    Say("  TRAILPRESS myroute.gpx 48\n\n");
    Say("Try dragging a file on trailpress.exe in Windows Explorer\n");
    Say("*** Error: the file was not converted due to previous errors\n");
}

// Thins and writes each list; no when a file could not be created.
bool WriteLists(CTrailpress &converter, const std::string &gpxPath, int maxPoints)
{
    bool allWritten = true;
    const int lists = converter.Lists.Count();
    for (int i = 0; i < lists; ++i) {
        CList<TPoint> &points = *converter.Lists.Item(i);
        ThinPoints(points, maxPoints);
        const std::string name = ItnName(gpxPath, lists == 1 ? 0 : i + 1);
        CItnFile file;
        if (!file.Open(name)) {
            Say("*** Error: cannot create file '%s'\n", name.c_str());
            allWritten = false;
            continue;
        }
        Say("Creating '%s'\n", name.c_str());
        for (const TPoint &point : points.Items())
            file.WritePoint(point);
        if (!file.Close()) {
            Say("*** Error: cannot create file '%s'\n", name.c_str());
            allWritten = false;
        }
    }
    return allWritten;
}

// A one-shot run leaves the parsed tree to the system at exit; a build with
// the leak checker frees it, so that only true leaks are reported.
#ifdef VEXA_SANITIZED
constexpr ParsedDocument kParsedTree = ParsedDocument::Free;
#else
constexpr ParsedDocument kParsedTree = ParsedDocument::LeaveUntilExit;
#endif

} // namespace

int TrailpressMain(int argc, char *argv[])
{
    QuietMode = false;
    if (argc < 2) {
        SayUsage();
        return ExitNoFileArgument;
    }
    const std::string gpxPath = argv[1];
    int maxPoints = kDefaultMaxPoints;
    int requested = 0;
    if (argc >= 3) {
        const bool quietSecond = IsQuietSwitch(argv[2]);
        const bool quietThird = argc >= 4 && IsQuietSwitch(argv[3]);
        QuietMode = quietSecond || quietThird;
        if (!quietSecond)
            requested = ReadInteger(argv[2]);
        if (!QuietMode) {
            Say("TRAILPRESS.exe V1.15\n");
            Say("Converts and compresses GPX files to TomTom ITN files\n");
        }
    }
    if (requested >= kDefaultMaxPoints) {
        maxPoints = requested;
        // No line end: the loader's first message continues the line.
        Say("Note: Using max %d ITN points.", maxPoints);
    }

    CTrailpress converter;
    if (!LoadGpx(gpxPath, converter, kParsedTree))
        return ExitNothingRead;
    return WriteLists(converter, gpxPath, maxPoints) ? ExitConverted : ExitNotAllWritten;
}
