#pragma once
// A document of three points ("Start", "Middle", "End") shown on a real tab
// page in its stub mode, with the real map-page and editing services: the
// fixture of tests that check what an edit leaves on the page. Its tests are
// registered with ENGINE (the engine set up before the application) and add
// the folders of StubMapPages.h and PageScript.h to their include path.
#include "DocumentRows.h"
#include "EditingServices.h"
#include "PageScript.h"
#include "StubMapPages.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Browser.h"
#include "LatLonZoom.h"
#include "MapPageFiles.h"
#include "MapPageServices.h"
#include "PageChannel.h"
#include "PageData.h"

#include "ProcessMessages.h"

#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

constexpr int kPageWaitMs = 30000;

class DocumentOnStubPage : public ::testing::Test
{
protected:
    StubMapPages pages;
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    BrowserWindowParent parent;
    ChromiumBrowser browser;

    void SetUp() override
    {
        pages.Prepare(state);
        if (HasFatalFailure())
            return;
        services.MapPage.replace(std::make_unique<MapPageServices>(state, services));
        services.Editing.replace(std::make_unique<EditingServices>(state, services));
        state.strMyRoute.clear(); // legs are drawn straight: no routing service is asked
        state.growPerTabArrays(1);
        state.SetDocumentBaseName(doc, PadDocCaption + "Tour");
        state.SetDocumentEnding(doc, ".itn");
        state.PageControl1.Visible = true;
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        for (const char *name : {"Start", "Middle", "End"}) {
            const int i = doc.ListView1.Count();
            ASSERT_TRUE(AddThisItem(
                state, -1, name,
                QString("%1|5210000|%2|%3|").arg(430000 + 10000 * i).arg(name).arg(i == 2 ? 2 : 0), false));
        }
        parent.resize(800, 600);
        parent.show();
        ASSERT_TRUE(setupChromiumBrowser(&browser, &parent, BrowserAlign::None, true, QString()));
        doc.Chromium1 = &browser;
        doc.CEFWindowParent1 = &parent;
        OpenMap(state, services, doc, -1);
        ASSERT_TRUE(HandOver(3));
    }
    void TearDown() override { doc.Chromium1 = nullptr; }

    QVariantMap PageState() { return RunScript(&browser, "window.vexaTest.state()").toMap(); }
    // Hands the page its document once it asks for it (as the page event
    // pump does on "mapLoaded") and waits until it shows the points.
    bool HandOver(int points)
    {
        return RouteEnDataWeergevenOpDeKaart(state, doc) &&
               WaitUntil([&] { return PageState().value("points").toList().size() == points; }, kPageWaitMs);
    }
    bool MoveMap(double lat, double lng, int zoom)
    {
        RunScript(&browser, QString("window.vexaTest.setView(%1, %2, %3)").arg(lat).arg(lng).arg(zoom));
        return WaitUntil(
            [&] {
                TMapView view;
                return ParseLatLonZoom(myGetFieldValue(&browser, "latlonzoom"), &view) &&
                       qAbs(view.lat.toDouble() - lat) < 1e-4 && view.zoom == QString::number(zoom);
            },
            kPageWaitMs);
    }
};
