#include "FormatsServices.h"

#include "GarminCsv.h"
#include "GarminDatabase.h"
#include "GoogleEarth.h"
#include "GpiReader.h"
#include "GpiWriter.h"
#include "KmlReader.h"
#include "NavigonFiles.h"
#include "OziExplorerFiles.h"
#include "PcxFiles.h"
#include "ProgramRouteFiles.h"
#include "TrackText.h"
#include "WebMapLink.h"

#include "FormVexaState.h"
#include "Services.h"

FormatsServices::FormatsServices(FormVexaState &state, Services &services)
    : state_(state), frame_{state, services, {}}, kml_(state, services), tours_(frame_),
      converter_(state, services)
{
}

FormatsServices::~FormatsServices() = default;

QString FormatsServices::ConvertTracks(bool GoogleTracks)
{
    return ::ConvertTracks(state_.GPXTracks, GoogleTracks);
}

bool FormatsServices::SaveGPI(const QString &file, bool OriginalGPI, TListView *pointList)
{
    return pointList && ::SaveGPI(frame_, file, OriginalGPI, *pointList);
}

bool FormatsServices::ImportGPI(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportGPI(frame_, file, *L1, *L2, form);
}

QByteArray FormatsServices::ImportGPI_Bitmap(const QString &file)
{
    return ::ImportGPI_Bitmap(file);
}

bool FormatsServices::KMLFileMaken(bool startGoogleEarth, const QString &fileName)
{
    return kml_.KMLFileMaken(startGoogleEarth, fileName);
}

bool FormatsServices::IntercomKMLFileMaken(const QString &fileName)
{
    return kml_.IntercomKMLFileMaken(fileName);
}

bool FormatsServices::KMZFileMaken(bool startGoogleEarth, const QString &file)
{
    return kml_.KMZFileMaken(startGoogleEarth, file);
}

void FormatsServices::RunGoogleEarth(const QString &file)
{
    ::RunGoogleEarth(file, state_.PlekGoogle.Caption);
}

int FormatsServices::ImportKML(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 ? ::ImportKML(frame_, file, *L1, *L2, form) : 0;
}

int FormatsServices::ImportKMZ(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 ? ::ImportKMZ(frame_, file, *L1, *L2, form) : 0;
}

void FormatsServices::GetWayPointsFromLink(TListView *L1, TListView *L2, TFormMaps *form)
{
    if (L1 && L2)
        ::GetWayPointsFromLink(frame_, *L1, *L2, form);
}

bool FormatsServices::ImportOZI(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportOZI(frame_, file, *L1, *L2, form);
}

bool FormatsServices::ImportOZI_CE(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportOZI_CE(frame_, file, *L1, *L2, form);
}

bool FormatsServices::ImportOZI_PLT(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportOZI_PLT(frame_, file, *L1, *L2, form);
}

bool FormatsServices::ImportPCX(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportPCX(frame_, file, *L1, *L2, form);
}

bool FormatsServices::ImportNavigonRTE(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportNavigonRTE(frame_, file, *L1, *L2, form);
}

bool FormatsServices::ImportNavigonFreshroute(const QString &file, TListView *L1, TListView *L2,
                                              TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportNavigonFreshroute(frame_, file, *L1, *L2, form);
}

bool FormatsServices::SaveNavigonRTE(const QString &file)
{
    return ::SaveNavigonRTE(frame_, file);
}

bool FormatsServices::SaveNavigonFreshroute(const QString &file)
{
    return ::SaveNavigonFreshroute(frame_, file);
}

bool FormatsServices::ImportBCR(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportBCR(frame_, file, *L1, *L2, form);
}

bool FormatsServices::ImportXML(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportXML(frame_, file, *L1, *L2, form);
}

bool FormatsServices::ImportTRP(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportTRP(frame_, file, *L1, *L2, form);
}

bool FormatsServices::SaveXML(const QString &file)
{
    return ::SaveXML(frame_, file);
}

bool FormatsServices::SaveTRP(const QString &file, bool newFile)
{
    return ::SaveTRP(frame_, file, newFile);
}

bool FormatsServices::SaveOZI(const QString &file)
{
    return ::SaveOZI(frame_, file);
}

bool FormatsServices::SaveOZI_CE(const QString &file)
{
    return ::SaveOZI_CE(frame_, file);
}

bool FormatsServices::SaveCSV(const QString &file, bool newFile, TListView *pointList)
{
    return pointList && ::SaveCSV(frame_, file, newFile, *pointList);
}

bool FormatsServices::ImportCSV(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportCSV(frame_, file, *L1, *L2, form);
}

bool FormatsServices::ImportGarmin(const QString &file, bool mainWaypointsOnly, const QString &kind,
                                   const QString &selectedName, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && ::ImportGarmin(frame_, file, mainWaypointsOnly, kind, selectedName, *L1, *L2, form);
}

bool FormatsServices::BMWDirExists()
{
    return tours_.BMWDirExists();
}

bool FormatsServices::SaveBMW(const QString &file, bool madeBySystem)
{
    return tours_.SaveBMW(file, madeBySystem);
}

bool FormatsServices::ImportBMW(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    FileReading reading(*frame_.services.RouteFiles, file);
    return L1 && L2 && tours_.ImportBMW(file, *L1, *L2, form);
}

bool FormatsServices::TRAILPRESS(int count, bool fromWeb, bool expanding)
{
    return converter_.TRAILPRESS(count, fromWeb, expanding);
}
