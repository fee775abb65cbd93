#pragma once
// The commands of the main window's File menu that act on documents as a
// whole: new, open, import, close, next, the library, properties, print, the
// small switches, the maximised map, converting between route and POI list,
// publishing in XML and the options refresh after a conversion. Plain logic
// on the main-window state; the main window, the map pages and the other
// subsystems are reached through the services, so tests run it without a
// window.

#include <QString>

class QObject;
class Services;
class TFormMaps;
struct FormVexaState;

// The folder File > Open starts in, and Save as of a document that has none
// of its own: the one the user was in last, else the route folder in the
// user's Documents folder (VexaDocLocatie), never the program's data folder.
QString DialogStartFolder(const FormVexaState &state);
// The open dialog's filters when the language file has none (S28_): twenty
// entries, "Vexa Files" first, "TomTom Files" fourth, "Garmin Files" seventh,
// "All Files" last.
QString BuiltInOpenFilter();
// The import dialog's filters when the language file has none (S18): five
// entries.
QString BuiltInImportFilter();
// The open dialog's first filter: "Vexa Files" (1) while Options/
// VexaFileTypeDefault is 1, else "Garmin Files" (7) in Garmin mode, else
// "TomTom Files" (4).
int OpenDialogStartFilter(bool garminMode, int vexaFileTypeDefault);
// A tab caption while its map fills the window: a no-break space, then the
// route distance in parentheses. Blanks of a file name stay apart from it, so
// RestoredTabCaption gives the caption back exactly.
QString MaximisedTabCaption(const QString &caption, const QString &distance);
QString RestoredTabCaption(const QString &caption);
// The composite type the last point of a POI list gets as a route's
// destination: the swap flags go (only the first of 1100, 1000, 100 that the
// type reaches), a waypoint, visited or not, skipped or not, becomes the
// matching destination.
int DestinationTypeOf(int type);

// Always save in ANSI: inverts the item's check (M_File_AlwaysAsANSI of the
// state, as it was before the click) and remembers the new one in
// Options/ITNsaveANSI.
void M_File_AlwaysAsANSIClick(FormVexaState &state);

class FileMenu
{
public:
    FileMenu(FormVexaState &state, Services &services);

    // How many seconds the options refresh waits for the page to allow a
    // repaint before it applies the options anyway.
    static constexpr int kOptionsRefreshTries = 30;

    void M_File_NewClick(QObject *sender);
    void M_File_OpenClick(QObject *sender);
    void M_File_ImportClick(QObject *sender);
    void M_File_CloseFileClick(QObject *sender);
    void M_File_NextFileClick(QObject *sender);
    void M_File_PreviousFileClick(QObject *sender);
    void M_File_LibraryClick(QObject *sender);
    void M_File_PropertiesClick(QObject *sender);
    void M_File_PrintClick(QObject *sender);
    void M_File_DocumentClick(QObject *sender);
    void M_File_OpenRoadBookClick(QObject *sender);
    void M_File_DebugClick(QObject *sender);
    void M_File_DeviceMessageClick(QObject *sender);
    void M_File_DevicesInRegistryClick(QObject *sender);
    void M_File_InsertClick(QObject *sender);
    void M_File_MaximizeClick(QObject *sender);

    // Route to POI list and back (FileConvert.cpp). Sender M_File_SaveAs asks
    // nothing; with ConvertVexaRouteTracks 1 a route kept as a POI file
    // becomes a route again, named before its "-vexaroute-" mark.
    void M_File_Convert1Click(QObject *sender);
    void M_File_XMLClick(QObject *sender);
    void XMLMaken();
    // The one-shot tick of TimerUpdateOptions.
    void TimerUpdateOptionsTimer();

private:
    // The tab of File > New under its busy sign; false when the connection
    // check found no connection (no tab is left then).
    bool NewTab();
    void ShowTabBeside(int step);
    void RouteToPOIList(TFormMaps &form);
    void POIListToRoute(TFormMaps &form);

    FormVexaState &state_;
    Services &services_;
    int optionsRefreshTicks_ = 0; // ticks without the page's "mapmayrepaint" 1
};
