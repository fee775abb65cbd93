#include "StartUp.h"

#include "MainWindowCommands.h"
#include "document/OpenDocumentsBackup.h"

#include "ApplicationEvents.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "HandOver.h"
#include "MenuIcons.h"
#include "PointClipboard.h"
#include "ProgramStart.h"
#include "ServerConfig.h"
#include "ToolsMenu.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "Extra.h"
#include "InetFile.h"
#include "InstanceLock.h"
#include "Language.h"
#include "MyProxy.h"
#include "NavigatorBackend.h"
#include "NavigatorServices.h"
#include "OsWrappers.h"
#include "PageResources.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "SafeFile.h"
#include "Settings.h"
#include "Shell.h"
#include "SoundOutput.h"
#include "StageLog.h"
#include "TextFiles.h"
#include "UpdateDownload.h"

#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <cfenv>
#include <exception>
#include <memory>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

// The private clipboard type of copied points.
const QString kClipboardType = QString::fromLatin1(kPointClipboardType);
const QString kLanguageEditorMark = QStringLiteral("TFormLangEdit");

QString ExeFolder(const StartUpEnvironment &environment)
{
    return QFileInfo(environment.exePath).absolutePath() + u'/';
}

// Copies source over target so that a reader never meets half a file.
bool CopyReplacing(const QString &source, const QString &target)
{
    QByteArray bytes;
    if (platform::ReadWholeFile(source, &bytes) != platform::ReadResult::Read)
        return false;
    return platform::WriteFileAtomically(target, bytes);
}

// The plain files directly inside a folder.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

StartUpOutcome Ending(int exitCode)
{
    return {StartUpOutcome::End, exitCode};
}

// Starts the executable again with "/GoOn" and the file this start was to
// open, so the new start opens it; tells the user when it could not.
void RestartWithGoOn(const StartUpEnvironment &environment, const QString &startFile)
{
    // The program is ending on a termination signal: nothing starts.
    if (ProgramEndRequested())
        return;
    QStringList arguments{QStringLiteral("/GoOn")};
    if (!startFile.isEmpty() && !IsCommandLineSwitch(startFile))
        arguments << startFile;
    if (!environment.startNewInstance || !environment.startNewInstance(arguments))
        myMessageBox(GetText("Strings", "S112", "Restart Vexa for the changes to take effect."),
                     MsgBox::IconInformation);
}

class Runner
{
public:
    Runner(FormVexaState &state, Services &services, StartUpWindow &window, ServerStartUp &server,
           const StartUpEnvironment &environment)
        : state(state), services(services), window(window), server(server), environment(environment)
    {
    }

    StartUpOutcome run()
    {
        // A termination signal ends the start-up at the next step, whatever
        // question it closed.
        Preparations();
        StageLog(QStringLiteral("start-up prepared"));
        if (ProgramEndRequested())
            return Ending(0);
        if (auto end = DataFolderAndCommandLine())
            return *end;
        StageLog(QStringLiteral("start-up data folder"));
        LanguageAndConnectivity();
        StageLog(QStringLiteral("start-up language"));
        if (ProgramEndRequested())
            return Ending(0);
        server.ProbeAndConfigure(state);
        StageLog(QStringLiteral("start-up server"));
        StateSettingsAndControls();
        StageLog(QStringLiteral("start-up settings"));
        if (ProgramEndRequested())
            return Ending(0);
        if (AsksLanguageEditor(environment.arguments)) {
            services.Online->FreeFormSplashForm();
            MarkLanguageEditor();
            services.Preferences->ShowFormLangEdit();
            return {StartUpOutcome::LanguageEditor, 0};
        }
        ListsResourcesAndOverlays();
        StageLog(QStringLiteral("start-up lists and overlays"));
        if (ProgramEndRequested())
            return Ending(0);
        if (auto end = ProviderAndFinish())
            return *end;
        if (ProgramEndRequested())
            return Ending(0);
        return {};
    }

private:
    // Before the data folder is decided (so settings read here come from the
    // registry): masked floating-point exceptions, the device watcher, the
    // hidden browsers and the built-in map defaults, a temporary folder left
    // by an earlier run and the run folders no living run holds, the default
    // file endings, the proxy and the tab style.
    void Preparations()
    {
        std::feholdexcept(&floatingPointEnvironment); // every floating-point exception masked
        state.myDebugMode = 0;
        state.myBeta = 0;
        state.lblYear.Caption = QString::number(environment.year);
        state.BusyOpeningApp = 1;
        state.IgnoreMyDevicesOnOpening = 0;
        services.Navigator->StartUsbWatcher(); // FUsb: its events wait for BusyOpeningApp to end
        window.prepareHiddenBrowsers();
        server.SetBuiltInMapDefaults(state);

        RemovableDevice = 0;
        const QString temporaryFolder = GetMyProfileString("Main", "RemoveTmpFolder", QString());
        if (!temporaryFolder.isEmpty()) {
            PortableProbe installed = environment.portable;
            installed.onRemovableVolume = false;
            installed.removableDeviceFolder = false;
            RemoveOwnTemporaryFolder(temporaryFolder, {DecideDataFolder(environment.portable).PadDocCaption,
                                                       DecideDataFolder(installed).PadDocCaption});
            WriteMyProfileString("Main", "RemoveTmpFolder", QString());
        }
        // What a crashed or killed run staged in its run folder.
        RemoveLeftRunFolders();
        state.DefaultMode = GetMyProfileInt("Options", "DefaultMode", 0) == 1 ? 1 : 0;
        SetDefaultExtensions(state);

        SetUpProxy();
        const bool simpleTabs = GetMyProfileInt("Main", "SimpleTabs", 0) == 1;
        window.setSimpleTabs(simpleTabs);
        if (simpleTabs)
            window.setChecked("MM_SimpleTabs", true);
        state.clActiveTab = 0xF2E9C4;
        state.clInactiveTab = 0xFFFFFF;
        state.clMouseTab = 0xF7F1DB;
        state.myActiveMouseTab = -1;
    }

