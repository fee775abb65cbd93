#pragma once
// What the main window asks of the route files: opening, saving in the own
// formats, ITN/OV2 and GPX, and the File menu commands.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

#include "Coordinates.h"

// What a reader asks in the import choice "FormImportGPX": its layout
// (lblImportGPX.Tag: 2 a database and 5 a KML file offer favourites,
// waypoints and track points with "Always make this choice"; 3 destinations
// or waypoints; 4 favourites or track points, without Cancel), the choices it
// can offer (in layout 3 favourites stands for destinations) and the one
// checked first.
struct TImportChoice
{
    int layout = 2;
    bool favourites = false;
    bool routePoints = false;
    bool trackPoints = false;
    enum Kind { Favourites, RoutePoints, TrackPoints } preselected = RoutePoints;
};

class ServicesRouteFiles : public ServiceCalls
{
public:
    ~ServicesRouteFiles() override;

    // The import choice for a KML text the Google Earth capture took
    // (lblImportGPX.Tag 1): it offers what CanImportRoutePoints and
    // CanImportTrackPoints say and leaves the answer in ImportRoutePoints
    // and ImportTrackPoints. The default chooses nothing.
    virtual void ShowFormImportGPXForCapture() { record("ShowFormImportGPXForCapture"); }

    // --- The import windows, for the readers of the further formats.
    // The progress window "FormImport": ImportProgressShow shows it, disables
    // the main window and pauses its housekeeping timer; ImportProgressCount
    // shows the number and runs the pending events once, so that its Cancel
    // (or its title-bar close) sets StopImport.Tag to 1; ImportProgressClose
    // closes it and gives the main window back. The defaults show nothing
    // and are never cancelled.
    virtual void ImportProgressShow() { record("ImportProgressShow"); }
    virtual void ImportProgressCount(int count) { record("ImportProgressCount", count); }
    virtual void ImportProgressClose() { record("ImportProgressClose"); }
    // Whether Ctrl is held while a reader decides: a held Ctrl sets a stored
    // import choice (Options/OpenRouteTypeFromFile) aside. The default: no.
    virtual bool ImportCtrlHeld()
    {
        record("ImportCtrlHeld");
        return false;
    }
    // The import choice, modal: it clears ImportFavorites, ImportRoutePoints
    // and ImportTrackPoints, and OK sets the one chosen (layouts 2 and 5 also
    // write Options/OpenRouteTypeFromFile). The default chooses nothing.
    virtual void ShowFormImportGPX(const TImportChoice &choice)
    {
        record("ShowFormImportGPX", choice.layout);
    }
    // The picker "FormImportTracksGDB", modal: the names sorted, the first
    // selected; OK sets GeselecteerdeTracks and GeselecteerdeRoute to the
    // chosen name; offerAll adds "Open all and create one route", which sets
    // CreateOneRTE. The default chooses nothing.
    virtual void ShowFormImportTracksGDB(const QString &caption, const QStringList &names, bool offerAll)
    {
        record("ShowFormImportTracksGDB", caption, names, offerAll);
    }
    // Opens the file in a tab (reusing the tab that shows it); false when it
    // failed, the failure already reported.
    virtual bool BestandOpenenInTab(const QString &path)
    {
        record("BestandOpenenInTab", path);
        return false;
    }
    // The check before any reader takes a user's or a device's file: it
    // exists, is an ordinary file and is no larger than Options/MaxOpenFileMB.
    // False when it is not, the reason already shown in the box File > Open
    // shows. The default lets every file through.
    virtual bool ReadableFileCheck(const QString &path)
    {
        record("ReadableFileCheck", path);
        return true;
    }
    // --- Points off the earth: the one check of every reader.
    // Asked of each point a reader reads, with the point line's coordinates
    // (1/100000 degree): false for a point off the earth, a latitude beyond
    // 90 degrees or a longitude beyond 180 (or no finite number), which the
    // reader then leaves out; the route files count it for the file being
    // read (FormVexaState::PointsOffTheEarth). The default answers by the
    // same rule and counts nothing.
    virtual bool PointOnEarth(QStringView lat, QStringView lon) { return !IsOffTheEarth(lat, lon); }
    // One reading of a file by the readers (FileReading below); readings
    // may nest. When the outermost one ends, one message says how many of
    // the file's points were left out. The defaults count and say nothing.
    virtual void ReadingBegins(const QString &) {}
    virtual void ReadingEnds() {}
    // True when the file's ending is one the program opens in a tab.
    virtual bool GeldigBestandsType(const QString &path)
    {
        record("GeldigBestandsType", path);
        return false;
    }
    // Reads the file with the reader of its ending into point lines (L1) and
    // display names (L2); with a document window also its extras. False when
    // it failed, the failure already reported.
    virtual bool BestandOpenen(const QString &path, TListView *L1, TListView *L2, TFormMaps *window)
    {
        record("BestandOpenen", path, L1, L2, window);
        return false;
    }
    // Asks to save a modified document: 6 closing may go on, 7 not saved,
    // 2 closing must stop.
    virtual int SaveCurrentFile(TFormMaps *window)
    {
        record("SaveCurrentFile", window);
        return 6;
    }
    virtual void SaveITN(const QString &file, bool newFile, bool prepareForOwnRoute)
    {
        record("SaveITN", file, newFile, prepareForOwnRoute);
    }
    // The author a written route file names, by the itinerary's rule: Save
    // (newFile false) keeps the document's author, or for an unnamed document
    // takes the current creator; Save as names the document's author only
    // when it has one, and with "add my name" on gives an unnamed document
    // the current creator as its author. The default names none.
    virtual QString NaamVanAuteur(TFormMaps &document, bool newFile)
    {
        record("NaamVanAuteur", &document, newFile);
        return QString();
    }
    // The GPX writers. Each answers true only when the whole file was
    // written; a failed or cancelled write leaves the old file as it was.
    // SaveGPX sets GPX_Opgeslagen to 0 when the user cancelled its format
    // question.
    virtual bool SaveGPX(const QString &file, bool newFile, bool ignoreTracks)
    {
        record("SaveGPX", file, newFile, ignoreTracks);
        return false;
    }
    virtual bool SaveGPX_New(const QString &file, bool newFile, bool ignoreTracks)
    {
        record("SaveGPX_New", file, newFile, ignoreTracks);
        return false;
    }
    // Writes the waypoints of a waypoint part back into its GPX file.
    virtual bool SaveGPX_WPT(const QString &file)
    {
        record("SaveGPX_WPT", file);
        return false;
    }
    // The three writers above for the document handed rather than the
    // current one: what Save and the write-back to a Garmin call.
    enum class GpxSave { Whole, Newer, WaypointPart };
    virtual bool SaveDocumentGPX(TFormMaps &document, GpxSave kind, const QString &file, bool newFile,
                                 bool ignoreTracks)
    {
        record("SaveDocumentGPX", &document, int(kind), file, newFile, ignoreTracks);
        return false;
    }
    // A plain GPX 1.0 route (useTracks false) or track for a TomTom.
    virtual bool SaveGPX_TomTom(const QString &file, bool newFile, bool useTracks)
    {
        record("SaveGPX_TomTom", file, newFile, useTracks);
        return false;
    }
    // Thins GPXTracks to the 4096 points a device track may hold.
    virtual void ReduceTracksForTomTom() { record("ReduceTracksForTomTom"); }
    // A GPX 1.0 track of a coordinate text ("lat,lon|lat,lon|...").
    virtual bool SaveGPX_TrackOnly(const QString &fileName, const QString &trackText)
    {
        record("SaveGPX_TrackOnly", fileName, trackText);
        return false;
    }
    // Turns the favourites list file into a GPX file of waypoints, in place.
    virtual bool SaveFAVsInGPX(const QString &fileName)
    {
        record("SaveFAVsInGPX", fileName);
        return false;
    }
    // The writers of TomTom POI files and the own route and POI files: true
    // only when the whole file was written; the old file stays otherwise.
    // SavePOI also writes the icon files beside the file when they are
    // missing or forceImage asks for them.
    virtual bool SavePOI(const QString &file, bool forceImage)
    {
        record("SavePOI", file, forceImage);
        return false;
    }
    virtual bool SaveVXR(const QString &file, bool newFile, bool ownPOIFile)
    {
        record("SaveVXR", file, newFile, ownPOIFile);
        return false;
    }
    virtual bool SaveVXP(const QString &file)
    {
        record("SaveVXP", file);
        return false;
    }
    // Reads a POI file of any POI ending (".ov2", ".gpi", ".csv", ".vxp")
    // into display names and point lines, row-aligned.
    virtual bool ImportPOI2(const QString &file, QStringList *names, QStringList *lines, TFormMaps *window)
    {
        record("ImportPOI2", file, names, lines, window);
        return false;
    }
    // Unpacks the bitmaps (".bmp", any letter case) a POI container (".vxp")
    // holds into folder, bare names only and never a link; the names
    // unpacked, in the container's order. The default unpacks nothing.
    virtual QStringList UnpackPoiContainerBitmaps(const QString &container, const QString &folder)
    {
        record("UnpackPoiContainerBitmaps", container, folder);
        return {};
    }
    // Reads a GPX file into point lines and display names, row-aligned; with
    // doSelect the user may be asked which of its parts to take.
    virtual bool ImportGPX(const QString &file, TListView &lines, TListView &names, TFormMaps *window,
                           bool doSelect)
    {
        record("ImportGPX", file, &lines, &names, window, doSelect);
        return false;
    }
    // Reads an own route file (".vxr") into point lines and display names,
    // without a document window (no notes, sounds or options). False when it
    // failed, the failure already reported.
    virtual bool ImportVXR(const QString &file, TListView &lines, TListView &names)
    {
        record("ImportVXR", file, &lines, &names);
        return false;
    }
    // Reads an itinerary (".itn") into point lines (L1) and display names
    // (L2); with a document window also its author and one empty note a
    // point. False when it failed, the failure already reported.
    virtual bool ImportITN(const QString &file, TListView &lines, TListView &names, TFormMaps *window)
    {
        record("ImportITN", file, &lines, &names, window);
        return false;
    }
    // Writes the target as one route of the source's route points.
    virtual bool ImportGPXHD(const QString &sourcePath, const QString &targetPath)
    {
        record("ImportGPXHD", sourcePath, targetPath);
        return false;
    }
    // Loads the pictures beside a POI file into the window.
    virtual void PlaatjeOpenenBijPOI(const QString &fileName, TFormMaps *window)
    {
        record("PlaatjeOpenenBijPOI", fileName, window);
    }
    // Writes the document's icon beside the file (when its icon files are
    // missing, or always with force) and shows it; false when a write
    // failed.
    virtual bool PlaatjeOpslaanBijPOI(TFormMaps *document, const QString &fileName, bool force = false)
    {
        record("PlaatjeOpslaanBijPOI", document, fileName, force);
        return true;
    }
    virtual void TimerUpdateOptionsTimer() { record("TimerUpdateOptionsTimer"); }
    // File menu commands.
    virtual void M_File_NewClick(QObject *sender) { record("M_File_NewClick", sender); }
    virtual void M_File_CloseFileClick(QObject *sender) { record("M_File_CloseFileClick", sender); }
    virtual void M_File_SaveClick(QObject *sender) { record("M_File_SaveClick", sender); }
    virtual void M_File_SaveAsClick(QObject *sender) { record("M_File_SaveAsClick", sender); }
    virtual void M_File_Convert1Click(QObject *sender) { record("M_File_Convert1Click", sender); }
    virtual void M_File_SplitClick(QObject *sender) { record("M_File_SplitClick", sender); }
    virtual void M_File_ReduceClick(QObject *sender) { record("M_File_ReduceClick", sender); }
    virtual void M_File_ExpandClick(QObject *sender) { record("M_File_ExpandClick", sender); }
    // The Size submenu opens: sets M_File_Split and M_File_Expand.
    virtual void M_File_SizeClick(QObject *sender) { record("M_File_SizeClick", sender); }
    virtual void M_File_SortClick(QObject *sender) { record("M_File_SortClick", sender); }
    virtual void M_File_LibraryClick(QObject *sender) { record("M_File_LibraryClick", sender); }
    virtual void M_File_MaximizeClick(QObject *sender) { record("M_File_MaximizeClick", sender); }
    virtual void M_File_PropertiesClick(QObject *sender) { record("M_File_PropertiesClick", sender); }
    virtual void M_File_NextFileClick(QObject *sender) { record("M_File_NextFileClick", sender); }
    // The tab before the current one (the last after the first).
    virtual void M_File_PreviousFileClick(QObject *sender) { record("M_File_PreviousFileClick", sender); }
    virtual void M_File_OpenClick(QObject *sender) { record("M_File_OpenClick", sender); }
    virtual void M_File_ImportClick(QObject *sender) { record("M_File_ImportClick", sender); }
    virtual void M_File_PrintClick(QObject *sender) { record("M_File_PrintClick", sender); }
    virtual void M_File_DocumentClick(QObject *sender) { record("M_File_DocumentClick", sender); }
    virtual void M_File_OpenRoadBookClick(QObject *sender) { record("M_File_OpenRoadBookClick", sender); }
    virtual void M_File_DebugClick(QObject *sender) { record("M_File_DebugClick", sender); }
    virtual void M_File_DeviceMessageClick(QObject *sender) { record("M_File_DeviceMessageClick", sender); }
    virtual void M_File_DevicesInRegistryClick(QObject *sender)
    {
        record("M_File_DevicesInRegistryClick", sender);
    }
    virtual void M_File_InsertClick(QObject *sender) { record("M_File_InsertClick", sender); }
    virtual void M_File_XMLClick(QObject *sender) { record("M_File_XMLClick", sender); }
};

// A reader's reading of one file, from its start to every way out: the
// points it leaves out off the earth are told once, when the outermost
// reading ends.
class FileReading
{
public:
    FileReading(ServicesRouteFiles &files, const QString &file) : files_(files) { files_.ReadingBegins(file); }
    ~FileReading()
    {
        try {
            files_.ReadingEnds();
        } catch (...) {
            // Telling is all that is lost.
        }
    }
    FileReading(const FileReading &) = delete;
    FileReading &operator=(const FileReading &) = delete;

private:
    ServicesRouteFiles &files_;
};
