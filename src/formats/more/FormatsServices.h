#pragma once
// The further route formats as the main window and the other subsystems
// reach them (Services::Formats). The main window registers it:
//     services.Formats.replace(std::make_unique<FormatsServices>(state, services));
// Readers and writers that are not built yet keep the answers of the seam.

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

    // Garmin POI files (GpiWriter.h, GpiReader.h).
    bool SaveGPI(const QString &file, bool OriginalGPI, TListView *pointList) override;
    bool ImportGPI(const QString &file, TListView *L1, TListView *L2, TFormMaps *form) override;
    QByteArray ImportGPI_Bitmap(const QString &file) override;

private:
    FormVexaState &state_;
    Services &services_;
};
