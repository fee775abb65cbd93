// The GPX writers given outside text: a favourites list file, the track text
// and coordinate text a page hands over, point lines as a crafted itinerary
// gives them (each line of the input with a "|"), and a stored GPX text a
// part is written back into. Whatever the input, a new file the writers make
// must be well-formed XML, and so must waypoints written back into a
// well-formed text; a part written back into a broken text must not crash.
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "FormatsServices.h"
#include "GpxWriter.h"
#include "Services.h"
#include "TFormMaps.h"
#include "TrackText.h"

#include "AppGlobals.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// The page's geometry: the input itself.
class InputTracks : public ServicesMapPage
{
public:
    InputTracks(FormVexaState &state, const QString &text) : state_(state), text_(text) {}
    QString getMyTracks(const TListView &, bool) override
    {
        state_.MySeparatedTracks = text_;
        state_.ElevationWaypoints = QStringLiteral("0");
        return text_;
    }

private:
    FormVexaState &state_;
    QString text_;
};

void RequireWellFormed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    QXmlStreamReader xml(file.readAll());
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FormVexaState state;
    Services services;
    services.MapPage.replace(std::make_unique<InputTracks>(state, text));
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    GpxWriter writer(state, services);
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    state.growPerTabArrays(1);
    state.CheckNumber = 1;
    doc.lblGPXFormat.Tag = 1;
    doc.Auteur.Caption = text.left(64);
    QStringList lines = {QStringLiteral("430000|5210000|a b|0|"), QStringLiteral("435000|5215000|c|2|"),
                         QStringLiteral("440000|5220000|d|0|")};
    for (const QString &line : text.split(u'\n'))
        if (line.contains(u'|') && lines.size() < 16)
            lines.insert(1, line);
    for (const QString &line : std::as_const(lines)) {
        doc.ListView1.Add().Caption = line;
        doc.ListViewNotes.Add().Caption = text.left(32);
    }

    const QString favourites = FuzzFile("favourites.gpx", data, size);
    if (writer.SaveFAVsInGPX(favourites))
        RequireWellFormed(favourites);

    const QString track = FuzzFolder() + "/track.gpx";
    if (writer.SaveGPX_TrackOnly(track, text))
        RequireWellFormed(track);

    ConvertTracks(text, true);
    const QString route = FuzzFolder() + "/route.gpx";
    if (writer.SaveGPX_New(doc, GpxWriteOptionsOf(state), route, false, false))
        RequireWellFormed(route);
    if (writer.SaveGPX(doc, GpxWriteOptionsOf(state), route, false, false))
        RequireWellFormed(route);
    if (writer.SaveGPX_TomTom(doc, GpxWriteOptionsOf(state), route, false, false))
        RequireWellFormed(route);
    writer.ReduceTracksForTomTom();

    // The document's waypoints written back into a well-formed text.
    doc.MemoGpxContent.Text = QStringLiteral("<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n"
                                             "<wpt lat=\"1\" lon=\"1\"/>\r\n</gpx>");
    doc.MemoGpxContent.Tag = 1;
    if (writer.SaveGPX_WPT(doc, GpxWriteOptionsOf(state), route))
        RequireWellFormed(route);

    // A part written back into the text as stored.
    doc.MemoGpxContent.Text = text;
    doc.MemoGpxContent.Tag = 2;
    doc.LabelGpxPartName.Caption = QStringLiteral("c");
    writer.SaveGPX(doc, GpxWriteOptionsOf(state), route, false, false);
    writer.SaveGPX_New(doc, GpxWriteOptionsOf(state), route, false, false);
    doc.MemoGpxContent.Tag = 1;
    writer.SaveGPX_WPT(doc, GpxWriteOptionsOf(state), route);
    return 0;
}
