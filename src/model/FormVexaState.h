#pragma once
// The state of the main window that several parts of the program share: flags,
// numbers, texts, line lists, the per-tab arrays and the hidden labels whose
// caption or Tag carries a value. It needs no window, so the logic that reads
// and writes it can be exercised on its own.
//
// Members hold the values they have before the start-up runs. Values that the
// start-up takes from the settings, the command line or the machine (noted
// "start-up") start at 0 or empty here and are set there.
//
// RemovableDevice, PadDocCaption,
// ProxyServer, TTOnly and the language belong to this state too; they live in AppGlobals.h because the
// foundation services read them.

#include "OverlayMenuModel.h"
#include "StateControls.h"
#include "TabEntries.h"
#include "UndoActions.h"
#include "TFormMaps.h"
#include "TListView.h"

#include "AppGlobals.h"
#include "Colours.h"
#include "PerTabArray.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cassert>

class ExpandProgress;

// One point of the drawn elevation profile.
struct TPointWithElev
{
    QString Lat, Lon;          // decimal degrees as taken from the track or the point
    double DistanceToNext = 0; // great-circle metres to the next point, unrounded; 0 for the last
    int Elevation = 0;         // metres, feet when miles are in use
    int PixelOpX = 0;          // place on the curve in pixels from its start
};

struct FormVexaState
{
    // --- Process, folders and start-up
    quint8 PrevInst = 0;       // another instance runs and "/GoOn" was not given
    QString PadCaption;        // start-up: the executable's folder, ending in "/"
    QString VexaDocLocatie;    // start-up: the user's route folder + "/"
    QString FavoritesPath;     // start-up: Options/FavoritesPath or the data folder
    quint8 BusyOpeningApp = 1; // start-up not finished; the first housekeeping pass clears it
    quint8 IgnoreMyDevicesOnOpening = 0;
    QString BestandOpstartenCaption; // start-up: the command-line text still to be handled
    int BestandOpstartenTag = 0;
    quint8 BusyOpeningFileOnCommandLine = 0; // a hand-over pick-up runs
    quint8 RestartOldFiles = 0;              // start-up: 1 after "/GoOnRestartAfterBrowserError"
    // 1 from the start-up until the data server's tips and overlays were
    // fetched and shown, which waits for the window and the restore question.
    quint8 StartDownloadsDue = 0;
    // 1 while the backup's own copies are reopened after a crash: a copy is
    // the document it stands for, never a file that reached the program as a
    // temporary copy, and its reading asks nothing (the backup wrote the
    // document's points as the route points, beside its track).
    quint8 ReopeningBackup = 0;
    int RestoreAfterReset = 0;
    quint8 CloseAndReset = 0;
    quint8 GoogleGecontroleerd = 0;
    quint8 myDebugMode = 0;
    quint8 myBeta = 0;
    int MyBrowserDebugMode = 0; // start-up: Main/BrowserDebug

    // --- Language and server
    // The language (Taal, TaalBestand, myLanguageContent, WebShopLink) lives
    // in the language layer's globals (AppGlobals.h).
    quint8 ServerAvailable = 0;   // a server base answered the probe
    // The start found no connection and said so; its own File > New that
    // follows says it no second time.
    quint8 StartToldNoConnection = 0;
    StateLabel lblInternetPagina; // Caption: the website base that answered
    StateLabel lblInternetData;   // Caption: the data-server base
    StateLabel WebsitePagina;     // Caption: the website address
    StateLabel lblUpdate;         // Caption: the base of the update files
    QString strTile1Original, strTile2Original;
    QString VersionHtmlFile = QStringLiteral("version0_x64.html");
    QString lblBetaCaption;
    int lblBetaTag = 0;
    quint8 BrowserProxyReady = 0;

