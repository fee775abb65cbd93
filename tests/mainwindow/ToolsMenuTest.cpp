#include "ToolsMenu.h"

#include "EditingServices.h"
#include "FakeHousekeepingView.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Names by position; Cancel at the n-th question (0: never).
class ScriptedNames : public NameLookup
{
public:
    explicit ScriptedNames(QString name, int cancelAt = 0) : name_(std::move(name)), cancelAt_(cancelAt) {}
    bool Cancelled() override { return ++asked_ == cancelAt_; }
    QString GetName(const QString &lat, const QString &lon, const QString &) override
    {
        asked.append(lat + u',' + lon);
        return name_;
    }
    QStringList asked;

private:
    QString name_;
    int cancelAt_, asked_ = 0;
};

class ToolsMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services.Editing.replace(std::make_unique<EditingServices>(state, services));
        state.growPerTabArrays(2);
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.Pages.append(TTabSheet{2, &other});
        state.PageControl1.ActivePageIndex = 0;
    }
    void TearDown() override { ExtNameCaption.clear(); }

    void Open(const QString &ext)
    {
        state.PageControl1.Visible = true;
        state.CurrentFormMaps = &doc;
        state.PerTab[1].myExtNameCaption = ext;
        ExtNameCaption = ext;
    }
    void Load(const QStringList &lines)
    {
        for (const QString &line : lines) {
            doc.ListView1.Add().Caption = line;
            const QString name = line.section(u'|', 2, 2);
            doc.ListView2.Add().Caption = name;
            doc.ListViewNotes.Add();
            state.ListView1.Add().Caption = name;
        }
    }

    FormVexaState state;
    Services services;
    TFormMaps doc{1}, other{2};
};

struct MenuCase
{
    const char *what;
    QString ext; // empty: no document
    bool readOnly, offRoad;
    bool vxrVisible, vxrEnabled, placeOnRoads, findNames, optimize, iPhoneVisible, iPhoneEnabled;
};

class MenuStates : public ToolsMenuTest, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(MenuStates, FollowTheDocument)
{
    const MenuCase &c = GetParam();
    if (!c.ext.isEmpty())
        Open(c.ext);
    doc.lblReadOnly.Tag = c.readOnly ? 1 : 0;
    doc.SpeedButton18.Down = c.offRoad;
    const ToolsMenuState s = M_ExtraState(state, "&Preferences...");
    EXPECT_EQ(s.optionsVxrVisible, c.vxrVisible);
    EXPECT_EQ(s.optionsVxrEnabled, c.vxrEnabled);
    EXPECT_EQ(s.placeOnRoadsEnabled, c.placeOnRoads);
    EXPECT_EQ(s.findNamesEnabled, c.findNames);
    EXPECT_EQ(s.optimizeEnabled, c.optimize);
    EXPECT_EQ(s.iPhoneVisible, c.iPhoneVisible);
    EXPECT_EQ(s.iPhoneEnabled, c.iPhoneEnabled);
    EXPECT_TRUE(s.googleApiKeyEnabled);
    EXPECT_EQ(s.optionsVxrCaption, "&Preferences... (Current route)");
}

INSTANTIATE_TEST_SUITE_P(
    Tools, MenuStates,
    ::testing::Values(
        MenuCase{"NoDocument", "", false, false, false, false, false, false, false, true, false},
        MenuCase{"OwnRoute", ".vxr", false, false, true, true, true, true, true, true, true},
        MenuCase{"ReadOnlyOwnRoute", ".vxr", true, false, true, false, true, true, true, true, true},
        MenuCase{"OffRoad", ".itn", false, true, false, false, false, true, true, true, true},
        MenuCase{"PoiList", ".ov2", false, false, false, false, false, false, true, false, false}),
    [](const ::testing::TestParamInfo<MenuCase> &info) { return std::string(info.param.what); });

TEST_F(ToolsMenuTest, FindNamesMakesWaypointsWithCleanNames)
{
    Open(".itn");
    Load({"410000|5210000|Start|2|", "450000|5250000|Via|0|", "490000|5290000|End|3|"});
    ScriptedNames names("a|b\nc\td");
    EXPECT_TRUE(M_Extra_FindNamesClick(state, services, names));
    EXPECT_EQ(names.asked, QStringList({"5210000,410000", "5250000,450000", "5290000,490000"}));
    EXPECT_EQ(doc.ListView1.Captions(), QStringList({"410000|5210000|a_b c d|0|", "450000|5250000|a_b c d|0|",
                                                     "490000|5290000|a_b c d|0|"}));
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"a_b c d", "a_b c d", "a_b c d"}));
    EXPECT_EQ(state.DataGewijzigd, 1);
}

