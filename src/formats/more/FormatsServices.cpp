#include "FormatsServices.h"

#include "GoogleEarth.h"
#include "TrackText.h"

#include "FormVexaState.h"

FormatsServices::FormatsServices(FormVexaState &state, Services &services)
    : state_(state), services_(services), kml_(state, services)
{
}

FormatsServices::~FormatsServices() = default;

QString FormatsServices::ConvertTracks(bool GoogleTracks)
{
    return ::ConvertTracks(state_.GPXTracks, GoogleTracks);
}

bool FormatsServices::KMLFileMaken(bool startGoogleEarth, const QString &fileName)
{
    return kml_.KMLFileMaken(startGoogleEarth, fileName);
}

bool FormatsServices::KMZFileMaken(bool startGoogleEarth, const QString &file)
{
    return kml_.KMZFileMaken(startGoogleEarth, file);
}

void FormatsServices::RunGoogleEarth(const QString &file)
{
    ::RunGoogleEarth(file, state_.PlekGoogle.Caption);
}