    // --- Values of the server configuration file "Vexa_data.txt", by its
    // line numbers (ServerConfig.h). The web-shop addresses of lines 3, 17
    // and 18 live in AppGlobals.h, since the language layer chooses among
    // them. The map services start with built-in defaults that the file
    // replaces.
    QString strTile1 = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"); // line 21
    QString strTile2 = QStringLiteral("&copy; <a href=\"https://www.openstreetmap.org/copyright\">"
                                      "OpenStreetMap</a> contributors");                   // line 22
    QString strMyRoute = QStringLiteral("https://routing.vexa-route.example:8989/route?"); // line 23 + key
    QString strSetup;                                                                      // line 24
    QString strVexaworkKey;                                                                // line 25
    int CurrentMaxWayPoints = 0;        // line 12; 255 once the file is read
    int WP_GROUPMAX_GOO = 0;            // line 26
    int WP_GROUPMAX_OSM = 0;            // line 27
    int MaxWaypointsMyDrive = 0;        // line 33
    int CheckNumber = 0;                // line 35
    int TimeToWaitBeforeCancelling = 0; // line 37, seconds
    QString FAQNoMap;                   // line 6
    QString BookingComAID;              // line 7
    QString APIVersion;                 // line 8
    QString AdsInternetDataCaption;     // line 9
    QString DownloadLinkSetupAlgemeen;  // line 13
    QString ChainPath, ChainPathCSS;    // lines 29, 30
    QString MailToMe;                   // line 31
    QString BookingComURL;              // line 32
    QString BookString;                 // the query of the last hotel search
    QString InfoMoreAPIs;               // line 34, a page name under the website base
    QString LinkVoorHelp;               // line 36, with the placeholder "XXX"
    QString LinkVoorVideoApiKey;        // line 38
    // Lines 39 to 41, kept for the map-name replacement of the start-up.
    QString MapNameSwitch, MapNamesToReplace, MapNameReplacement;

    // --- Map provider and defaults
    quint8 UseOSM = 0;   // start-up: 1 OpenStreetMap, 0 Google Maps
    int WP_GROUPMAX = 0; // start-up, from the server configuration
    QString myKey;
    int DefaultMode = 0;              // start-up: 0 TomTom, 1 Garmin
    QString DefaultExt1, DefaultExt2; // start-up: default route and POI extensions
    quint8 DataGewijzigd = 0;
    QString GPXTracks, ElevationTracks, ElevationWaypoints;
    // The route tracks: the current page's "separatedtracks" as last read,
    // the request written into the track page and its point count, the state
    // of a track computation (0 idle, 1 waiting for the page, 2 finished or
    // cancelled) and the track window's poll count.
    QString MySeparatedTracks, TrackData2Use;
    int ProgressBar1Max = 0, TracksZoeken = 0, HierOptellen = 0;
    // The points of the elevation profile last drawn, for clicks on it.
    QList<TPointWithElev> PointsWithElev;
    TUndoActions UndoAction;     // a copy of the active tab's undo state
    QString BMWPlaatje;          // picture of the active motorcycle tour document
    QString saveCurrentDistance; // the route distance text the active page reported
    quint8 myUTF8Formaat = 0;
    quint8 ConfirmDelete = 0; // start-up: Options/ConfirmDelete = 1

    // --- Per tab number: one record a tab (TabEntries.h).
    PerTabArray<TTabEntries> PerTab;

    // Grows the records to hold the tab.
    void growPerTabArrays(int tabNumber);
    // The one place a document's name and ending are set (opened, saved as,
    // restored, made new): the document's identity takes them; the name and
    // ending of the active document are read from there.
    static void SetDocumentName(TFormMaps &form, const QString &baseName, const QString &ending);
    // The same for the name alone and the ending alone (a Convert changes the
    // kind and keeps the name; a copy to a navigator names an unnamed one).
    static void SetDocumentBaseName(TFormMaps &form, const QString &baseName);
    static void SetDocumentEnding(TFormMaps &form, const QString &ending);
    // The ending of the active document, read through its identity; while
    // no tab is open, the ending a new document takes.
    QString ActiveEnding() const;
    // The folder and name without the ending of the active document, read
    // through its identity; empty for a new, unnamed one and while no tab
    // is open.
    QString ActiveBaseName() const;
    // The ending a new document takes while no tab is open (the start, a
    // route search that opened nothing, the last tab closed).
    void SetNewDocumentEnding(const QString &ending);
    QString NewDocumentEnding;
    // The one place a document's origin is set (fetched from a navigator or
    // the account): the identity takes the place of its kind of device.
    static void SetDocumentOrigin(TFormMaps &form, const DocumentOriginPlace &origin);
    // Whether Save writes back to the place of a kind (restored from the
    // backup, made a copy that writes nowhere); the place keeps its path. A
    // kind the document has no place of gets one without a path when it
    // writes back.
    static void SetOriginWritesBack(TFormMaps &form, DeviceKind kind, bool writesBack);

