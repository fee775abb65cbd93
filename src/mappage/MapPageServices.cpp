/*
 * Forwards calls on the map page interface to free functions, adding the program state and, where
 * a function takes them, the services, so callers need to hold neither. Window pointers that a
 * free function wants as a reference are tested first, and a null one drops the request or gives
 * an empty or false result; others go on as they came. The picture methods go through
 * WithPageResources, which builds a fresh context for one call. Field reads and writes go straight
 * to the page of a window.
 */
#include "MapPageServices.h"

#include "PageEventPump.h"

#include "ElevationProfile.h"
#include "MapEnvironment.h"
#include "MapPageFiles.h"
#include "NewOptions.h"
#include "OptionsLine.h"
#include "PageChannel.h"
#include "PageData.h"
#include "PageResources.h"
#include "RouteTracks.h"

#include "FormVexaState.h"

#include "AppGlobals.h"

bool MapPageServices::AllowedToReadMapContent()
{
    // The leading :: is needed here and below: a plain name would find this member, which hides
    // the free function, and the call with state_ would not compile.
    return ::AllowedToReadMapContent(state_);
}

TFormMaps *MapPageServices::GetCurrentFormMaps()
{
    // More than a read: a match also updates CurrentFormMaps, the window CurrentPageField reads
    // from.
    return ::GetCurrentFormMaps(state_);
}

QString MapPageServices::Vexa_file_local(const QString &pageBaseName)
{
    // The FileError for a missing template is not caught here, so it reaches the caller.
    return ::Vexa_file_local(state_, pageBaseName);
}

