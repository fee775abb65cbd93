/*
 * Lets a test run the whole copy command without a device and then look at what landed where.
 * CopyFixture makes the folders, puts recording fakes in the slots of services and opens a
 * two-point document; Copy() then fires the command with the object name of the menu item that a
 * user would have clicked. A test steers the run beforehand through the fields of nav, the other
 * fakes and the stored settings, and afterwards reads the folders and each fake's calls. The slots
 * own the fakes, and the fixture's pointers merely borrow them. The navigator is registered a
 * second time through RegisterNavigatorServices, so a test that replaces it has to register the
 * new one as well.
 */
#pragma once
// What the copy-to-navigator tests share: a data folder, one open document
// tab, a TomTom drive "E:" and a Garmin drive "G:" (folders), the handheld,
// the portable device and the cloud account as folders behind a navigator
// service, writers that emit small known files, and fakes of the services
// the copy hands over to.

#include "CopyModeMenus.h"
#include "CopyToNavigator.h"
#include "TransferTestKit.h"

#include "DriveTable.h"
#include "DriveWriteTest.h"
#include "FakeNavigatorService.h"
#include "NavigatorServices.h"
#include "ScriptedDialogs.h"
#include "SimulatedDrives.h"

#include <QObject>

#include <deque>

// Device paths use "\" as the navigators do; the folders below use "/".
inline QString CopyKitPath(const QString &devicePath)
{
    // The copy is needed because replace() changes the string in place: "\Storage
    // Card\itn\Tour.itn" becomes "/Storage Card/itn/Tour.itn".
    return QString(devicePath).replace(u'\\', u'/');
}

// Detection answers come straight from the public fields, which a test sets before Copy(). File
// calls for the handheld and the portable device go to the base class once their device path has
// been converted; the cloud calls below work on the folder cloud.
class CopyNavigator : public FakeNavigatorService
{
public:
    using FakeNavigatorService::FakeNavigatorService;
    // A drive such as "E:" or a name such as "PDA" or "NA4"; empty means that no TomTom is
    // attached, which IsTomTomAttached derives from it.
    QString token; // what the detection finds
    bool garminMode = false;
    QString bmwDrive;
    bool garminFound = true; // IsDriveGarmin and IsGarminAttached
    bool uploadFails = false;
    // Lets a test prove that one click does not search for the navigator twice.
    int searches = 0;
    int lastFailure = 0;

    int CurrentGarminMode() override { return garminMode ? 1 : 0; }
    QString ZoekTomTom(bool, bool, bool findSDCard, bool, bool) override
    {
        ++searches;
        record("ZoekTomTom", findSDCard);
        return token;
    }
    QString FindDeviceBMW() override { return bmwDrive; }
    bool IsTomTomAttached(bool) override { return !token.isEmpty(); }
    bool IsDriveGarmin(const QString &, bool) override { return garminFound; }
    bool IsGarminAttached() override { return garminFound; }
    bool PDA_FileExists(const QString &path) override
    {
        return FakeNavigatorService::PDA_FileExists(CopyKitPath(path));
    }
    bool PDA_CopyFile(const QString &source, const QString &target) override
    {
        return FakeNavigatorService::PDA_CopyFile(source, CopyKitPath(target));
    }
    bool WPD_FileExists(const QString &id, const QString &path) override
    {
        return FakeNavigatorService::WPD_FileExists(id, CopyKitPath(path));
    }
    bool WPD_CopyFile(const QString &id, const QString &source, const QString &target) override
    {
        return FakeNavigatorService::WPD_CopyFile(id, source, CopyKitPath(target));
    }
    int WPD_LastFailure() override { return lastFailure; }
    // The account writes the route from the document itself.
    bool Nav4_Upload(const QString &file, bool oldWay) override
    {
        // Recorded before the failure is played, so a refused upload shows up in calls too.
        record("Nav4_Upload", QFileInfo(file).fileName(), oldWay);
        if (uploadFails)
            return false;
        WriteBytes(cloud + u'/' + QFileInfo(file).fileName(), "new route");
        return true;
    }
    bool Nav4_UploadGpxFile(const QString &file) override
    {
        record("Nav4_UploadGpxFile", QFileInfo(file).fileName());
        // QFile::copy does not overwrite: this returns false while the cloud folder still holds a
        // route of that name, so the old one has to be deleted first.
        return QFile::copy(file, cloud + u'/' + QFileInfo(file).fileName());
    }
    bool Nav4_Download(const QString &name, const QString &target) override
    {
        // Fails when the account has no such route, and also when target already exists.
        return QFile::copy(cloud + u'/' + name, target);
    }
    bool NAV3_CopyFilesTo(const QStringList &files, bool withExtras) override
    {
        // value(0) gives an empty string for an empty list, where files[0] would be out of range.
        record("NAV3_CopyFilesTo", QFileInfo(files.value(0)).fileName(), withExtras);
        return true;
    }
};