    // --- Documents and the point list
    TFormMaps *CurrentFormMaps = nullptr; // the active tab's document; nullptr while no tab is open
    TPageControl PageControl1;            // the tab strip, one sheet a document
    int CurrentTab = 0;                   // the tab number of the sheet added last
    // The Tag of each close glyph, one appended by every new owner-drawn tab
    // and never removed; -1 once its tab is gone.
    QList<int> MyCloseButtons;
    StateControl lblDistance;                   // Caption: the route distance of the active document
    StateControl SearchPanel = HiddenControl(); // the search box above the point list
    // The search box's edit (Caption its text; Tag 1 while the program
    // changes it), its search-from-the-left toggle and the tool button that
    // shows whether the box is open.
    StateControl Edit1, SpeedButton22, SpeedButton23;
    // The phone field's edit (Caption its text) and its "+" label, shown
    // while the number is edited.
    StateControl Edit2 = HiddenControl(), Label10a = HiddenControl();
    // The icons of a POI document's points: its icon four times, shown
    // instead of the route icons while ListView1POIIcons.
    QList<QImage> ImageList3;
    bool ListView1POIIcons = false;
    int ListView1TopRow = 0; // the top row of the visible point list
    TListView ListView1;     // the visible point list: the current document's names
    StateLabel Label10;      // Caption: "+" and the telephone number of the selected POI
    TListView ListView3;     // hidden: the favourites, one favourite line a row
    int List1Sel = -1;       // the single selected row of the point list, -1 when none
    quint8 GetOut = 0;       // 1 while rows are added: selections are not copied meanwhile

    // --- The texts handed to a map page
    QString OptionsLine;               // the options line under construction
    QString FinalOptionsLine;          // the options line ("myOpts")
    QString FinalStringsLine;          // the texts line ("myStrings")
    QString allPermanentTracksContent; // the permanent overlay routes (form "frmContent_PRF")
    QString allTipsContent;            // the tips (form "frmContent_Tip")

    // --- Shared line lists (one each, so that reads can nest)
    QStringList myFileOpenLines, myFileOpenLines2, myFileOpenLines3, myFileOpenLines4, myFileOpenLines5;
    QStringList UTF8FileOpenLines;
    QStringList TmpStringList;
    QStringList myCFGLines;
    QStringList myNewTrackList;
    QString CF_VEXA;       // start-up: the private clipboard type "Vexa"
    // The point clipboard: the point block as text (RichEdit1), the paste
    // list (ListBox4, one "line$^$^$note*^*^*name" a point) and the answer
    // of the list question (LijstImporteren Tag: the caller's sentinel 10,
    // 1 keep the order, 2 reverse it).
    QString RichEdit1;
    QStringList ListBox4;
    StateLabel LijstImporteren;
    QString KlemBordTekst; // start-up: the clipboard text, later the last one seen

