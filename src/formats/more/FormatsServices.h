#pragma once
// The further route formats as the main window and the other subsystems
// reach them (Services::Formats). The main window registers it:
//     services.Formats.replace(std::make_unique<FormatsServices>(state, services));
// Every format is read and written by its row of the format table through
// Read and Write, which run the format's code (FurtherFormats.cpp); a
// format without a reader or writer there keeps the answer of the seam. The
// readers and writers share one frame (FormatFrame.h).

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

    // The format's reader, the reading inside a FileReading; and its writer.
    int Read(const FileFormat &format, const QString &file, TListView *L1, TListView *L2,
             TFormMaps *form) override;
    bool Write(const FileFormat &format, const QString &file, const FurtherWrite &how = {}) override;

    // The current document's track text (GPXTracks) as GPX track points or
    // KML coordinates (TrackText.h).
    QString ConvertTracks(bool GoogleTracks) override;

    // The intercom navigator's KML (KmlWriter.h), and a file handed to
    // Google Earth (GoogleEarth.h).
    bool IntercomKMLFileMaken(const QString &fileName) override;
    void RunGoogleEarth(const QString &file) override;

    // The web-map link a KML file may hold instead of placemarks
    // (WebMapLink.h).
    void GetWayPointsFromLink(TListView *L1, TListView *L2, TFormMaps *form) override;

    // The image of a Garmin POI file (GpiReader.h).
    QByteArray ImportGPI_Bitmap(const QString &file) override;

    // The frame the readers and writers share; tests set its hook.
    FormatFrame &frame() { return frame_; }
    KmlWriter &kml() { return kml_; }

    // Motorcycle navigator tours (TourFiles.h); tests set its clock.
    bool BMWDirExists() override;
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