TEST_F(ToolsMenuTest, FindNamesCancelledLeavesTheDocumentAsBefore)
{
    Open(".itn");
    const QStringList lines = {"410000|5210000|Start|2|", "450000|5250000|Via|0|", "490000|5290000|End|3|"};
    Load(lines);
    ScriptedNames names("Found", 3);
    EXPECT_FALSE(M_Extra_FindNamesClick(state, services, names));
    EXPECT_EQ(names.asked.size(), 2);
    EXPECT_EQ(doc.ListView1.Captions(), lines);
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"Start", "Via", "End"}));
    EXPECT_EQ(state.ListView1.Captions(), QStringList({"Start", "Via", "End"}));
}

TEST_F(ToolsMenuTest, PlaceOnRoadsNeedsTwoPoints)
{
    Open(".itn");
    Load({"410000|5210000|Start|2|"});
    EXPECT_FALSE(M_Extra_PlaceOnRoadsClick(state, services));
    EXPECT_TRUE(services.MapPage->calls.isEmpty());

    Load({"490000|5290000|End|2|"});
    EXPECT_TRUE(M_Extra_PlaceOnRoadsClick(state, services));
    EXPECT_TRUE(services.MapPage->calls.contains("SetPageField(object, thisaction, placeonroads)"))
        << services.MapPage->calls.join('\n').toStdString();
    EXPECT_TRUE(services.MainWindow->calls.contains("EnableEnvironment(false, false)"));
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
}

TEST_F(ToolsMenuTest, HomeWithoutDocumentOnlyMarkAndSetting)
{
    bool checked = false;
    M_Extra_HomeWorkClick(state, services, true, checked);
    EXPECT_TRUE(checked);
    EXPECT_EQ(GetMyProfileString("Map", "Home", ""), "1");
    EXPECT_TRUE(services.MapPage->calls.isEmpty());
    EXPECT_EQ(other.lblHomeWork.Tag, 0);
}

TEST_F(ToolsMenuTest, WorkTellsTheMapAndMarksTheOtherTabs)
{
    Open(".itn");
    WriteMyProfileString("Map", "WorkPos", "52.1,4.2");
    bool checked = true;
    M_Extra_HomeWorkClick(state, services, false, checked);
    EXPECT_FALSE(checked);
    EXPECT_EQ(GetMyProfileString("Map", "Work", ""), "0");
    EXPECT_TRUE(services.MapPage->calls.contains("SetPageField(object, thisaction, showwork_false|52.1,4.2)"))
        << services.MapPage->calls.join('\n').toStdString();
    EXPECT_EQ(doc.lblHomeWork.Tag, 0);
    EXPECT_EQ(other.lblHomeWork.Tag, 1);
}

// An executable file, with its folders.
QString MakeProgram(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

TEST_F(ToolsMenuTest, GoogleEarthVanishedIsClearedAndSearchedAgain)
{
    QTemporaryDir programs;
    WriteMyProfileString("Google", "Location", programs.path() + "/gone/googleearth");
    const QString found = MakeProgram(programs.path() + "/google/earth/pro/google-earth-pro");
    WaarIsGE(state, false, programs.path());
    EXPECT_EQ(state.PlekGoogle.Caption, found);
    EXPECT_EQ(GetMyProfileString("Google", "Location", ""), found);

    // A stored program that still exists is taken as it is.
    const QString other = MakeProgram(programs.path() + "/elsewhere/googleearth");
    WriteMyProfileString("Google", "Location", other);
    WaarIsGE(state, false, programs.path());
    EXPECT_EQ(state.PlekGoogle.Caption, other);
}

TEST_F(ToolsMenuTest, GoogleEarthNotFoundWithoutForceStoresNothing)
{
    QTemporaryDir programs;
    WriteMyProfileString("Google", "Location", programs.path() + "/gone/googleearth");
    // Not executable: not a program.
    QFile plain(programs.path() + "/googleearth");
    plain.open(QIODevice::WriteOnly);
    plain.close();
    WaarIsGE(state, false, programs.path());
    EXPECT_TRUE(state.PlekGoogle.Caption.isEmpty());
    EXPECT_EQ(GetMyProfileString("Google", "Location", ""), "");
}

TEST_F(ToolsMenuTest, GoogleEarthForcedAsksForTheProgram)
{
    QTemporaryDir programs;
    const QString chosen = MakeProgram(programs.path() + "/mine/googleearth-bin");
    const QString wrong = MakeProgram(programs.path() + "/mine/firefox");
    for (const auto &[answer, expected] : {std::pair{wrong, QString()}, {chosen, chosen}}) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("location of Google Earth", MsgBox::IdOk).expectFileDialog(answer);
        WaarIsGE(state, true, programs.path() + "/empty");
        EXPECT_EQ(state.PlekGoogle.Caption, expected);
        EXPECT_EQ(GetMyProfileString("Google", "Location", ""), expected);
    }
}

