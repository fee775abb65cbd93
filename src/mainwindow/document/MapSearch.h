#pragma once
// The map search panel of a document window and the two menus its map page
// asks for: the right-click menu of the map and the menu of a route drawn
// over it. Searches, menu commands and the route opened from the menu end
// as fields written into the active document's page or as calls of other
// subsystems. The window binds these functions; they work on the document
// model alone.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class Services;
class TFormMaps;
struct FormVexaState;

// One tick of the new-tip timer: the pointer in the map host's client
// coordinates and the host's place in the window. Inside the map the panel
// follows the pointer (10 right, 20 below; on the first tick inside it comes
// to the front and the timer's Tag becomes 1); leaving the map after that
// ends the new-tip mode.
struct NewTipStep
{
    int Tag = 0;
    bool BringToFront = false;
    bool ShowPanel = false;
    QPoint PanelAt;
    bool Stop = false;
};
NewTipStep NewTipTick(int timerTag, const QPoint &mouse, const QRect &host);

class MapSearch
{
public:
    MapSearch(FormVexaState &state, Services &services, TFormMaps &doc);

    // Whether hovering over the search button may start the opening timer:
    // not while the main window is in the background, the search window
    // shows, the panel was just closed (Tag 1) or the list search is on.
    bool MayOpenOnHover(bool mainWindowForeground, bool listSearchActive) const;
    // The timer's tick or a click: true when the panel opened (its list and
    // text set); with the search window open that window shows instead.
    bool OpenSearchPanel();
    // OK: writes the history (a non-empty text only), sends the search to a
    // verified page, and closes the panel.
    void SearchButtonOKClick();
    // Cancel and the close button: the panel hides and does not open by
    // hovering again until the housekeeping tick allows it (Tag 1); the
    // main window's point list gets the keyboard when it can take it.
    void SearchButtonCancelClick();
    // The combo box gets / loses the keyboard: the Waypoint menu's editing
    // keys act on the typed text meanwhile.
    void SearchComboEnter();
    void SearchComboExit();
    void SearchComboKeyPress();
    void SearchComboSelect();
    // Clears the history.
    void Image12Click();
    // Opens the search window instead of the panel.
    void Image5Click();

    // The right-click menu.
    void PopupMenuRightMouseClickPopup();
    void Map_M_StreetviewClick();
    void Map_M_NewVexaFavoriteClick();
    // Asks the page for the tips around the clicked place ("findvexatip").
    void Map_M_FindVexaTipsClick();
    void Map_M_AddFromPicClick();
    void Map_M_TrafficInfoClick();

    // The route menu. Open: another open tab's route switches to that tab; a
    // video route's track opens as a new document; any other route is
    // downloaded from the website into the cache folder and opened, else
    // the user is told it could not be downloaded.
    void M_PopRoute_OpenClick();
    void M_PopRoute_DisplayClick();
    // A video route's preview in the route library.
    void M_PopRoute_VideoClick();

private:
    bool Field(const QString &name, const QString &text);
    // Downloads the route file into the cache folder and opens it; false when
    // the download failed or the name is no usable file name.
    bool DownloadAndOpen(const QString &fileName);

    FormVexaState &F;
    Services &S;
    TFormMaps &doc_;
};