    // --- Devices
    QString mySetOfFav; // the active favourites set file
    QString GarminGPXFolder, GarminGPIFolder;
    QString lblDevIdCaption, lblRider400Caption; // lblGarminCaption: NavigatorServices.h
    QString PDAProgramsDir, MyStorageCardFolder;
    // The navigator search: the chosen token (upper-cased), the choice of the
    // device dialogs, the map chosen in the map dialog; the attached Garmins
    // and their names; the network navigator (Caption its serial, Tag its
    // navigation-core version).
    QString MijnTomTom, SelDezeTomTomGarmin, MyMapResult;
    QStringList myGarmins, myGarminNames;
    StateLabel lblDeviceNav34;
    // Tag 1 while a motorcycle navigator's arrival is handled.
    StateLabel lblRider400;
    // An intercom navigator: Caption its drive, Tag 1 NDrive, 2 MobileNavigator, 0 none.
    StateLabel lblInterphone;
    QString StorageCardITN, StorageCardPOI; // the handheld's itinerary and POI folders
    QString mySourceFile; // the last file copied from a portable device: its device id, a blank and its path
    quint8 UseTomTom = 0, UseGarmin = 0, UseInterphone = 0;
    quint8 FindGarminFolderNames = 1;
    quint8 FindAnyWpdDevice = 0;
    quint8 TestConnectionNow = 0;
    StateLabel lblSaveInFormat; // Tag: a route to the motorcycle navigator as 1 track, 2 route file, 3 both
    QString TTNav3Personal, TTNav3PersonalPoi; // start-up: paths under the network navigator's address
    quint8 startUsingMyDrive = 0, LoginCheck = 0, SelectUseOfApp = 0;
    quint8 ShowNextDevWin = 0; // the device wizard stored a choice: the learned lists may follow

    // --- Busy and modal state
    quint8 ModalWindowActive = 0;
    quint8 BusyOpeningFile = 0;
    quint8 BusyImporting = 0;
    // 1 while a Save or Save as runs, from its questions to its end: its
    // waits let events through, and no other save nor the backup may start
    // inside it.
    quint8 BusySaving = 0;
    // FormBusyActive: below.
    quint8 ClosingMap = 0;
    // 1 from the start to the end of a page event pump tick, whatever is
    // shown or closed inside it: the pump timer's busy Tag stays 1 for the
    // whole tick, and a tab shown meanwhile leaves that Tag alone.
    quint8 PumpTickRunning = 0;
    quint8 GeenTimer1 = 0;
    quint8 busyEditing = 0;
    // The in-place rename of the point list: the phase of its start (the
    // first start event refuses and reopens the editor without the number),
    // and whether the row's caption may need writing back.
    quint8 hereEditing = 0, itemMayHaveChanged = 0;
    quint8 ListUpdate = 1;
    quint8 BezigMetVoorkeuren = 0;
    quint8 BezigMetGeluidAfspelen = 0;
    quint8 EnvironmentEnabled = 0;
    quint8 WaitForUpdatingOptions = 0;
    // The map size setting before and after the Preferences dialog.
    int OldZoom = 0, NewZoom = 0;
    // The Preferences dialog's other answers: lblRunRouteOptions Tag 1 when it
    // asked for the per-route Preferences next, 2 while those were reached
    // from it (it opens again afterwards); FavButton3 Tag 1 when the
    // favourites set changed; Button2Tag 1 after its OK.
    StateLabel lblRunRouteOptions, FavButton3;
    quint8 Button2Tag = 0;
    quint8 CheckAfterStartUp = 0;
    // The moment (milliseconds since the epoch) after which the device wait
    // gives up; its guard timer TimerUSB compares against it.
    qint64 CancelTime = 0;

