#pragma once
// The controls around a document's map that send commands to its page: the
// left tool bar, the top tool panel (calculation, ride-along, road book and
// printing, the date buttons), the date panel, the travel-mode image, the map
// choice and the zoom bar. Nearly every control writes a command into the
// page field "thisaction", sometimes after other fields, on the page of the
// document whose control was used (always the active one). The window binds
// these functions; they work on the document model alone.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class Services;
class TFormMaps;
struct FormVexaState;

// The map choice's list from the map list file's lines: the names shown and
// the index to select (-1 none). Google shows the names beginning with
// "google"; OpenStreetMap the others, with "OSMGoogle Maps" shown as "Google
// Maps". The name equal to mapName is selected (the last of equal ones),
// else Google's first, else OpenStreetMap's first without "google" in it.
struct MapChoice
{
    QStringList Items;
    int ItemIndex = -1;
};
MapChoice MapChoiceFromList(const QStringList &mapLines, bool useOSM, const QString &mapName);

// The tool bars' state when the document window is made: zoom bar geometry,
// map list (read from the data folder's "Vexa_ShowMap.vxa" into MemoMaps),
// date buttons, travel mode and the other-routes button. With OpenStreetMap
// the top panel (PanelButtonsOnTop.Width) narrows to end 12 pixels right of
// the print-map button (SpeedButton10.Left and Width, set by the window). The map choice's
// items and selection come back for the window to show.
MapChoice MapToolBarInitialState(FormVexaState &F, TFormMaps &doc);

// The travel mode that the settings give: 0 motorbike, 1 car, 2 walk,
// 3 cycle.
int TravelModeFromSettings();

// The Preferences a document's own Preferences button opens.
enum class DocumentPreferences {
    General, // the general dialog (on its route page when SelectRoutePrefs is 1)
    Route,   // the own route's Preferences
};

class MapToolBar
{
public:
    MapToolBar(FormVexaState &state, Services &services, TFormMaps &doc);

    // The left tool bar.
    void SpeedButton3Click();           // display all
    void SpeedButton17Click(bool down); // hide pop-ups of points off the map
    void SpeedButton18Click(bool down); // off road (asks first)
    void SpeedButton19Click();          // centre on the selected point
    void SpeedButtonOtherRoutesClick(bool down);
    // The document's Preferences: an own route's for a ".vxr" document that
    // is neither read-only nor a tourist-information preview; else the
    // general dialog, on its route page (SelectRoutePrefs 1) for a route
    // document of another format.
    DocumentPreferences SpeedButton25Click();

    // The top tool panel.
    void SpeedButton4Click(); // calculate
    // Calculate selected: the document's selected rows, at least two.
    void SpeedButton5Click();
    void SpeedButton6Click(); // stop calculation
    void SpeedButton7Click(); // road book
    void SpeedButton8Click(); // ride along: go, pause, stop, back, forward
    void SpeedButton11Click();
    void SpeedButton12Click();
    void SpeedButton13Click();
    void SpeedButton14Click();
    void SpeedButton9Click();  // print the road book
    void SpeedButton10Click(); // print the map
    // The print map button's right mouse button: entering, leaving and a
    // release of the right button over it. While the pointer is on the
    // enabled button the top bar has no pop-up menu (Panel1TabMenu).
    void SpeedButton10MouseEnter();
    void SpeedButton10MouseLeave();
    void SpeedButton10MouseUp(bool rightButton);

    // The travel-mode image: motorbike and car swap; walking and cycling stay.
    void ImgRideClick();
    // The pointer enters the image: its cursor (ImgRide.Cursor) is the hand
    // while a click would switch the mode, else the arrow.
    void ImgRideMouseEnter();

    // The map choice: the chosen name (empty: none). True when the page was
    // told to switch; the window then gives the map the keyboard.
    bool ComboBoxMapClick(const QString &chosenName);

    // The date buttons (with Google only).
    void SpeedButton22Click(bool down); // ignore seasonal closures
    // Ignore road works. Going down while Options/MIgnoreRoadWorksWarning is
    // 1 or with ctrlHeld asks the warning first (its result in lblWarning's
    // Tag); a declined warning puts the button back up.
    void SpeedButton26Click(bool down, bool ctrlHeld);
    void SpeedButton24Click(); // open the date panel
    // Accept the picker's date; today is the date it is compared with.
    void SpeedButton23Click(const QDate &today);
    void SpeedButton27Click(); // close the date panel
    // A key typed in the date picker: Enter accepts as SpeedButton23 does,
    // Escape closes the panel; true when the key was one of them (the picker
    // does not see it then).
    bool DateTimePicker1KeyPress(QChar key, const QDate &today);
    // The picker lost the keyboard: the panel closes.
    void DateTimePicker1Exit();

    // The zoom bar.
    int ZoomStep() const;
    void ImageMinusClick();
    void ImageMinusDblClick();
    void ImagePlusClick();
    void ImagePlusDblClick();
    // A click on the track at x in track coordinates.
    void LabelClickClick(int x);
    void LabelClickDblClick(int x);
    void ImageSliderMouseDown(int x);
    void ImageSliderMouseMove(int x);
    void ImageSliderMouseUp();

    // Shows the road-works warning; set by the window (the dialog), a test
    // sets its own. Without one the warning counts as declined.
    std::function<void()> ShowRoadWorksWarning;

private:
    bool Field(const QString &name, const QString &text);
    void Action(const QString &text) { Field(QStringLiteral("thisaction"), text); }
    void MoveSlider(int delta);

    FormVexaState &F;
    Services &S;
    TFormMaps &doc_;
};