    void SetUpProxy()
    {
        UseProgramProxies();
        ProxyServer.clear();
        const QString probe = InternetProbeAddress();
        if (!IsUrlValid(probe)) {
            TProxyInfo info;
            if (GetProxyInfo(probe, info) == 0) {
                ProxyServer = info.ProxyURL;
                SetProxy(ProxyServer);
            } else {
                ProxyServer = GetMyProxySettings();
                if (!ProxyServer.isEmpty())
                    SetProxy(ProxyServer);
            }
        }
        const QString status = IsUrlValid2(probe);
        if (status == u"401" || status == u"407")
            window.showProxyLogin(probe);
    }

    // The data folder and the command line: a language file being edited
    // elsewhere ends the start, the data folder (portable or installed) is
    // decided and made, a second instance hands its command line over and
    // ends, and the data of another version and the shared files are taken
    // over. An outcome is returned when the start ends here.
    std::optional<StartUpOutcome> DataFolderAndCommandLine()
    {
        if (environment.languageEditorOpenElsewhere && environment.languageEditorOpenElsewhere()) {
            myMessageBox(QStringLiteral("You are editing a language file!"), MsgBox::IconInformation);
            return Ending(0);
        }
        const DataFolderDecision decision = DecideDataFolder(environment.portable);
        RemovableDevice = decision.RemovableDevice;
        PadDocCaption = decision.PadDocCaption;
        if (RemovableDevice == 1)
            window.setEnabled("M_Extra_USB", false);

        TTOnly = 0;
        if (QFileInfo::exists(ExeFolder(environment) + QStringLiteral("TTO.dat"))) {
            WriteMyProfileString("Main", "TomTom", QStringLiteral("1"));
            TTOnly = 1;
        }
        if (GetMyProfileInt("Main", "TomTom", 0) == 1)
            TTOnly = 1;

        const bool knownDataFolder = MakeDataFolders(PadDocCaption);
        services.Formats->BMWDirExists();
        state.NieuweVersie.Tag = knownDataFolder ? 0 : 2;

        commandLine = CommandLineText(environment.arguments);
        if (state.PrevInst) {
            // The hand-over goes through the data folder: a Vexa that keeps
            // its files elsewhere (the installed program beside a copy on a
            // stick) would never see it, so the user is told instead.
            const QString running =
                platform::InstanceLock::HolderProgram(QString::fromLatin1(kInstanceMarkName));
            if (!running.isEmpty() &&
                DecideDataFolder(ProbeThisMachine(running)).PadDocCaption != PadDocCaption) {
                myMessageBox(
                    GetText(QStringLiteral("Messages"), QStringLiteral("RunningElsewhere"),
                            QStringLiteral("Vexa is already running from %s, which keeps its files in "
                                           "another folder, so this one cannot start beside it.__Close "
                                           "that Vexa first, then start this one again."))
                        .replace(QStringLiteral("%s"), QDir::toNativeSeparators(running)),
                    MsgBox::IconInformation);
                return Ending(0);
            }
            HandOverAndTell(commandLine);
            return Ending(0);
        }
        const QString configFolder = QFileInfo(platform::Registry::DefaultFilePath()).path();
        // Folders of the program's that an earlier run made open to other
        // users become private again; a portable copy's data folder is the
        // folder the user put the program in, and stays as it is.
        if (RemovableDevice == 0)
            platform::KeepFolderPrivate(PadDocCaption);
        platform::KeepFolderPrivate(configFolder);
        RemoveLeftoversOfKilledRuns(PadDocCaption, configFolder);
        AndereVersieOverzetten(
            state, services.Online->GetMyVersion(true, true), environment.sharedDataFolder,
            QFileInfo::exists(ExeFolder(environment) + QLatin1String(kDeveloperBuildMarker)));
        // A shared file the data folder lost since the last take-over comes
        // back, so the pages and text files the start-up reads are there.
        if (!environment.sharedDataFolder.isEmpty()) {
            for (const QString &name : FilesIn(environment.sharedDataFolder)) {
                if (!QFileInfo::exists(PadDocCaption + name))
                    CopyReplacing(environment.sharedDataFolder + name, PadDocCaption + name);
            }
        }
        return std::nullopt;
    }