    // --- Editing and documents
    int ItemRename = -1;
    QString ItemCaption;
    quint8 JustEdited = 0;
    quint8 MakeUndo = 1;
    int ClipBoardMode = 0;
    quint8 findNames = 1;
    int MyMaxWayPoints = 0;
    // The length of a touristic loop (km) as the route tools left it; the
    // expand's reduce never keeps more points than that.
    int CurrentDistance = 0;
    // The busy window of an expansion while its reduce runs (progress, the
    // skip button and the names page); nullptr otherwise.
    ExpandProgress *ExpandBusy = nullptr;
    // The split dialog's answer: one text of point lines a part and the point
    // count of each part, in route order; empty when cancelled.
    QStringList NieuweInhoud;
    QList<int> NieuweInhoudAantalItems;
    quint8 CreatingTouristicRoute = 0, CreatingFixedRoutes = 0, CreatingFixedTrack = 0;
    // The track the round-trip dialog chose, and the point count its
    // expansion along the track aims at.
    QString selectedRoute;
    int RememMaxAantalW = 0;
    quint8 CancelCreatingTracks = 0, ForceMyTracks = 0, HideCancelButton = 0, HideCancelButtonTracks = 0;
    quint8 doRepaintOtherTracks = 0, FindElevationData = 0;
    quint8 ConvertVexaRouteTracks = 0, useVexaFileTrack = 0, VexaPointsOrTrackSelected = 0;
    quint8 myTracksRead = 0;
    QString myVexaTrack;
    quint8 OpslaanIndexAlsVXR = 0, SpareVXR = 0, VexaFileOpts = 0;
    quint8 CreateOneRTE = 0;
    // Set to 1 before a GPX save; the GPX writer sets 0 when its format
    // question was cancelled.
    quint8 GPX_Opgeslagen = 0;
    QString BestandAlsnogOpenen;
    quint8 DoSperrungen = 0, GettingGarminGeneralFavsNow = 0, JustTRK = 0, forceNewFormatGPX = 0,
           CopyingToDevice = 0, GeenTweedeOpdracht = 0;
    QString MyCopyFile; // the file the library opens (MyDialogPath: AppGlobals.h)
    QString NaamOnthouden; // the bitmap the Garmin sound dialog chose for the POI icon
    // The text of a ".txt" file for the add-manually command.
    QString FileContent;
    // The kind a reader takes from a file that holds several: favourites (a
    // POI list), route points or track points; at most one is 1. The Can…
    // flags say which kinds the file holds (they enable the choices).
    quint8 ImportFavorites = 0, ImportRoutePoints = 0, ImportTrackPoints = 0;
    quint8 CanImportFavorites = 0, CanImportRoutePoints = 0, CanImportTrackPoints = 0;
    // The name picked in the route or track picker (both get it).
    QString GeselecteerdeTracks, GeselecteerdeRoute;
    // The points the readers left out of the file being read because they
    // lie off the earth (the route files' check counts them); a reader that
    // drops its rows to read the file again sets it back.
    int PointsOffTheEarth = 0;
    quint8 LibActive = 0, LibActiveCopy = 0;
    quint8 SelectRoutePrefs = 0;

    // --- Mail, print and messages
    QString MailBestand1, MailBestand2, MailBestand3;
    QString SendCCMailTo;
    int DoMyPrint = 0;
    QString PrintExampleString1, PrintExampleString2, PrintExampleString3;
    quint8 RestartMessaging = 0;
    quint8 NewMessageChecked = 0;

    // --- Window and tabs
    // The window state to restore: 1 normal, 2 maximised.
    int myWS = 0;
    int myState = 0;                                            // start-up: 2 maximised, 0 normal
    int myStateL = 0, myStateT = 0, myStateW = 0, myStateH = 0; // start-up: normal-state geometry
    TColor clActiveTab = 0xF2E9C4;
    TColor clInactiveTab = 0xFFFFFF;
    TColor clMouseTab = 0xF7F1DB;
    int myActiveMouseTab = -1;
    quint8 mayDrag = 0, nowDragging = 0, mbLeftDown1 = 0, mbLeftDown2 = 0;
    quint8 AllowRightClick = 1; // the map may open its right-click menus
    QString myLatLng;           // the map position of the last right click or pop-up request
    QPoint myTPoint;            // the mouse position on the screen at the last right click
    // The last "separatedtracks" text of each tab's page, by tab number.
    PerTabArray<QString> theseTracks;
    // The move buttons of the point list (UpDown1_, UpDown2_, below): Tag 1
    // while a move waits for the page.