// File > New: a new tab with an empty route document.
class NewTabRouteFiles : public ServicesRouteFiles
{
public:
    NewTabRouteFiles(FormVexaState &state, TFormMaps &form) : state_(state), form_(form) {}
    void M_File_NewClick(QObject *sender) override
    {
        record("M_File_NewClick", sender);
        state_.growPerTabArrays(form_.Tag);
        state_.PerTab[form_.Tag].myExtNameCaption = ".itn";
        state_.PageControl1.Pages.append(TTabSheet{form_.Tag, &form_});
        state_.CurrentFormMaps = &form_;
    }

private:
    FormVexaState &state_;
    TFormMaps &form_;
};

TEST_F(ToolsMenuTest, RoundTripNeedsItsPage)
{
    QTemporaryDir data;
    const QString saved = PadDocCaption;
    PadDocCaption = data.path() + "/";
    FakeHousekeepingView view;
    EXPECT_EQ(M_Extra_RoutesClick(state, services, view, 10), RoundTripStart::NoPage);
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
    PadDocCaption = saved;
}

TEST_F(ToolsMenuTest, RoundTripGivesUpWhenTheMapNeverGetsReady)
{
    QTemporaryDir data;
    const QString saved = PadDocCaption;
    PadDocCaption = data.path() + "/";
    QFile(PadDocCaption + "Vexa_routes_GOO.html").open(QIODevice::WriteOnly);
    Open(".itn");
    TFormMaps fresh{3};
    services.RouteFiles.replace(std::make_unique<NewTabRouteFiles>(state, fresh));
    FakeHousekeepingView view;

    EXPECT_EQ(M_Extra_RoutesClick(state, services, view, 50), RoundTripStart::BrowserTimeout);
    const QStringList &calls = services.MainWindow->calls;
    for (int tab : {1, 2}) {
        const qsizetype hidden = calls.indexOf(QString("SetTabVisible(%1, false)").arg(tab));
        ASSERT_GE(hidden, 0) << tab;
        EXPECT_GT(calls.indexOf(QString("SetTabVisible(%1, true)").arg(tab)), hidden) << tab;
        EXPECT_TRUE(calls.contains(QString("SetCloseGlyphVisible(%1, true)").arg(tab))) << tab;
    }
    EXPECT_FALSE(calls.contains("SetTabVisible(3, false)"));
    EXPECT_TRUE(calls.contains("RemoveTab(3)"));
    EXPECT_EQ(calls.last(), "EnableEnvironment(true, false)");
    EXPECT_EQ(state.CreatingTouristicRoute, 0);
    EXPECT_TRUE(view.log.isEmpty()) << view.log.join('\n').toStdString();
    PadDocCaption = saved;
}

TEST(InstallToUsb, OffersRemovableVolumesWithAMediumButNotTheDataVolume)
{
    const QList<UsbVolume> volumes = {
        {"/", "root", false, true},           {"/media/stick", "STICK", true, true},
        {"/media/card", "CARD", true, false}, {"/media/data", "DATA", true, true},
        {"/media/disk", "DISK", false, true},
    };
    EXPECT_EQ(InstallToUsbDrives(volumes, "/media/data"), QStringList{"/media/stick (STICK)"});
}

} // namespace
