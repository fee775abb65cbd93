#include "FormatsServices.h"

#include "GpiReader.h"
#include "GpiWriter.h"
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

bool FormatsServices::SaveGPI(const QString &file, bool OriginalGPI, TListView *pointList)
{
    return pointList && ::SaveGPI(state_, file, OriginalGPI, *pointList);
}

bool FormatsServices::ImportGPI(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
{
    return L1 && L2 && ::ImportGPI(state_, file, *L1, *L2, form);
}

QByteArray FormatsServices::ImportGPI_Bitmap(const QString &file)
{
    return ::ImportGPI_Bitmap(file);
}