void MapPageServices::OpenMap(TFormMaps *window, int calculationState)
{
    // The free function takes a reference, so the null test must come before the dereference.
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

void MapPageServices::LeavePage(TFormMaps *window)
{
    if (window)
        LeaveTabPage(*window);
}

void MapPageServices::WakePage(TFormMaps *window)
{
    if (window)
        WakeTabPage(*window);
}

void MapPageServices::RebuildPage(TFormMaps *window)
{
    if (window)
        RebuildTabPage(state_, services_, *window);
}

void MapPageServices::ApplyNewOptionsNow()
{
    ::ApplyNewOptionsNow(state_, services_);
}

// The marker pictures of the set the Preferences chose, into the data folder
// for the maps drawn from now on, as a start unpacks them.
namespace {

// The page resources of the data folder, in the colours the settings hold now.
template <typename Make>
void WithPageResources(Make make)
{
    // The context holds only the address of this local, so make must finish with the context
    // before it returns and must not keep it. Constructing the settings anew for each call is what
    // lets a change of colour take effect next time.
    const StoredPageResourceSettings settings;
    PageResourceContext context;
    context.PadDocCaption = PadDocCaption;
    // Only the value 1 counts as removable; 0 or 2, for example, gives false.
    context.RemovableDevice = RemovableDevice == 1;
    context.settings = &settings;
    make(context);
}

} // namespace

void MapPageServices::UnzipWaypointsImages(int iconSet)
{
    // The lambda runs before this call returns; iconSet is captured by value.
    WithPageResources([iconSet](const PageResourceContext &context) { ::UnzipWaypointsImages(context, iconSet); });
}

// The direction arrows again in the route colour and brightness the settings
// hold now, for the maps drawn from now on.
void MapPageServices::CreateArrows()
{
    WithPageResources([](const PageResourceContext &context) { ::CreateArrows(context); });
}

// The other routes' icon in the colour the settings hold now.
void MapPageServices::ConvertIconColor()
{
    WithPageResources([](const PageResourceContext &context) { ::ConvertIconColor(context); });
}

void MapPageServices::UnZipAll()
{
    WithPageResources([](const PageResourceContext &context) { ::UnZipAll(context); });
}

void MapPageServices::BerekenenMoetKlaarZijn()
{
    ::BerekenenMoetKlaarZijn(state_);
}

bool MapPageServices::MapPageLoaded(TFormMaps *window)
{
    // A null window gives false without its page being asked for.
    return window && IsPageVerified(window->MapPage());
}

QString MapPageServices::GetLatLonZoom(TFormMaps *window)
{
    // An empty text can mean that there is no window as well as that the field is empty; the
    // caller cannot tell the two apart.
    return window ? myGetFieldValue(window->MapPage(), QStringLiteral("latlonzoom")) : QString();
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
    // Takes the window last kept in the state and does not look up the active tab. After
    // GetCurrentFormMaps has returned nil this may therefore still be the earlier window.
    const TFormMaps *form = state_.CurrentFormMaps;
    ChromiumBrowser *page = form ? form->MapPage() : nullptr;
    return page ? myGetFieldValue(page, fieldName) : QString();
}

bool MapPageServices::SetPageField(TFormMaps *window, const QString &fieldName, const QString &text)
{
    ChromiumBrowser *page = window ? window->MapPage() : nullptr;
    // False covers a missing window, a missing page and a write that mySetFieldValue reports as
    // failed; the && keeps a null page from reaching that function.
    return page && mySetFieldValue(page, fieldName, text);
}

bool MapPageServices::SetPageForm(TFormMaps *window, const QString &formName, const QString &text)
{
    ChromiumBrowser *page = window ? window->MapPage() : nullptr;
    return page && mySetFormValue(page, formName, text);
}

QString MapPageServices::MaakOptiesVoorVexaFile(TFormMaps *window)
{
    return window ? ::MaakOptiesVoorVexaFile(state_, *window) : QString();
}

bool MapPageServices::SkipCalculation(TFormMaps *window)
{
    // The pointer goes on untested, null included, since the free function takes a pointer itself.
    return ::SkipCalculation(state_, window);
}

QString MapPageServices::Google_In_OSM(const QString &mapLine)
{
    return ::Google_In_OSM(mapLine);
}

void MapPageServices::MyMapPreview(const QStringList &mapList, const QString &mapName, bool shownBefore,
                                   FieldPage *osmPage, FieldPage *googlePage)
{
    ::MyMapPreview(state_, mapList, mapName, shownBefore, osmPage, googlePage);
}

QString MapPageServices::getMyTracks(const TListView &list, bool force)
{
    return ::getMyTracks(state_, services_, list, force);
}

bool MapPageServices::GetTracksIfAvailable(TFormMaps *window, const QString &trackText, bool newMap,
                                           bool newColour)
{
    return ::GetTracksIfAvailable(state_, window, trackText, newMap, newColour);
}

void MapPageServices::RemoveOtherTracks(TFormMaps *window)
{
    ::RemoveOtherTracks(state_, window);
}

void MapPageServices::repaintPermanentRoutes()
{
    ::repaintPermanentRoutes(state_);
}

void MapPageServices::PaintMyTracksElevation(TFormMaps *window, const QString &elevationData)
{
    // Without a window the elevation data is dropped silently.
    if (window)
        ::PaintMyTracksElevation(state_, services_, *window, elevationData);
}

// The four controls are dereferenced without a test, so the caller must pass all of them non-null.
void MapPageServices::ZoomAfrondenVanuitProgramma(int newSliderLeft, StateControl *LabelZFactor,
                                                  StateControl *ImageSlider, StateControl *LabelZoom,
                                                  StateControl *LabelPercentage)
{
    ::ZoomAfrondenVanuitProgramma(state_, newSliderLeft, *LabelZFactor, *ImageSlider, *LabelZoom,
                                  *LabelPercentage);
}

// Takes an offset where the method above takes a slider position, and hands on neither the state
// nor the services. The controls must be non-null here too.
void MapPageServices::ZoomAfrondenVanuitJavaScript(int offset, StateControl *LabelZFactor,
                                                   StateControl *ImageSlider, StateControl *LabelZoom,
                                                   StateControl *LabelPercentage)
{
    ::ZoomAfrondenVanuitJavaScript(offset, *LabelZFactor, *ImageSlider, *LabelZoom, *LabelPercentage);
}

void MapPageServices::TimerReceiveDataTimer() { ::TimerReceiveDataTimer(state_, services_); }

bool MapPageServices::PageReported(TFormMaps *window, const QString &field)
{
    // The window goes on as it came, null included, and the answer is the free function's own.
    return ::PageReported(state_, services_, window, field);
}