    // The language and the connection: the language file is read and the
    // window translated, the connection checked, the splash shown, and the
    // sound, application events, copy modes and controls prepared.
    void LanguageAndConnectivity()
    {
        myLanguageContent.clear();
        Taal = GetMyProfileString("Main", "Language", QString());
        if (Taal.isEmpty())
            Taal = LanguageForLocale(environment.localeName);
        TaalBestand = LanguageFileOf(Taal);
        ActivateLanguage(TaalBestand);
        window.translate();
        state.StartToldNoConnection = CheckInternetConnection() ? 0 : 1;
        state.lblBetaCaption.clear();
        state.lblBetaTag = 0;
        state.VersionHtmlFile = QStringLiteral("version0_x64.html");
        services.Online->ShowFormSplashForm();
        NavigateSoundOnOff(0);
        window.installApplicationEvents();
        ApplyCopyModes(window);
        ForgetRoadGeometry(state, nullptr);
        state.myKey.clear();
        state.ModalWindowActive = 0;
        state.DoSperrungen = 0;
        window.prepareControls(state.lblYear.Caption);
    }

    // The program state from the settings: device captions cleared, hints,
    // default ending, confirmations, the data from Google Earth, the
    // clipboard type, the program, document and favourites folders, the name
    // details, sound output and the remaining switches.
    void StateSettingsAndControls()
    {
        state.GarminGPXFolder.clear();
        state.GarminGPIFolder.clear();
        state.lblGarmin.Caption.clear();
        state.lblTomTom.Caption.clear();
        lblGarminCaption.clear();
        state.lblDevIdCaption.clear();
        state.GoogleGecontroleerd = 0;
        state.PDAProgramsDir.clear();
        state.BezigMetVoorkeuren = 0;

        state.Hints = QString::number(GetMyProfileInt("Options", "ShowHints", 1));
        services.MainWindow->HintsChange();
        state.SetNewDocumentEnding(GetMyProfileInt("Options", "StartWithPOI", 0) == 1 ? state.DefaultExt2
                                                                                      : state.DefaultExt1);
        state.ConfirmDelete = GetMyProfileInt("Options", "ConfirmDelete", 1) == 1 ? 1 : 0;
        WriteMyProfileString("Options", "DoUpdate", QStringLiteral("0"));
        CurrentUpdateDownload().SetDoUpdate(UpdateState::Idle);
        state.lblGetDataFromEarth.Tag = GetMyProfileInt("Main", "RecMin", 0);
        const int dataFromEarth = GetMyProfileInt("Main", "DataFromGE", 1);
        state.lblGetDataFromEarth.Caption = QString::number(dataFromEarth);
        window.setChecked("M_Waypoint_Retrieve_Activate", dataFromEarth == 1);
        window.setChecked("M_Waypoint_Retrieve_Hold", dataFromEarth != 1);
        state.MyBrowserDebugMode = GetMyProfileInt("Main", "BrowserDebug", 0);
        if (GetMyProfileInt("Options", "DisplayDMS", 0) == 1)
            state.PanelLat.Tag = 1;
        state.CF_VEXA = kClipboardType;
        state.PadCaption = ExeFolder(environment);
        state.VexaDocLocatie = MaakMyDocLocatie(QString()) + u'/';
        state.TTNav3Personal = NavigatorAddress() + QStringLiteral("/personal/");
        state.TTNav3PersonalPoi = NavigatorAddress() + QStringLiteral("/personal/pois/");
        state.FavoritesPath = GetMyProfileString("Options", "FavoritesPath", PadDocCaption);
        platform::MakeFolder(state.FavoritesPath, platform::NewFile::Document);
        if (!QFileInfo(state.FavoritesPath).isDir())
            state.FavoritesPath = PadDocCaption;
        static const char *const kNameDetails[] = {
            "MM_Names_StreetName", "MM_Names_StreetNameAndHouseNumber_StreetNameFirst",
            "MM_Names_StreetNameAndHouseNumber_HouseNumberFirst", "MM_Names_CityName"};
        const int nameDetails = GetMyProfileInt("Options", "NameDetails", 0);
        if (nameDetails >= 0 && nameDetails <= 3) {
            for (int i = 0; i <= 3; ++i)
                window.setChecked(kNameDetails[i], i == nameDetails);
        }

        // Sound output on the default device; without one the program
        // carries on silently.
        PrepareSoundOutput();
        state.BezigMetGeluidAfspelen = 0;
        const int autoNumber = GetMyProfileInt("Options", "AutoNumber", 0);
        state.AutoNumbering.Tag = autoNumber == 1 || autoNumber == 2 ? autoNumber : 0;
        window.setDown("SpeedButton22", GetMyProfileInt("Options", "SearchFromLeft", 0) == 1);
        state.WinVersion.Tag = 1;
        window.setChecked("M_File_AlwaysAsANSI", GetMyProfileInt("Options", "ITNsaveANSI", 0) != 0);
        Write_Reg_DWORD(
            QStringLiteral(
                "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION"),
            QFileInfo(environment.exePath).fileName(), 11000);
        WaarIsGE(state, false);
    }