    // --- Hidden controls of the main window that carry state
    StateLabel NieuweVersie;  // Tag: 2 first start with this data folder, 1 after the version check
    StateLabel lblNewMessage; // Tag 1: look for a new message to users
    // The update state (DoUpdate) lives in UpdateDownload.h.
    StateLabel WinVersion;                  // start-up
    StateLabel AutoNumbering;               // start-up: Tag = Options/AutoNumber 0, 1 or 2
    StateLabel NaamErbij;                   // start-up: Tag = Options/AddName 0 or 1
    StateLabel lblGetDataFromEarth;         // start-up: Tag = Main/RecMin, Caption = Main/DataFromGE
    int TimerBackupTag = 0;                 // start-up: 1 with automatic backup off (Tag of the backup timer)
    // The copies ("XRESX_…" without ending) of the backup file on disk that
    // this run wrote or reopened: the next backup writes beside them and
    // removes them only once its own file is in place.
    QStringList BackupCopyBases;
    // The blocks (as the backup file holds them) of the documents that the
    // restore could not reopen: every later backup names them and keeps
    // their copies.
    QByteArray BackupBlocksNotReopened;
    QString Hints;                          // start-up: Options/ShowHints as text
    StateLabel CurrentUser, CurrentCreator; // start-up: Captions
    StateLabel PlekGoogle;                  // Caption: the Google Earth location
    StateLabel lblGarmin, lblTomTom;        // Caption: the device; Tag 1 while one is attached
    StateLabel lblYear;                     // start-up: Caption = the current year
    QString lblListView1Font;               // the font name of the point list
    QStringList MemoINI, MemoSave, MemoOpen; // text buffers of the settings and file helpers
    QStringList Memo2;                       // start-up: the clipboard text
    QStringList KMLStyles;                   // start-up: lines of "styles.vxa", or "NOT"

    // Hidden labels through which dialogs and the neighbouring services answer
    // (the caller sets a sentinel, shows the dialog and reads the label).
    StateLabel lblSwitchMode;          // Tag: the chosen device family, -1 as sentinel
    StateLabel lbliPhone;              // Tag: the phone app kind, Caption: the address; -1 as sentinel
    StateLabel lblTIM;                 // Tag 2: tourist-information preview
    StateLabel lblOverlaysChanged;     // Tag non-zero: what is shown on the maps changed
    // The POI overlay file (in the data folder) of each downloaded overlay
    // item of the View menu, by the item's Tag.
    QStringList myOverlayMenuItems;
    // The lines of the data server's overlay list fetched in this run, as
    // they stand; empty until a fetch succeeded.
    QStringList myOVLFiles;
    // View > Overlays as the overlay set-up built it, for the main window.
    OverlayMenuModel OverlayMenu;
    StateLabel lblOptionsChanged;      // Tag non-zero: the Preferences changed settings
    StateLabel Email;                  // Caption: the recipient choice ("" cancelled), Tag: the file kind
    StateLabel lblReadOnly;            // Tag: mark the mailed file read-only
    QString MailToFriends;             // the recipient list typed in the mail dialog
    StateLabel lblNewMessage2NewUsers; // Tag 1: no check for a new message to users
    StateLabel lblAbort;               // Tag: the answer of the touristic-route dialog
    StateLabel lblDragDrop;            // Tag 1 while the drop window exists
    StateLabel LabelTomTom;            // Tag 1 while the POI installation installs
    // The answer of the navigator-not-found choice: Tag 0 none, 1 a folder,
    // 2 TomTom HOME; Caption the folder (HOME's download folder for 2).
    StateLabel LabelCopyPOI;
    StateLabel AutoUpdate;             // Tag 1 around an automatic update check
    StateLabel lblEditCaption;         // Caption: the edited text, Tag: its point number
    StateLabel lblRename;              // Caption: the rename dialog's answer, Tag 1 when it was given
    StateLabel lblImportGPX;           // Tag: the layout of the import choice, 0 once it closes
    StateLabel StopImport;             // Tag 1: Cancel was pressed in the import progress window
    StateLabel lblSavePOIimage;        // Tag 1: a POI file's icon files are rewritten (copy to a device)

    // Commands that follow whether the current document may be changed and
    // saved (preview and read-only documents); Checked: the home and work
    // markers shown.
    StateControl PanelListButtons, SpeedButton3, SpeedButton14, SpeedButton15;
    StateControl M_File_Save, M_File_SaveAs, M_File_Convert1, M_File_Size;
    StateControl M_Waypoint_Retrieve, M_Waypoint_Add_FromPicture, M_Waypoint_Add;
    StateControl M_TomTom_Copy, M_TomTom_Tracks_Copy, M_TomTom_CopyHOME, M_TomTom_RouteActive_Save;
    StateControl M_Extra_Send, M_Extra_Home, M_Extra_Work;
    // Undo (SpeedButton9) and redo (SpeedButton4) of the tool bar and the
    // Waypoint menu; the two Convert items of the File menu (Convert1 Tag 1
    // while a POI list is shown); the map search of the Waypoint menu.
    StateControl SpeedButton4, SpeedButton9, M_Waypoint_Undo, M_Waypoint_Redo;
    StateControl M_File_Convert2 = HiddenControl(), M_Waypoint_SearchOnMap;
    // Checked: plain itineraries are written in ANSI.
    StateControl M_File_AlwaysAsANSI;

