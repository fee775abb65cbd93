#include "GpxLoader.h"

#include "Console.h"
#include "Trailpress.h"

#include <tinyxml.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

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

// Reads the whole file as the program reads any file it did not write: only
// an ordinary file (a folder or a device has no size to read) of at most
// kMaxGpxFileBytes, opened without waiting (a FIFO), and only when it gives
// exactly the bytes its size says (a system file such as /proc/self/pagemap
// claims none and reads without end). A lack of memory refuses the file.
bool ReadRegularFile(const std::string &path, std::string &content)
{
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kMaxGpxFileBytes;
    if (ok) {
        try {
            // One byte more than its size tells a file that goes on.
            content.resize(size_t(status.st_size) + 1);
        } catch (const std::bad_alloc &) {
            ok = false;
        }
    }
    size_t done = 0;
    while (ok && done < content.size()) {
        const ssize_t got = ::read(fd, &content[done], content.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        done += size_t(got);
    }
    ::close(fd);
    ok = ok && done == size_t(status.st_size);
    content.resize(ok ? done : 0);
    return ok;
}

// Line ends as the XML library's file reader gives them to its parser: CR LF
// and a lone CR become LF; the text ends at its first NUL.
void NormaliseLineEnds(std::string &text)
{
    const size_t end = text.find('\0');
    if (end != std::string::npos)
        text.resize(end);
    size_t q = 0;
    for (size_t p = 0; p < text.size(); ++p) {
        if (text[p] == '\r') {
            text[q++] = '\n';
            if (p + 1 < text.size() && text[p + 1] == '\n')
                ++p;
        } else {
            text[q++] = text[p];
        }
    }
    text.resize(q);
}

// Row and column (both from 1) of a byte offset, counted as the XML library
// counts them: a UTF-8 character is one column, a tab advances to the next
// multiple of four.
void RowAndColumn(const std::string &text, size_t offset, int &row, int &column)
{
    row = 1;
    int col = 0;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++row;
            col = 0;
        } else if (c == '\t') {
            col = (col / 4 + 1) * 4;
        } else if ((c & 0xC0) != 0x80) {
            ++col;
        }
    }
    column = col + 1;
}

// Where the markup asks more of the XML library than a GPX file ever does:
// the offset of the element and what it asks, or npos.
struct MarkupExcess
{
    size_t offset = std::string::npos;
    const char *what = nullptr;
};

// The first element that opens deeper than kMaxGpxNesting, or whose tag
// holds more than kMaxGpxAttributes attributes. The XML library parses
// nested elements recursively, so a file of tens of thousands of unclosed
// elements would exhaust the stack, and it checks each new attribute of a tag
// against all earlier ones, so a tag of a million attributes would never be
// done. The scan follows the library's reading of markup closely enough never
// to count fewer levels or attributes than it would find: comments, CDATA
// sections, declarations and quoted attribute values are skipped as the
// library skips them; anything else that opens with "<" counts as an element
// unless its tag ends in "/>", and every "=" in a tag as an attribute.
MarkupExcess ExcessiveMarkup(const std::string &text)
{
    const size_t n = text.size();
    auto skipPast = [&](size_t from, const char *end) {
        const size_t at = text.find(end, from);
        return at == std::string::npos ? n : at + std::strlen(end);
    };
    int depth = 0;
    size_t i = 0;
    while (i < n) {
        i = text.find('<', i);
        if (i == std::string::npos)
            break;
        if (text.compare(i, 4, "<!--") == 0) {
            i = skipPast(i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(i + 9, "]]>");
        } else if (i + 1 < n && (text[i + 1] == '?' || text[i + 1] == '!')) {
            i = skipPast(i + 2, ">");
        } else if (i + 1 < n && text[i + 1] == '/') {
            if (depth > 0)
                --depth;
            i = skipPast(i + 2, ">");
        } else {
            if (++depth > kMaxGpxNesting)
                return {i, "Elements nested too deeply"};
            size_t j = i + 1;
            int attributes = 0;
            while (j < n && text[j] != '>') {
                if (text[j] == '=') {
                    if (++attributes > kMaxGpxAttributes)
                        return {i, "Too many attributes"};
                    ++j;
                    while (j < n && std::isspace(static_cast<unsigned char>(text[j])))
                        ++j;
                    if (j < n && (text[j] == '"' || text[j] == '\'')) {
                        const size_t close = text.find(text[j], j + 1);
                        j = close == std::string::npos ? n : close + 1;
                    }
                    continue;
                }
                ++j;
            }
            if (j < n && text[j - 1] == '/')
                --depth;
            i = j;
        }
    }
    return {};
}

// NUL bytes behind the text the library parses (the longest UTF-8 sequence).
constexpr size_t kParsePadding = 4;

void SayNotInterpreted(const char *description, int row, int column)
{
    Say("*** Error: could not interpret GPX file, '%s' on line %d, column %d\n", description, row, column);
}

// Parses the file's text as the XML library's file reader would, after the
// nesting check; no (with the message said) when it cannot be interpreted.
bool ParseDocument(std::string text, TiXmlDocument &document)
{
    NormaliseLineEnds(text);
    const MarkupExcess excess = ExcessiveMarkup(text);
    if (excess.offset != std::string::npos) {
        int row = 0, column = 0;
        RowAndColumn(text, excess.offset, row, column);
        SayNotInterpreted(excess.what, row, column);
        return false;
    }
    if (text.empty()) {
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    } else {
        // The library steps over a UTF-8 sequence by the length its lead byte
        // announces, also when the text ends inside it: with room for the
        // longest sequence behind the end it always lands on a terminator.
        const size_t size = text.size();
        text.append(kParsePadding, '\0');
        document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
        text.resize(size);
    }
    if (document.Error()) {
        SayNotInterpreted(document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());
        return false;
    }
    return true;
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
    std::string text;
    if (!ReadRegularFile(path, text)) {
        SayNotInterpreted("Failed to open file", 0, 0);
        return false;
    }
    return LoadGpxText(std::move(text), converter, parsed);
}

bool LoadGpxText(std::string text, CTrailpress &converter, ParsedDocument parsed)
{
    auto owned = std::make_unique<TiXmlDocument>();
    TiXmlDocument &document = *owned;
    struct Release
    {
        std::unique_ptr<TiXmlDocument> &owned;
        ParsedDocument parsed;
        ~Release()
        {
            if (parsed == ParsedDocument::LeaveUntilExit)
                (void)owned.release();
        }
    } release{owned, parsed};
    if (!ParseDocument(std::move(text), document))
        return false;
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