    // The lists, page resources and overlays: the list panels are arranged,
    // the favourites read, the page archive unpacked, the overlays left for
    // after the window, the menu images drawn, a navigator account
    // synchronised, and the splash closed.
    void ListsResourcesAndOverlays()
    {
        GetUTF8PreAmbule();
        const int listLimit = window.workArea().width() - 200;
        const int listWidth =
            std::min(GetMyProfileInt("Main", "ListSplitH", window.Splitter1Left()), listLimit);
        window.arrangeLists(listWidth, GetMyProfileInt("Main", "ListSplitV", window.Splitter2Top()),
                            GetMyProfileInt("Options", "MDisplayFav", 1) != 0);
        services.Devices->FavorietenBestand();

        state.RestartOldFiles = 0;
        if (SwitchOf(commandLine) == CommandLineSwitch::RestartAfterBrowserError) {
            commandLine.clear();
            state.RestartOldFiles = 1;
        }

        PageResources();
        // The data server's tips and overlays come once the window shows,
        // whatever the server does (StartDownloads, Housekeeping.h).
        state.StartDownloadsDue = 1;
        window.prepareMenuImages(
            MenuTrackColourText(GetMyProfileString("Options", "TrackTTColor", "#0000ff")));

        if (!GetMyProfileString("Main", "TomTomAccount", QString()).isEmpty()) {
            state.TestConnectionNow = 0;
            if (services.Navigator->Nav4_IsConnected(false)) {
                services.Devices->ReadHomeAndWork();
                if (GetMyProfileInt("Main", "SyncFavs", 0) == 1 &&
                    GetMyProfileInt("Main", "Nav4Only", 0) == 1) {
                    for (const char *button : {"FavButton0", "FavButton3", "FavButton4"})
                        window.setEnabled(button, false);
                    services.Devices->SyncFavsNow(true);
                }
            }
        }

        services.Online->FormSplashFormProgress(4);
        {
            ProcessMessagesPause pause;
            QCoreApplication::processEvents();
            QThread::msleep(120);
        }
        services.Online->FreeFormSplashForm();
        // The map key kept across a reset of the installation.
        RestartAfterReset();
    }

