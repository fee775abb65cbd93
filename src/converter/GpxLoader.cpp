#include "GpxLoader.h"

#include "Console.h"
#include "Trailpress.h"

#include <tinyxml.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <locale.h>
#include <sys/stat.h>

namespace {

// A number the way atof reads it, with "." as the decimal mark whatever the
// process locale (text that is no number gives 0).
double ReadNumber(const char *text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text, nullptr, cLocale);
}

// One coordinate in 1/100000 degree, truncated toward zero; no when the
// attribute is missing or the value does not fit a point.
bool ReadCoordinate(const TiXmlElement *element, const char *attribute, int32_t &value)
{
    const char *text = element->Attribute(attribute);
    if (!text)
        return false;
    const double scaled = ReadNumber(text) * 100000.0;
    if (!(scaled > double(INT32_MIN) - 1.0 && scaled < double(INT32_MAX) + 1.0))
        return false;
    value = static_cast<int32_t>(scaled);
    return true;
}

// The route-point extension element of a point when it holds route points.
const TiXmlElement *RoutePointExtension(const TiXmlElement *point)
{
    const TiXmlElement *extensions = point->FirstChildElement("extensions");
    if (!extensions)
        return nullptr;
    const TiXmlElement *extension = extensions->FirstChildElement("gpxx:RoutePointExtension");
    if (!extension || !extension->FirstChildElement("gpxx:rpt"))
        return nullptr;
    return extension;
}

// Loads the document; only a regular file is read (a folder or a device would
// make the parser size its buffer from nonsense), anything else fails to open.
bool LoadDocument(const std::string &path, TiXmlDocument &document)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    struct stat status;
    if (!file || ::fstat(::fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        if (file)
            std::fclose(file);
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    const bool loaded = document.LoadFile(file);
    std::fclose(file);
    return loaded;
}

} // namespace

int CollectPoints(const TiXmlElement *parent, const char *name, CList<TPoint> &list)
{
    bool extensionMode = false;
    int count = 0;
    for (const TiXmlElement *element = parent->FirstChildElement(name); element;
         element = element->NextSiblingElement(name)) {
        if (const TiXmlElement *extension = RoutePointExtension(element)) {
            if (!extensionMode)
                SayProgress("Using <gpxx:rpt> extensions... ");
            count += CollectPoints(extension, "gpxx:rpt", list);
            extensionMode = true;
            continue;
        }
        // Plain points count also after an extended one, so a route's
        // destination is not lost. A point without a position is skipped.
        TPoint point;
        if (ReadCoordinate(element, "lon", point.lon) && ReadCoordinate(element, "lat", point.lat)) {
            list.Append(point);
            ++count;
        }
    }
    // The nested collections of route-point extensions report through their route.
    if (std::strcmp(name, "gpxx:rpt") != 0 || extensionMode)
        SayProgress("%d waypoints found\n", count);
    return count;
}

bool LoadGpx(const std::string &path, CTrailpress &converter, ParsedDocument parsed)
{
    auto owned = std::make_unique<TiXmlDocument>();
    TiXmlDocument &document = *owned;
    struct Release {
        std::unique_ptr<TiXmlDocument> &owned;
        ParsedDocument parsed;
        ~Release()
        {
            if (parsed == ParsedDocument::LeaveUntilExit)
                (void)owned.release();
        }
    } release{owned, parsed};
    if (!LoadDocument(path, document)) {
        Say("*** Error: could not interpret GPX file, '%s' on line %d, column %d\n", document.ErrorDesc(),
            document.ErrorRow(), document.ErrorCol());
        return false;
    }
    const TiXmlElement *gpx = document.FirstChildElement("gpx");
    if (!gpx) {
        Say("*** Error: GPX file did not have 'GPX' root element\n");
        return false;
    }
    CList<CList<TPoint>> &lists = converter.Lists;
    if (gpx->FirstChildElement("trk")) {
        SayProgress("Using <trk> points... ");
        for (const TiXmlElement *track = gpx->FirstChildElement("trk"); track;
             track = track->NextSiblingElement("trk")) {
            CList<TPoint> points;
            for (const TiXmlElement *segment = track->FirstChildElement("trkseg"); segment;
                 segment = segment->NextSiblingElement("trkseg"))
                CollectPoints(segment, "trkpt", points);
            lists.Append(std::move(points));
        }
    } else if (gpx->FirstChildElement("rte")) {
        SayProgress("Using <rte> points... ");
        for (const TiXmlElement *route = gpx->FirstChildElement("rte"); route;
             route = route->NextSiblingElement("rte")) {
            CList<TPoint> points;
            CollectPoints(route, "rtept", points);
            lists.Append(std::move(points));
        }
    } else if (gpx->FirstChildElement("wpt")) {
        SayProgress("Using <wpt> points... ");
        CList<TPoint> points;
        CollectPoints(gpx, "wpt", points);
        lists.Append(std::move(points));
    }
    return lists.Count() > 0;
}