// Writers that emit small known files: the format's name and the file name.
class CopyWriters : public ServicesRouteFiles
{
public:
    void SaveITN(const QString &file, bool newFile, bool own) override
    {
        // The bare file name is recorded, as the folder differs from run to run and could not be
        // written into an expected string.
        record("SaveITN", QFileInfo(file).fileName(), newFile, own);
        // The bytes carry the name the writer was given, so a file that lands under another name
        // still shows its origin: "ITN Trip.itn" inside "Route 3_2.itn".
        WriteBytes(file, "ITN " + QFileInfo(file).fileName().toUtf8());
    }
    bool SaveGPX(const QString &file, bool newFile, bool ignoreTracks) override
    {
        record("SaveGPX", QFileInfo(file).fileName(), newFile, ignoreTracks);
        WriteBytes(file, "GPX " + QFileInfo(file).fileName().toUtf8());
        return true;
    }
    bool SavePOI(const QString &file, bool forceImage) override
    {
        record("SavePOI", QFileInfo(file).fileName(), forceImage);
        WriteBytes(file, "OV2");
        return true;
    }
};

// One Write() serves several formats, so the ending picks the name under which the call is
// recorded; an ending not handled here goes on to the base class.
class CopyFormats : public ServicesFormats
{
public:
    bool Write(const FileFormat &format, const QString &file, const FurtherWrite &how) override
    {
        if (qstrcmp(format.ending, ".gpi") == 0) {
            record("SaveGPI", QFileInfo(file).fileName(), how.documentIcon);
            WriteBytes(file, "GPI");
            // A Garmin POI list comes with its icon beside it. Cutting the four characters of
            // ".gpi" turns "Tour.gpi" into "Tour.bmp".
            WriteBytes(file.left(file.size() - 4) + ".bmp", "BMP");
            return true;
        }
        if (qstrcmp(format.ending, ".tar.gz") == 0) {
            record("SaveBMW", QFileInfo(file).fileName(), how.madeBySystem);
            WriteBytes(file, "TOUR");
            return true;
        }
        if (qstrcmp(format.ending, ".kml") == 0) {
            record("KMLFileMaken", how.startGoogleEarth, QFileInfo(file).fileName());
            WriteBytes(file, "KML");
            return true;
        }
        return ServicesFormats::Write(format, file, how);
    }
    bool IntercomKMLFileMaken(const QString &file) override
    {
        record("IntercomKMLFileMaken", QFileInfo(file).fileName());
        WriteBytes(file, "INTERCOM KML");
        return true;
    }
};

class CopyHandOvers : public ServicesDevices
{
public:
    int useGarminDriveAnswer = 0; // what the Garmin-app question stores
    void M_TomTom_GarminDriveClick(QObject *sender) override
    {
        record("M_TomTom_GarminDriveClick", sender);
        // The answer travels through the stored option, since the handler returns nothing: the
        // copy has to read UseGarminDrive again after this call.
        WriteMyProfileString("Options", "UseGarminDrive", QString::number(useGarminDriveAnswer));
    }
};