    // The page archive is unpacked at every start.
    void PageResources()
    {
        StoredPageResourceSettings settings;
        PageResourceContext context;
        context.PadDocCaption = PadDocCaption;
        context.RemovableDevice = RemovableDevice == 1;
        context.settings = &settings;
        if (!QFileInfo(PadDocCaption + QStringLiteral("arrows")).isDir())
            CreateArrows(context);
        UnZipAll(context);
        ConvertIconColor(context);
    }

    // The map provider and the finish: the provider is chosen (an outcome
    // is returned when that ends the start), then the clipboard, the KML
    // styles, the creator's name, the names browser, the recent files, the
    // window placement and the backup and polling timers.
    std::optional<StartUpOutcome> ProviderAndFinish()
    {
        const StartUpOutcome provider = ChooseMapProvider(state, services, server, environment, commandLine);
        if (provider.kind != StartUpOutcome::Running)
            return provider;
        // The file or switch of the command line waits for the window: it is
        // handled once the window's start-up is over (StartUpDocuments).
        state.BestandOpstartenCaption = commandLine;
        state.BestandOpstartenTag = 0;
        state.WP_GROUPMAX = state.UseOSM == 1 ? state.WP_GROUPMAX_OSM : state.WP_GROUPMAX_GOO;

        const QString clipboard = window.clipboardText();
        state.KlemBordTekst = clipboard;
        state.Memo2 = clipboard.isEmpty() ? QStringList() : SplitLines(clipboard);
        // The KML style block: the data folder's copy (the installation's,
        // taken over with the shared data), else one beside the executable.
        QString styles = PadDocCaption + QStringLiteral("styles.vxa");
        if (!QFileInfo(styles).isFile())
            styles = ExeFolder(environment) + QStringLiteral("styles.vxa");
        state.KMLStyles =
            QFileInfo(styles).isFile() ? OpenFileForLines(styles) : QStringList{QStringLiteral("NOT")};

        state.CurrentUser.Caption = environment.userName;
        const QString creator = environment.userName.isEmpty()
                                    ? QString()
                                    : GetMyProfileString("Names", environment.userName, QString());
        state.CurrentCreator.Caption = creator.isEmpty() ? environment.userName : creator;
        state.NaamErbij.Tag = GetMyProfileInt("Options", "AddName", 1) == 0 ? 0 : 1;
        window.setDown("SpeedButton26", GetMyProfileInt("Main", "DragDropWindow", 1) == 1);

        window.prepareNamesBrowser(services.MapPage->Vexa_file_local(QStringLiteral("Vexa_names")));
        window.ReadRecentFilesMenu();
        window.ZetOmgevingOpNul(true);
        window.arrangeLogoAndSearch();

        const QRect workArea = window.workArea();
        const WindowPlacementPlan plan = PlanWindowPlacement(workArea);
        state.myStateL = plan.bounds.left();
        state.myStateT = plan.bounds.top();
        state.myStateW = plan.bounds.width();
        state.myStateH = plan.bounds.height();
        state.myState = plan.maximised ? 2 : 0;
        window.placeWindow(plan.bounds, plan.maximised);

        WayPointInAllLanguages();

        int interval = GetMyProfileInt("Options", "BackupInterval", 60);
        if (interval < 1)
            interval = 60; // a zero interval would run the backup without pause
        const bool backupOff = GetMyProfileInt("Options", "BackupIntervalActive", 1) == 0;
        state.TimerBackupTag = backupOff ? 1 : 0;
        window.startBackupTimer(backupOff ? 1000000 : interval * 1000, state.TimerBackupTag);
        window.enablePollingTimers();
        return std::nullopt;
    }

    FormVexaState &state;
    Services &services;
    StartUpWindow &window;
    ServerStartUp &server;
    const StartUpEnvironment &environment;
    std::fenv_t floatingPointEnvironment;
    // The file or switch of the command line, read once where the data
    // folder is known; empty once a restart after a browser error took it.
    QString commandLine;
};

std::unique_ptr<platform::InstanceLock> &LanguageEditorLock()
{
    static std::unique_ptr<platform::InstanceLock> lock;
    return lock;
}

} // namespace

