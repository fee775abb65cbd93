#include "MapPageServices.h"

#include "MapEnvironment.h"

#include "FormVexaState.h"

bool MapPageServices::AllowedToReadMapContent()
{
    return ::AllowedToReadMapContent(state_);
}

TFormMaps *MapPageServices::GetCurrentFormMaps()
{
    return state_.CurrentFormMaps;
}

void MapPageServices::EnableMapEnvironment(bool on, bool allowOwnFile)
{
    ::EnableMapEnvironment(state_, services_, on, allowOwnFile);
}

void MapPageServices::SaveMapLocation()
{
    ::SaveMapLocation(state_);
}

bool MapPageServices::SkipCalculation(TFormMaps *window)
{
    return ::SkipCalculation(state_, window);
}

QString MapPageServices::Google_In_OSM(const QString &mapLine)
{
    return ::Google_In_OSM(mapLine);
}

void MapPageServices::ZoomAfrondenVanuitProgramma(int newSliderLeft, StateControl *LabelZFactor,
                                                  StateControl *ImageSlider, StateControl *LabelZoom,
                                                  StateControl *LabelPercentage)
{
    ::ZoomAfrondenVanuitProgramma(state_, newSliderLeft, *LabelZFactor, *ImageSlider, *LabelZoom,
                                  *LabelPercentage);
}

void MapPageServices::ZoomAfrondenVanuitJavaScript(int offset, StateControl *LabelZFactor,
                                                   StateControl *ImageSlider, StateControl *LabelZoom,
                                                   StateControl *LabelPercentage)
{
    ::ZoomAfrondenVanuitJavaScript(offset, *LabelZFactor, *ImageSlider, *LabelZoom, *LabelPercentage);
}
