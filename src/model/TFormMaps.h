#pragma once
// The document of one tab: the model behind its document window. The points
// live in five hidden lists that stay aligned row by row (row i of each is
// point i); the labels, memos and images carry the document's extras and
// marks in their Tag and Caption, and the controls hold what the logic sets on
// the window (its zoom bar, ruler and buttons). The logic works on this model
// alone; the window, when there is one, shows it and owns it.

#include "DocumentIdentity.h"
#include "StateControls.h"
#include "TListView.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class BrowserWindowParent;
class ChromiumBrowser;

class TFormMaps
{
public:
    explicit TFormMaps(int tabNumber = 0);

    int Tag = 0; // the tab number
    // The window's component name, "FormMaps_" and the tab number.
    QString Name() const;

    ChromiumBrowser *Chromium1 = nullptr;            // the map page's browser; nullptr while there is none
    BrowserWindowParent *CEFWindowParent1 = nullptr; // the control that shows it
    // The browser of the map page; nullptr while there is none or while the
    // local notice page stands in for the map (lblBrowserTag 1), which has
    // none of the map page's fields.
    ChromiumBrowser *MapPage() const;
    QFont Font; // the window's font, in which texts must fit

    // --- The rows of the document
    TListView ListView1;        // point lines; Tag: the focused row, -1 none
    TListView ListView2;        // display names
    TListView ListViewNotes;    // notes, "<br>" for a line break
    TListView ListViewSounds;   // point sounds; Tag 1 when the document carries sounds
    TListView ListViewOriginal; // the lines as they were read
    QStringList ListBox3;       // point lines on their way in (adding in bulk)

    // --- Extras and marks of the document
    StateLabel Auteur;           // Caption: the creator of the file
    StateMemo MemoFileInfo;      // the route's description
    StateMemo MemoGpxContent;    // the whole GPX text; Tag 0 whole file, 1 waypoints, 2 route, 3 track part
    StateLabel LabelGpxFileName; // Caption: the GPX file of a part
    StateLabel LabelGpxPartName; // Caption: the name of the part shown
    // Caption of lblGPXFormat: "1.1" when the question's answer was the
    // newer version, which the document's later saves keep.
    StateLabel lblGPXFormat;     // Tag 1 once the GPX version question is settled
    StateLabel lblMyOptions;     // Caption: the per-file options line; Tag 1 when the document carries it
    StateLabel lblReadOnly;      // Tag 1: read-only
    StateLabel lblPreview;       // Tag 1: preview
    StateLabel lblNewOptions;    // Tag 1: changed preferences not yet applied
    // Tag 1 while the page calculates the route or holds it calculated, 0
    // while it does not calculate it; -1 until the page has said (a redraw
    // then calculates as the settings say).
    StateLabel lblCalc{-1, QString()};
    StateLabel lblThisMapOSM;    // Tag 1 when the page shows an OpenStreetMap map
    StateLabel lblBrowserTag;    // Tag 0 page to load, 1 map unreachable, 2 selection came from the page
    StateLabel lblSaveDisabled;  // Tag 1: Save acts as Save as
    // The temporary copy the document was opened from (the staged copy is
    // what the tab shows): opening that copy again brings this tab back.
    QString OpenedCopy;
    // The opening kept fewer points than the file holds: Tag the file's count
    // (0: not thinned), Caption the file. Writing over that file asks first.
    StateLabel lblThinned;
    // Tag 1: reopened from the backup of the open documents, whose file Save
    // has not written since. The backup named that file, and a backup may be
    // planted: Save writes only an ordinary file or a new one there, and asks
    // before it replaces a file that does not hold the document's points as
    // last loaded or saved.
    StateLabel lblRestored;
    // Tag 1: the navigator's active route; Save writes it back there whatever
    // the tab shows.
    StateLabel lblActiveRoute;
    StateLabel lblSwapSaveWarning, lblHomeWork, lblPermanentRoutes, lblNoSizeCheck, lblSizeWarningDone;
    StateLabel lblMyDevice, lblMyDevPath;
    // The file the document is read from and saved to: its name, ending and
    // origin. FormVexaState::SetDocumentName and SetDocumentOrigin set it.
    DocumentIdentity Identity;
    // The identity's parts by the names the program's rules give them: the
    // folder and name without the ending, the ending, and the place on each
    // kind of navigator or the account the document came from (nullptr for
    // none): a handheld, a Garmin over MTP, the phone app, the network
    // navigator, the account.
    const QString &BestandsNaamCaption() const { return Identity.baseName; }
    const QString &ExtNameCaption() const { return Identity.ending; }
    const DocumentOriginPlace *OpenFromPDA() const { return Identity.originOf(DeviceKind::Handheld); }
    const DocumentOriginPlace *OpenFromWPD() const { return Identity.originOf(DeviceKind::Portable); }
    const DocumentOriginPlace *OpenFromAND() const { return Identity.originOf(DeviceKind::PhoneApp); }
    const DocumentOriginPlace *OpenFromNAV() const { return Identity.originOf(DeviceKind::Network); }
    const DocumentOriginPlace *OpenFromNA4() const { return Identity.originOf(DeviceKind::CloudAccount); }
    // Tag 1: an itinerary read from the navigator as the companion of its
    // own route file (Caption that file's name).
    StateLabel OpenITNasVXR;
    // Tag 1: the last upload to the cloud account failed, so the next Save
    // uploads without asking whether the item exists.
    StateLabel Nav4UploadPending;
    StateLabel ImageBMW; // Tag 1: already written as a motorcycle tour
    // Tag: the layout the file was read in, where its format has more than
    // one (1: the older Navigon route text of fifteen fields; kGpx10Layout,
    // kGpx11Layout: the GPX version); Save writes that layout again (the GPX
    // version question proposes it), Save as the format's own.
    StateLabel lblFileLayout;
    static constexpr int kGpx10Layout = 10, kGpx11Layout = 11;
    StateLabel ConvertFileName;
    StateImage ImagePOI, ImagePOIoriginal, ImagePOIreal; // the POI icon; ImagePOIreal counts with Tag 1
    StateImage ImgGPI1, ImgGPI2; // the pictures of a Garmin POI document
    StateControl ImgRide;    // Tag: travel mode 0 plain, 1 drive by, 2 and 3 walking; Glyph: its image
    StateMemo MemoMaps;      // the map list, one map a line
    StateLabel Label7;       // Caption: the distance text of the route
    StateLabel lblScrollPos; // Tag: the top row of the main point list for this tab
    // The warnings about the limits of a Garmin navigator, each given once:
    // Tag 1 once given (WarningDoneSP: the row count at the warning).
    StateLabel WarningDoneAll1, WarningDoneAll2, WarningDoneVP, WarningDoneSP;

