#include "FormatsServices.h"

#include "TrackText.h"

#include "FormVexaState.h"

FormatsServices::FormatsServices(FormVexaState &state, Services &services)
    : state_(state), services_(services)
{
}

FormatsServices::~FormatsServices() = default;

QString FormatsServices::ConvertTracks(bool GoogleTracks)
{
    return ::ConvertTracks(state_.GPXTracks, GoogleTracks);
}