void ConfiguredServer::SetBuiltInMapDefaults(FormVexaState &state)
{
    const FormVexaState defaults;
    state.strTile1 = defaults.strTile1;
    state.strTile2 = defaults.strTile2;
    state.strMyRoute = defaults.strMyRoute;
}

void ConfiguredServer::ProbeAndConfigure(FormVexaState &state)
{
    if (!ProbeServer(state, ConfiguredServerBases()))
        ReportNoServerAndEnd();
    ReadServerConfiguration(state);
}

void ConfiguredServer::ApplyMapNameReplacement(FormVexaState &state)
{
    ::ApplyMapNameReplacement(state);
}

StartUpOutcome FormCreate(FormVexaState &state, Services &services, StartUpWindow &window,
                          ServerStartUp &server, const StartUpEnvironment &environment)
{
    try {
        return Runner(state, services, window, server, environment).run();
    } catch (const std::exception &error) {
        myMessageBox(QStringLiteral("Vexa could not start.\n\n") + QString::fromLocal8Bit(error.what()),
                     MsgBox::IconError);
    } catch (...) {
        myMessageBox(QStringLiteral("Vexa could not start."), MsgBox::IconError);
    }
    return Ending(1);
}

QString LanguageForLocale(const QString &localeName)
{
    static const QHash<QString, QString> kLanguages = {
        {"ca", "Catala"},
        {"cs", "Cestine"},
        {"da", "Dansk"},
        {"de", "Deutsch"},
        {"en", "English"},
        {"es", "Espanol"},
        {"fi", "Suomi"},
        {"fr", "Francais"},
        {"fy", "Frysk"},
        {"it", "Italiano"},
        {"ja", "Japanese"},
        {"nl", "Nederlands"},
        {"no", "Norsk"},
        {"pl", "Polski"},
        {"pt", "Portugues"},
        {"ru", "Russian"},
        {"sv", "Svenska"},
        {"tr", "Turkce"},
        {"zh", "Traditional Chinese"},
    };
    const QString code = (localeName.isEmpty() ? QStringLiteral("en") : localeName).left(2).toLower();
    return kLanguages.value(code, QStringLiteral("English"));
}

WindowPlacementPlan PlanWindowPlacement(const QRect &workArea)
{
    WindowPlacementPlan plan;
    if (GetMyProfileInt("Main", "WindowState", -1) == -1) {
        plan.bounds = workArea;
    } else {
        plan.bounds = QRect(GetMyProfileInt("Main", "WindowLeft", workArea.left()),
                            GetMyProfileInt("Main", "WindowTop", workArea.top()),
                            GetMyProfileInt("Main", "WindowWidth", workArea.width()),
                            GetMyProfileInt("Main", "WindowHeight", workArea.height()));
    }
    plan.maximised = GetMyProfileInt("Main", "WindowState", 2) == 2;
    return plan;
}

void ApplyCopyModes(StartUpWindow &window)
{
    const int copyMode = GetMyProfileInt("Options", "CopyMode", 0);
    if (copyMode == 0 || copyMode == 2)
        window.setChecked("MM_TomTom_Copy", true);
    if (copyMode == 1 || copyMode == 2)
        window.setChecked("MM_TomTom_RouteActive_Save", true);

    const int garmin = GetMyProfileInt("Options", "CopyModeGarmin", 2);
    const bool tracks = garmin == 2 ? GetMyProfileInt("Options", "UseTracks", 1) == 1 : garmin != 0;
    bool waypoints = GetMyProfileInt("Options", "CopyModeGarminWP", 1) == 1;
    if (!tracks && !waypoints) {
        waypoints = true;
        WriteMyProfileString("Options", "CopyModeGarminWP", QStringLiteral("1"));
    }
    window.setChecked("MM_Garmin_Copy_Tracks", tracks);
    window.setChecked("MM_Garmin_Copy_Waypoints", waypoints);
}

