#include "PageEventPump.h"

#include "Browser.h"
#include "MapEnvironment.h"
#include "PageChannel.h"
#include "PageData.h"

#include "FormVexaState.h"
#include "Services.h"

#include <QDebug>

#include <exception>

namespace {

const QString kPump = QStringLiteral("TimerReceiveData");

// The fields of one tick, read in this order; the document guard is checked
// again before every read, since handling an event pumps messages.
void ReadPageEvents(FormVexaState &FormVexa)
{
    auto page = [&]() -> ChromiumBrowser * {
        return AllowedToReadMapContent(FormVexa) ? FormVexa.CurrentFormMaps->MapPage() : nullptr;
    };

    // The page has (re)loaded: it gets points, options, texts and favourites
    // again (the hand-over clears the field).
    ChromiumBrowser *browser = page();
    if (!browser)
        return;
    if (!myGetFieldValue(browser, QStringLiteral("mapLoaded")).isEmpty())
        RouteEnDataWeergevenOpDeKaart(FormVexa, *FormVexa.CurrentFormMaps);

    // A page that could not load its map reports "none": the tick ends there.
    if (!(browser = page()))
        return;
    if (myGetFieldValue(browser, QStringLiteral("myButtonsField2")).compare(QLatin1String("none"),
                                                                            Qt::CaseInsensitive) == 0)
        return;

    // A link the user clicked on the map: the web browser opens it (the page
    // itself never leaves for it).
    if (!(browser = page()))
        return;
    const QString link = myGetFieldValue(browser, QStringLiteral("openlink"));
    if (!link.isEmpty()) {
        mySetFieldValue(browser, QStringLiteral("openlink"), QString());
        OpenLinkFromPage(link);
    }
}

} // namespace

void TimerReceiveDataTimer(FormVexaState &FormVexa, Services &services)
{
    ServicesMainWindow &window = *services.MainWindow;
    if (FormBusyActive == 1 || FormVexa.BusyImporting == 1 || window.TimerTag(kPump) == 1)
        return;
    window.SetTimerTag(kPump, 1);
    struct ResetTag {
        ServicesMainWindow &window;
        ~ResetTag() { window.SetTimerTag(kPump, 0); }
    } reset{window};

    try {
        if (!window.WindowEnabled() || !FormVexa.PageControl1.Visible || !AllowedToReadMapContent(FormVexa))
            return;
        if (!IsPageVerified(FormVexa.CurrentFormMaps->MapPage()))
            return;
        ReadPageEvents(FormVexa);
    } catch (const std::exception &error) {
        // A tick that fails ends quietly; the next one starts afresh.
        qWarning("Page event pump: %s", error.what());
    }
}
