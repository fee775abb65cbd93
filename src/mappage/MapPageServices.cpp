#include "MapPageServices.h"

#include "PageEventPump.h"

#include "MapEnvironment.h"
#include "MapPageFiles.h"
#include "OptionsLine.h"
#include "PageChannel.h"
#include "PageData.h"

#include "FormVexaState.h"

bool MapPageServices::AllowedToReadMapContent()
{
    return ::AllowedToReadMapContent(state_);
}

TFormMaps *MapPageServices::GetCurrentFormMaps()
{
    return ::GetCurrentFormMaps(state_);
}

QString MapPageServices::Vexa_file_local(const QString &pageBaseName)
{
    return ::Vexa_file_local(state_, pageBaseName);
}

void MapPageServices::OpenMap(TFormMaps *window, int calculationState)
{
    if (window)
        ::OpenMap(state_, services_, *window, calculationState);
}

void MapPageServices::RepaintMap(TFormMaps *window, int mode, int calculationState)
{
    if (window)
        ::RepaintMap(state_, services_, *window, mode, calculationState);
}

bool MapPageServices::RouteEnDataWeergevenOpDeKaart(TFormMaps &window)
{
    return ::RouteEnDataWeergevenOpDeKaart(state_, window);
}

void MapPageServices::EnableMapEnvironment(bool on, bool allowOwnFile)
{
    ::EnableMapEnvironment(state_, services_, on, allowOwnFile);
}

void MapPageServices::SaveMapLocation()
{
    ::SaveMapLocation(state_);
}

QString MapPageServices::CurrentPageField(const QString &fieldName)
{
    const TFormMaps *form = state_.CurrentFormMaps;
    ChromiumBrowser *page = form ? form->MapPage() : nullptr;
    return page ? myGetFieldValue(page, fieldName) : QString();
}

QString MapPageServices::MaakOptiesVoorVexaFile(TFormMaps *window)
{
    return window ? ::MaakOptiesVoorVexaFile(state_, *window) : QString();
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

void MapPageServices::TimerReceiveDataTimer() { ::TimerReceiveDataTimer(state_, services_); }