    // --- Controls the logic sets
    StateControl Panel1;            // the top bar
    // The top bar pops up the main window's tab menu; not while the pointer
    // rests on the enabled print-map button, whose right click prints.
    bool Panel1TabMenu = true;
    StateControl SpeedButton1;      // close
    StateControl SpeedButton2;      // full screen; Tag 1 while the map fills the main window
    StateControl SpeedButton5;      // calculate selected
    StateControl SpeedButton20;     // additional information for this file
    StateControl SpeedButton25;     // preferences of the current route
    StateControl SpeedButtonSearch; // the map search button
    StateControl SearchPanel;       // the map search panel; Tag 1: cancelled, not to open by itself
    StateControl SearchCombo;       // its combo box; Tag 1 while its list was dropped down
    bool SearchComboActive = false; // the search panel's combo box is the window's active control
    StateControl PanelButtonsOnTop; // the top tool panel
    StateControl lblClickOnMap;     // what a double click on the map does
    StateControl PanelElevation;    // the elevation panel
    StateControl PanelZoom;         // the zoom bar
    StateControl PanelWait;         // covers the window while the page loads; Caption: its text
    StateControl PanelHideBrowser;  // covers the map while it redraws
    StateControl TimerHideBrowser;  // Enabled: the cover follows the browser's bounds
    StateControl SpeedButton4;      // calculate; Tag 1 when calculation is skipped for size
    StateControl SpeedButton16;     // GPS position
    StateControl SpeedButton17;     // pop-ups of points outside the map: glyph "ImageSH1" or "ImageSH2"
    StateControl SpeedButton18;     // off road: glyph "ImageOR1" or "ImageOR2"
    StateControl SpeedButton19;     // centres the map on the selected point
    StateControl SpeedButton21 = DisabledControl(); // street view, once the page offers it

    // Enabled while the other tabs' routes are shown on this map.
    StateControl SpeedButtonOtherRoutes;
    // Sends the map size to the page. Enabled asks the window to set its
    // browser to BrowserZoomLevel (the page shown 1.2^level times its size)
    // and to start the timer with the size in Tag.
    StateControl SizeTimer = DisabledControl();
    double BrowserZoomLevel = 0;

