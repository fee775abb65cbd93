// The backup of the open documents on the real road: the File menu's silent
// Save writes each copy with the real writers, the track comes from the real
// route-track lookup, and the restore opens the copies with the real readers.
#include "OpenInTabFixture.h"

#include "RouteTracks.h"
#include "document/OpenDocumentsBackup.h"

#include "Settings.h"

namespace {

// The map-page service's track lookup as the program has it; the rest records.
class TrackLookup : public ServicesMapPage
{
public:
    TrackLookup(FormVexaState &state, Services &services) : state_(state), services_(services) {}
    QString getMyTracks(const TListView &list, bool force) override
    {
        return ::getMyTracks(state_, services_, list, force);
    }

private:
    FormVexaState &state_;
    Services &services_;
};

QByteArray GpxRoute(const QStringList &names)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"me\">\n<rte><name>R</name>\n";
    for (int i = 0; i < names.size(); ++i)
        text += QString("<rtept lat=\"52.%1\" lon=\"4.%1\"><name>%2</name></rtept>\n")
                    .arg(10 + i)
                    .arg(names[i])
                    .toUtf8();
    return text + "</rte>\n</gpx>\n";
}

class BackupRoad : public OpenInTab
{
protected:
    void SetUp() override
    {
        OpenInTab::SetUp();
        services.MapPage.replace(std::make_unique<TrackLookup>(state, services));
    }
    QStringList Points(const TTabSheet &sheet) const { return sheet.Form->ListView2.Captions(); }
};

TEST_F(BackupRoad, EveryGpxCopyHoldsItsOwnDocumentsPoints)
{
    // A copy with a route and a track reopens as its route, unasked.
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");
    const QStringList first = {"A1", "A2", "A3", "A4", "A5"}, second = {"B1", "B2", "B3"};
    files->BestandOpenenInTab(File("first.gpx", GpxRoute(first)));
    files->BestandOpenenInTab(File("second.gpx", GpxRoute(second)));
    ASSERT_EQ(Numbers(), (QList<int>{1, 2}));
    ASSERT_EQ(Active(), 2) << "the second document is the one shown";
    // The shown document has a track of its own, as after a calculation.
    state.GPXTracks = state.PerTab[2].myGPXTracks = "(52.1, 4.1),(52.2, 4.2)";
    state.ElevationWaypoints = state.PerTab[2].myElevationWaypoints = "1,2,3";

    CollectDataFromCurrentSituation(state, services);
    EXPECT_EQ(state.CurrentFormMaps, Sheet(2).Form) << "the shown document stays the current one";
    EXPECT_EQ(state.GPXTracks, "(52.1, 4.1),(52.2, 4.2)");
    EXPECT_FALSE(ReadBytes(PadDocCaption + "XRESX_0.gpx").contains("<trk>")) << "no other document's track";
    EXPECT_TRUE(ReadBytes(PadDocCaption + "XRESX_1.gpx").contains("<trk>")) << "the shown document's own";

    while (!state.PageControl1.Pages.isEmpty())
        tabs.RemoveTab(state.PageControl1.Pages.first().Tag);
    tabs.AddTab(false);
    ReOpenOldFiles(state, services, true);

    ASSERT_EQ(state.PageControl1.Pages.size(), 2);
    EXPECT_EQ(Points(state.PageControl1.Pages[0]), first);
    EXPECT_EQ(Points(state.PageControl1.Pages[1]), second);
    EXPECT_EQ(ReadBytes(folder + "first.gpx"), GpxRoute(first)) << "the user's file is untouched";
}

} // namespace