class CopyPois : public ServicesPOIs
{
public:
    QStringList stagingSeen; // whether the staging file existed during the dialog
    bool soundsFail = false; // the route's sounds cannot be written
    bool AddSounds(const QString &device, const QString &kind, const QString &source, const QString &target,
                   bool newFile) override
    {
        // The source is cut to its name but the target is kept whole, so a test can check the
        // device path, such as E:\itn\Tour.itn.
        record("AddSounds", device, kind, QFileInfo(source).fileName(), target, newFile);
        return !soundsFail;
    }
    bool ShowFormCopyPOI(const QString &file, bool handheld) override
    {
        record("ShowFormCopyPOI", QFileInfo(file).fileName(), handheld);
        // Looked up while the dialog would be open, because afterwards the copy may have removed
        // the file.
        stagingSeen << (QFileInfo::exists(file) ? "there" : "missing");
        return true;
    }
};

class CopyOnline : public ServicesOnline
{
public:
    bool CopyFile2GarminDrive(const QString &file) override
    {
        record("CopyFile2GarminDrive", QFileInfo(file).fileName());
        // Succeeds only if the attachment exists, so a mail handed over before its file was
        // written counts as failed.
        return QFileInfo::exists(file);
    }
};

class CopyPlanning : public ServicesPlanning
{
public:
    bool SendActiveRoute() override
    {
        record("SendActiveRoute");
        return true;
    }
};

// Plays the user of the name prompt: each answer in turn, empty for Cancel.
class CopyNamePrompt : public ServicesEditing
{
public:
    explicit CopyNamePrompt(FormVexaState &state) : state_(state) {}
    std::deque<QString> answers;
    void ShowRenameDialog(const QString &label, const QString &name, const QString &, bool) override
    {
        record("ShowRenameDialog", label, name);
        // An empty queue acts as Cancel, so a prompt the test did not foresee ends instead of
        // asking for ever.
        const QString answer = answers.empty() ? QString() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        // The result goes back through lblRename: Tag 1 with the name in Caption when accepted,
        // Tag 0 with an empty Caption when cancelled.
        state_.lblRename.Tag = answer.isEmpty() ? 0 : 1;
        state_.lblRename.Caption = answer;
    }

private:
    FormVexaState &state_;
};

// All set-up is in the constructor, so it is done before a test class's own SetUp() runs. Test
// classes add ::testing::Test as a second base.
class CopyFixture : public TransferFixture
{
public:
    CopyFixture()
    {
        drive = drives.add('E');
        garminDrive = drives.add('G');
        InstallDrivePathHooks();
        QDir().mkpath(drive + "/itn");
        QDir().mkpath(garminDrive + "/Garmin/GPX");
        QDir().mkpath(garminDrive + "/Garmin/POI/Vexa");
        auto n = std::make_unique<CopyNavigator>(dir.path() + "/handheld", dir.path() + "/mtp",
                                                 dir.path() + "/cloud");
        // The pointer has to be taken before the move, which leaves n empty.
        nav = n.get();
        services.Navigator.replace(std::move(n));
        RegisterNavigatorServices(nav);
        writers = Install<CopyWriters>(services.RouteFiles);
        formats = Install<CopyFormats>(services.Formats);
        handOvers = Install<CopyHandOvers>(services.Devices);
        pois = Install<CopyPois>(services.POIs);
        online = Install<CopyOnline>(services.Online);
        planning = Install<CopyPlanning>(services.Planning);
        auto p = std::make_unique<CopyNamePrompt>(state);
        prompt = p.get();
        services.Editing.replace(std::move(p));
        // Emptied so that a test starts without a stored choice; one that needs a choice writes it
        // after this.
        for (const char *key :
             {"UseGarminDrive", "UseTracks", "CopyMode", "CopyModeGarmin", "CopyModeGarminWP"})
            WriteMyProfileString("Options", key, QString());
        WriteMyProfileString("Main", "CopyToTT", QString());
        state.GarminGPXFolder = "\\Garmin\\GPX\\";
        state.GarminGPIFolder = "\\Garmin\\POI\\Vexa\\";
        state.StorageCardITN = "\\Storage Card\\itn\\";
        QDir().mkpath(dir.path() + "/handheld/Storage Card/itn");
        QDir().mkpath(dir.path() + "/mtp/Garmin/GPX");
        lblGarminCaption.clear();
        // The document a test gets unless it calls Document() again: a named itinerary that is not
        // the active route.
        Document("Route 3", dir.path() + "/routes/Tour", ".itn");
    }
    // Runs before services is destroyed, so the registration does not outlast the navigator it
    // points to.
    ~CopyFixture() { RegisterNavigatorServices(nullptr); }

