/*
 * Looks up a format's ending in the code table and runs the reader or writer found there, falling
 * back to the base class where the row or its function is missing. The remaining calls go on to
 * free functions or to the helper objects kept here. The table's readers, the tours and the link
 * reader work on one frame, so what a reader leaves in it is there for a later call.
 */
#include "FormatsServices.h"

#include "FurtherFormats.h"
#include "GoogleEarth.h"
#include "GpiReader.h"
#include "TrackText.h"
#include "WebMapLink.h"

#include "FormVexaState.h"
#include "Services.h"

// frame_ must stay declared before tours_, which is built from it: members are initialised in the
// order of the class, not of this list.
FormatsServices::FormatsServices(FormVexaState &state, Services &services)
    : state_(state), frame_{state, services, {}}, kml_(state, services), tours_(frame_),
      converter_(state, services)
{
}

FormatsServices::~FormatsServices() = default;

int FormatsServices::Read(const FileFormat &format, const QString &file, TListView *L1, TListView *L2,
                          TFormMaps *form)
{
    const FurtherFormatCode *code = FurtherFormatCodeOf(QLatin1StringView(format.ending));
    if (!code || !code->read)
        return ServicesFormats::Read(format, file, L1, L2, form);
    // Lives until the return, so it spans the whole call of the reader.
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 ? code->read(*this, file, *L1, *L2, form) : 0;
}

bool FormatsServices::Write(const FileFormat &format, const QString &file, const FurtherWrite &how)
{
    const FurtherFormatCode *code = FurtherFormatCodeOf(QLatin1StringView(format.ending));
    if (!code || !code->write)
        return ServicesFormats::Write(format, file, how);
    // A caller without a document in hand writes the active one.
    FurtherWrite handed = how;
    if (!handed.document)
        handed.document = state_.CurrentFormMaps;
    return code->write(*this, file, handed);
}

QString FormatsServices::ConvertTracks(bool GoogleTracks)
{
    // The leading :: picks the free function; without it the name would find this member.
    return ::ConvertTracks(state_.GPXTracks, GoogleTracks);
}

QByteArray FormatsServices::ImportGPI_Bitmap(const QString &file)
{
    return ::ImportGPI_Bitmap(file);
}

bool FormatsServices::IntercomKMLFileMaken(const QString &fileName)
{
    return kml_.IntercomKMLFileMaken(state_.CurrentFormMaps, fileName);
}

void FormatsServices::RunGoogleEarth(const QString &file)
{
    ::RunGoogleEarth(file, state_.PlekGoogle.Caption);
}

void FormatsServices::GetWayPointsFromLink(TListView *L1, TListView *L2, TFormMaps *form)
{
    if (L1 && L2)
        ::GetWayPointsFromLink(frame_, *L1, *L2, form);
}

bool FormatsServices::BMWDirExists()
{
    return tours_.BMWDirExists();
}

bool FormatsServices::TRAILPRESS(int count, bool fromWeb, bool expanding)
{
    return converter_.TRAILPRESS(count, fromWeb, expanding);
}