    // --- The control state of the main window (ControlState.h): which
    // commands the current document can take, and the point-list buttons.
    // Tool buttons: cut and copy.
    StateControl SpeedButton16, SpeedButton17;
    // The button column beside the point list, one button 25 pixels high,
    // placed from the top of the column: move up, move down, rename, notes,
    // remove, add to favourites, reverse, add a sound, mark as waypoint
    // (Tag 1 while the marks take the form of an Ozi route) or destination,
    // swap avoiding highways or toll roads, skip calculation, new point from
    // a picture's position.
    StateControl UpDown1_ = PlacedControl(0), UpDown2_ = PlacedControl(25), Button5_ = PlacedControl(50);
    StateControl SpeedButtonMakeNotes = PlacedControl(75), Button3_ = PlacedControl(100);
    StateControl ButtonAddFav = PlacedControl(125), BitBtn1_ = PlacedControl(155);
    StateControl SpeedButtonSound = PlacedControl(180), MarkW1 = PlacedControl(210),
                 MarkB1 = PlacedControl(235);
    StateControl SpeedButtonHW = PlacedControl(265), SpeedButtonTR = PlacedControl(290);
    StateControl SpeedButtonSkip = PlacedControl(315), ButtonAddFromPic = PlacedControl(345);
    // The coordinate panels of the selected point (PanelLat Tag 1 while they
    // show degrees, minutes and seconds) with their arrow images, and the
    // phone panel of a POI list (its text is Label10).
    StateControl PanelLat, PanelLon, Image2, Image3, Image4, Image5;
    StateControl PanelPhone = HiddenControl(), PhoneButton;
    // Waypoint menu items that need a point or a document.
    StateControl M_Waypoint_Cut, M_Waypoint_Copy, M_Waypoint_Moveup, M_Waypoint_Movedown, M_Waypoint_Rename;
    StateControl M_Waypoint_AddToFavorites, M_Waypoint_Remove, M_Waypoint_Edit, M_Waypoint_Mark,
        M_Waypoint_First;
    StateControl M_Waypoint_ShowSelected, M_Waypoint_Sound, M_Waypoint_SearchInList, M_Waypoint_Turn;
    // The Mark submenu's items: Checked for the selected point's kind.
    StateControl M_Waypoint_Mark_W1, M_Waypoint_Mark_B1;
    StateControl M_Waypoint_Image = HiddenControl(), N9;
    // File, View and Tools items that need a document.
    StateControl M_File_Properties, M_File_XML = HiddenControl(), M_File_Sort = HiddenControl(),
                                    M_File_Reduce;
    // The Size submenu's Split and Expand, set each time the submenu opens.
    StateControl M_File_Split, M_File_Expand;
    StateControl M_Extra_GoogleSite, M_Extra_Optimize;
    // The parts of the window that long operations disable as a whole: the
    // tool-button bar, the list panel, the splitters and the main menu's
    // top-level items (the tab strip: PageControl1.Enabled).
    StateControl PanelButtons, PanelList, Splitter1, Splitter2;
    StateControl M_File, M_Waypoint, M_TomTom, M_View, M_Extra, M_Help;
    // Shown instead of M_TomTom while an intercom navigator is attached.
    StateControl M_Interphone = HiddenControl();
    // The hidden Ctrl+S item of the second main menu; Tag 1 while the backup
    // of the open documents saves a document.
    StateControl MM_File_Save = HiddenControl();
    // 1 while the split command runs for the route-size check (the split then
    // skips its own check).
    quint8 VraagOverslaan = 0;
};

// 1 while a busy window exists; the housekeeping tick and the page event pump
// stay idle meanwhile.
extern int FormBusyActive;