    // The zoom bar: the track (its Tag the full scale), the slider, the
    // slider's offset from the track's left end (Tag) and the percentage.
    StateControl LabelZoom, ImageSlider, LabelZFactor, LabelPercentage;
    // The scale ruler shown with OpenStreetMap.
    StateControl PanelRuler, imgRuler, lblRuler;
    // The result buttons of a calculated route: SpeedButton7 road book,
    // SpeedButton9 print, SpeedButton10 print map (Tag 2: without point
    // markers), the others the route's extras. Off until the page reports
    // a calculated route.
    StateControl SpeedButton7 = DisabledControl(), SpeedButton8 = DisabledControl(),
                 SpeedButton9 = DisabledControl(), SpeedButton10 = DisabledControl(),
                 SpeedButton11 = DisabledControl(), SpeedButton12 = DisabledControl(),
                 SpeedButton13 = DisabledControl(), SpeedButton14 = DisabledControl();
    StateControl TimerPanelWait;                      // Enabled: the loading cover's timer runs
    StateControl PanelProgressBar = HiddenControl();  // the progress of a long job of the page
    StateProgressBar ProgressBarWP;                   // its bar
    StateControl lblSpeed = HiddenControl();          // the speed while the route is driven on the map
    StateControl lblRemTime = HiddenControl();        // the time left meanwhile
    // The elevation profile's button, picture and check boxes.
    StateControl btnElevation, imgElevation, CheckBox1, CheckBox1a, CheckBox2;
    // The profile's three drawings (1500 by 300): without marks, with a mark
    // at every point, with marks at destinations only; the picture
    // imgElevation shows (one of the three, as CheckBox1 and CheckBox1a
    // choose); lblGrafiekBreedte.Tag the length of the horizontal axis.
    StateImage ImgElevBase1, imgElevBase2, ImgElevBase1a;
    QImage ElevationPicture;
    StateLabel lblGrafiekBreedte;
    // The map's pop-up menus: right click, and a permanent route or another
    // tab's route (Tag: that tab's number, 0 for a permanent route) with its
    // name item and video item.
    StateLabel PopupMenuPermanentRoute;
    StateControl M_PopRoute_Name, M_PopRoute_Video;

    // The map tool bar: the map choice (Tag 0 while made, 1 filled, 2 after a
    // choice), the date buttons (SpeedButton22 seasonal closures, SpeedButton24
    // select date with Tag 1 while a date is in force, SpeedButton26 road
    // works), the date panel with its picker (Tag 1 once set to today), the
    // road-works warning's answer (lblWarning Tag) and the slider's drag.
    StateControl ComboBoxMap;
    StateControl PanelDate, PanelDate2 = HiddenControl();
    StateControl SpeedButton22, SpeedButton24, SpeedButton26;
    StateControl DateTimePicker1;
    QDate DateTimePicker1Date;
    bool DateTimePicker1Focused = false;
    StateLabel lblWarning;
    int MoveAlong = 0;

    // The map search panel's combo box: its list (the search history) and
    // text; and the right-click menu's traffic and new-tip items.
    QStringList SearchComboItems;
    QString SearchComboText;
    StateControl Map_M_TrafficInfo, Map_M_NewVexaTip;

    // The width of a text in the window's font, in pixels (needs the
    // application's font database, so a GUI application).
    int TextWidth(const QString &text) const;
};

// A sheet of the tab strip: its Tag is the tab number, its document window
// the one it shows.
struct TTabSheet
{
    TTabSheet() = default;
    TTabSheet(int tag, TFormMaps *form) : Tag(tag), Form(form) {}

    int Tag = 0;
    TFormMaps *Form = nullptr;
    QString Caption;  // the document's name on its tab
    QString Distance; // the route's distance the tab shows after the name ("": none)
    bool TabVisible = true;
};

// The main window's tab strip, one sheet a document.
struct TPageControl
{
    bool Visible = false;
    bool Enabled = true;
    // The tabs are drawn by the program, each with its close glyph; false
    // with Main/SimpleTabs 1 at start-up (plain tabs, no glyphs).
    bool OwnerDraw = true;
    QList<TTabSheet> Pages;
    int ActivePageIndex = -1;

    // The active sheet; nullptr when there is none.
    TTabSheet *ActivePage();
    // The index of the sheet whose Tag is the tab number; -1 when none.
    int IndexOfTab(int tabNumber) const;
    // The document window of the sheet whose Tag is the tab number; nullptr
    // when there is none.
    TFormMaps *FormOfTab(int tabNumber) const;
};