StartUpOutcome ChooseMapProvider(FormVexaState &state, Services &services, ServerStartUp &server,
                                 const StartUpEnvironment &environment, const QString &commandLine)
{
    switch (GetMyProfileInt("Google", "UseGMaps", 2)) {
    case 0:
        state.UseOSM = 1;
        break;
    case 2:
        services.Preferences->ShowFormSelectMap();
        if (GetMyProfileInt("Google", "UseGMaps", 2) != 2)
            RestartWithGoOn(environment, commandLine);
        return Ending(0);
    default: // 1, and any value nobody wrote, is Google Maps
        state.UseOSM = 0;
        break;
    }
    if (state.UseOSM == 1) {
        server.ApplyMapNameReplacement(state);
    } else if (GetMyProfileString("Google", "APIKey", QString()).isEmpty()) {
        WriteMyProfileString("Google", "Selecting", QStringLiteral("1"));
        services.Preferences->ShowFormGoogleAPI();
        if (!GetMyProfileString("Google", "APIKey", QString()).isEmpty())
            RestartWithGoOn(environment, commandLine);
        return Ending(0);
    }
    return {};
}

void AndereVersieOverzetten(FormVexaState &state, const QString &version, const QString &sharedFolder,
                            bool developerBuild)
{
    if (RemovableDevice == 1) {
        WriteMyProfileString("Main", "Version", QString());
        WriteMyProfileString("Main", "NewUpdate", QStringLiteral("0"));
        WriteMyProfileString("CheckUpdate", "NewVersion", QStringLiteral("0"));
        return;
    }
    bool due = GetMyProfileString("Main", "Version", QString()) != version && !developerBuild;
    if (GetMyProfileInt("Main", "NewUpdate", 1) == 1) {
        due = true;
        WriteMyProfileString("Main", "NewUpdate", QStringLiteral("0"));
    }
    if (!due)
        return;
    if (!sharedFolder.isEmpty() && QFileInfo(sharedFolder).isDir()) {
        for (const QString &name : FilesIn(sharedFolder))
            CopyReplacing(QDir(sharedFolder).filePath(name), PadDocCaption + name);
        WriteMyProfileString("Main", "Version", version);
        if (state.NieuweVersie.Tag != 2)
            WriteMyProfileString("CheckUpdate", "NewVersion", QStringLiteral("1"));
    }
    state.lblNewMessage.Tag = 1;
}

bool LanguageEditorRunsElsewhere()
{
    if (LanguageEditorLock())
        return false;
    // Only a lock file that a living process holds counts; a missing runtime
    // folder must not keep the program from starting.
    if (!QFileInfo::exists(platform::InstanceLock::LockFilePath(kLanguageEditorMark)))
        return false;
    platform::InstanceLock probe(kLanguageEditorMark);
    return !probe.tryAcquire();
}

void MarkLanguageEditor()
{
    auto &lock = LanguageEditorLock();
    if (!lock) {
        lock = std::make_unique<platform::InstanceLock>(kLanguageEditorMark);
        lock->tryAcquire();
        // Released with the application, while the runtime folder still exists.
        qAddPostRoutine([] { LanguageEditorLock().reset(); });
    }
}

bool StartNamedProgram(const QString &program, const QStringList &arguments)
{
    const QFileInfo file(program);
    if (program.isEmpty() || !file.isFile() || !file.isExecutable())
        return false;
    platform::KeepDescriptorsFromChildren();
    return QProcess::startDetached(file.absoluteFilePath(), arguments);
}

bool IsWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool OpenWebAddress(const QString &address)
{
    if (!IsWebAddress(address))
        return false;
    platform::KeepDescriptorsFromChildren();
    return QDesktopServices::openUrl(QUrl(address.trimmed(), QUrl::StrictMode));
}

bool OpenMailLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"mailto" || (url.path().isEmpty() && !url.hasQuery()))
        return false;
    platform::KeepDescriptorsFromChildren();
    return QDesktopServices::openUrl(url);
}

bool OpenLocalFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    platform::KeepDescriptorsFromChildren();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

StartUpEnvironment StartUpEnvironment::ForThisProcess()
{
    StartUpEnvironment environment;
    environment.arguments = QCoreApplication::arguments();
    environment.exePath = ExeName();
    environment.portable = ProbeThisMachine(environment.exePath);
    environment.sharedDataFolder = SharedDataFolder(environment.exePath);
    const QLocale system = QLocale::system();
    environment.localeName = system.language() == QLocale::C ? QString() : system.name();
    environment.userName = GetCurrentUserName();
    environment.year = QDate::currentDate().year();
    environment.languageEditorOpenElsewhere = LanguageEditorRunsElsewhere;
    const QString exe = environment.exePath;
    environment.startNewInstance = [exe](const QStringList &arguments) {
        return StartNamedProgram(exe, arguments);
    };
    return environment;
}
