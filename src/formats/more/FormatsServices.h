#pragma once
// The further route formats as the main window and the other subsystems
// reach them (Services::Formats). The main window registers it:
//     services.Formats.replace(std::make_unique<FormatsServices>(state, services));
// Readers and writers that are not built yet keep the answers of the seam.
// The readers and writers share one frame (FormatFrame.h).

#include "FormatFrame.h"

#include "ConverterLaunch.h"
#include "KmlWriter.h"
#include "TourFiles.h"
#include "ServicesFormats.h"

struct FormVexaState;
class Services;

class FormatsServices : public ServicesFormats
{
public:
    FormatsServices(FormVexaState &state, Services &services);
    ~FormatsServices() override;

    // The current document's track text (GPXTracks) as GPX track points or
    // KML coordinates (TrackText.h).
    QString ConvertTracks(bool GoogleTracks) override;

    // The active document as KML or KMZ (KmlWriter.h), and a file handed to
    // Google Earth (GoogleEarth.h).
    bool KMLFileMaken(bool startGoogleEarth, const QString &fileName) override;
    bool KMZFileMaken(bool startGoogleEarth, const QString &file) override;
    bool IntercomKMLFileMaken(const QString &fileName) override;
    void RunGoogleEarth(const QString &file) override;

    // KML and KMZ files (KmlReader.h) and the web-map link a KML file may
    // hold instead of placemarks (WebMapLink.h).
    int ImportKML(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    int ImportKMZ(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    void GetWayPointsFromLink(TListView *L1, TListView *L2, TFormMaps *form) override;

    // OziExplorer files (OziExplorerFiles.h).
    bool ImportOZI(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    bool ImportOZI_CE(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    bool ImportOZI_PLT(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    bool SaveOZI(const QString &file) override;
    bool SaveOZI_CE(const QString &file) override;
    // PCX5 files (PcxFiles.h); an OziExplorer waypoint file or a
    // "#tms-marker" list with the same endings is read by its own reader.
    bool ImportPCX(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    // Navigon route texts and freshroutes (NavigonFiles.h).
    bool ImportNavigonRTE(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    bool ImportNavigonFreshroute(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    bool SaveNavigonRTE(const QString &file) override;
    bool SaveNavigonFreshroute(const QString &file) override;
    // Marco Polo, Medion and CoPilot files (ProgramRouteFiles.h).
    bool ImportBCR(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    bool ImportXML(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    bool ImportTRP(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    bool SaveXML(const QString &file) override;
    bool SaveTRP(const QString &file, bool newFile) override;

    // The frame the readers and writers share; tests set its hook.
    FormatFrame &frame() { return frame_; }

    // Garmin POI files (GpiWriter.h, GpiReader.h).
    bool SaveGPI(const QString &file, bool OriginalGPI, TListView *pointList) override;
    bool ImportGPI(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    QByteArray ImportGPI_Bitmap(const QString &file) override;
    // Garmin CSV POI files (GarminCsv.h); Save as (newFile) writes the icon
    // again.
    bool SaveCSV(const QString &file, bool newFile, TListView *pointList) override;
    bool ImportCSV(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    // Garmin's planner databases (GarminDatabase.h).
    bool ImportGarmin(const QString &file, bool mainWaypointsOnly, const QString &kind,
                      const QString &selectedName, TListView *L1, TListView *L2, TFormMaps *form) override;

    // Motorcycle navigator tours (TourFiles.h); tests set its clock.
    bool BMWDirExists() override;
    bool SaveBMW(const QString &file, bool madeBySystem) override;
    bool ImportBMW(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    TourFiles &tours() { return tours_; }
    // The reduction through the converter program (ConverterLaunch.h);
    // tests name the program to start.
    bool TRAILPRESS(int count, bool fromWeb, bool expanding) override;
    ConverterLaunch &converter() { return converter_; }

private:
    FormVexaState &state_;
    FormatFrame frame_;
    KmlWriter kml_;
    TourFiles tours_;
    ConverterLaunch converter_;
};