    // Puts a new fake in a slot and returns a pointer that holds until the slot is replaced again.
    // T is built without arguments, which is why the navigator and the name prompt are installed
    // by hand.
    template <typename T, typename Slot> T *Install(Slot &slot)
    {
        auto owned = std::make_unique<T>();
        T *raw = owned.get();
        slot.replace(std::move(owned));
        return raw;
    }

    // The one open tab: its caption, path without extension ("" unnamed)
    // and extension, with two points.
    void Document(const QString &caption, const QString &path, const QString &ext)
    {
        state.growPerTabArrays(1);
        state.CurrentFormMaps = &form;
        state.PageControl1.Pages = {TTabSheet(1, &form)};
        state.PageControl1.Pages[0].Caption = caption;
        state.PageControl1.ActivePageIndex = 0;
        // A caption "/ … \\" stands for the tab of the navigator's active route.
        form.lblActiveRoute.Tag = caption.startsWith(u'/') && caption.endsWith(u'\\') ? 1 : 0;
        state.SetDocumentName(form, path, ext);
        // Tests call Document() several times; without clearing, the second call would leave four
        // points in these lists.
        state.ListView1.Clear();
        form.ListView1.Clear();
        const struct
        {
            // The line starts with longitude and latitude in 1/100000 degree, then the name:
            // 512345|5212345 is 5.12345 east, 52.12345 north.
            const char *name, *line;
        } points[] = {{"Start", "512345|5212345|Start|2|"}, {"End", "498765|5198765|End|2|"}};
        for (const auto &point : points) {
            state.ListView1.Add().Caption = point.name;
            form.ListView1.Add().Caption = point.line;
            form.ListView2.Add().Caption = point.name;
            form.ListViewNotes.Add();
        }
    }

    // One handler serves several menu items and tells them apart by the sender's object name, so
    // the name decides whether the route, the active route or a track is copied.
    void Copy(const char *senderName = "M_TomTom_Copy")
    {
        QObject sender;
        sender.setObjectName(senderName);
        copy.M_TomTom_CopyClick(&sender);
    }

    // The folder where files are written before they go to the device; most copies must leave it
    // empty, a mailed one keeps its attachment there.
    QString Staging() const { return PadDocCaption + "TomTom/"; }

    SimulatedDrives drives;
    QString drive, garminDrive;
    TFormMaps form{1};
    CopyNavigator *nav = nullptr;
    CopyWriters *writers = nullptr;
    CopyFormats *formats = nullptr;
    CopyHandOvers *handOvers = nullptr;
    CopyPois *pois = nullptr;
    CopyOnline *online = nullptr;
    CopyPlanning *planning = nullptr;
    CopyNamePrompt *prompt = nullptr;
    // Built before the constructor body installs the fakes, so it must look a service up in
    // services when it needs it and not keep one from the start.
    CopyToNavigator copy{state, services};
};
