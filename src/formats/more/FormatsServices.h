#pragma once
// The further route formats as the main window and the other subsystems
// reach them (Services::Formats). The main window registers it:
//     services.Formats.replace(std::make_unique<FormatsServices>(state, services));
// Readers and writers that are not built yet keep the answers of the seam.

#include "KmlWriter.h"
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
    void RunGoogleEarth(const QString &file) override;

private:
    FormVexaState &state_;
    Services &services_;
    KmlWriter kml_;
};
