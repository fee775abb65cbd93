#pragma once
// The route files as the main window and the other subsystems reach them
// (Services::RouteFiles): the road from a file name to a filled document tab,
// the reader chosen by a file's ending, the question before a modified
// document closes, and the itinerary writer. The main window registers it:
//     services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));

#include "FileMenu.h"
#include "GpxReader.h"
#include "GpxWriter.h"
#include "OwnContainers.h"
#include "SaveCommands.h"
#include "SizeCommands.h"
#include "TempCopies.h"

#include "ServicesRouteFiles.h"

#include <memory>

struct FormVexaState;
class Services;
class GpxReader;
class PointsOffTheEarthReadings;

class RouteFilesServices : public ServicesRouteFiles
{
public:
    RouteFilesServices(FormVexaState &state, Services &services);
    ~RouteFilesServices() override;

    void ShowFormImportGPXForCapture() override;
    // The import windows of the further formats: the GPX reader's windows
    // (ImportDialogs.h).
    void ImportProgressShow() override;
    void ImportProgressCount(int count) override;
    void ImportProgressClose() override;
    bool ImportCtrlHeld() override;
    void ShowFormImportGPX(const TImportChoice &choice) override;
    void ShowFormImportTracksGDB(const QString &caption, const QStringList &names, bool offerAll) override;

    // --- What the file being opened is; each keeps its value until the next
    // open, so the commands that run while its tab is set up can read it.
    // The point count is checked against the route limit once the tab shows.
    bool CheckSize = false;
    // The file becomes a new, unnamed, modified document.
    bool Import = false;
    // Read by the GPX reader: one part of the file is wanted.
    bool OpenPartOfGPX = false;
    // Where the file came from (a temporary copy and its device origin).
    TFileOrigin Origin;

    // Opens the file in a tab and hands its page the data: true when a tab
    // now shows it and its page took the data. A file that a tab shows
    // already brings that tab to the front; an unchanged "New File" start tab
    // gives way to the file. When the page does not report within its wait,
    // the tab stays and the page gets its data once it reports.
    bool BestandOpenenInTab(const QString &path) override;
    bool GeldigBestandsType(const QString &path) override;
    bool ReadableFileCheck(const QString &path) override;
    // The one check of points off the earth (PointsOnEarth.h) and the
    // readings that tell how many were left out.
    bool PointOnEarth(QStringView lat, QStringView lon) override;
    void ReadingBegins(const QString &file) override;
    void ReadingEnds() override;
    // The file passes ReadableFileCheck, can be read and has an ending the
    // program opens; the failure is reported in an information box.
    bool BestandOpenenCheck(const QString &Naam);
    bool BestandOpenen(const QString &Naam, TListView *L1, TListView *L2, TFormMaps *Form) override;

    // The question before a document closes: 6 go on (saved, or nothing to
    // save), 7 the user chose not to save, 2 keep the document open.
    int SaveCurrentFile(TFormMaps *Form) override;

    void SaveITN(const QString &file, bool newFile, bool prepareForOwnRoute) override;
    // The itinerary's author rule (ItineraryFile.h), for the writers of the
    // further formats.
    QString NaamVanAuteur(TFormMaps &document, bool newFile) override;
    bool ImportGPXHD(const QString &sourcePath, const QString &targetPath) override;

    // The GPX writers (GpxWriter.h).
    bool SaveGPX(const QString &file, bool newFile, bool ignoreTracks) override;
    bool SaveGPX_New(const QString &file, bool newFile, bool ignoreTracks) override;
    bool SaveGPX_WPT(const QString &file) override;
    bool SaveDocumentGPX(TFormMaps &document, GpxSave kind, const QString &file, bool newFile,
                         bool ignoreTracks) override;
    bool SaveGPX_TomTom(const QString &file, bool newFile, bool useTracks) override;
    void ReduceTracksForTomTom() override;
    bool SaveGPX_TrackOnly(const QString &fileName, const QString &trackText) override;
    bool SaveFAVsInGPX(const QString &fileName) override;
    GpxWriter &gpxWriter() { return gpxWriter_; }

    // TomTom POI files and their icons (PoiFile.h), the own route and POI
    // files (OwnContainers.h).
    bool SavePOI(const QString &file, bool forceImage) override;
    bool SaveVXR(const QString &file, bool newFile, bool ownPOIFile) override;
    bool SaveVXP(const QString &file) override;
    bool ImportPOI2(const QString &file, QStringList *names, QStringList *lines, TFormMaps *window) override;
    QStringList UnpackPoiContainerBitmaps(const QString &container, const QString &folder) override;
    bool ImportITN(const QString &file, TListView &lines, TListView &names, TFormMaps *window) override;
    bool ImportVXR(const QString &file, TListView &lines, TListView &names) override;
    void PlaatjeOpenenBijPOI(const QString &fileName, TFormMaps *window) override;
    bool PlaatjeOpslaanBijPOI(TFormMaps *document, const QString &fileName, bool force = false) override;
    OwnContainers &ownContainers() { return *containers_; }
    // The import windows of the GPX reader.
    GpxImportUi &gpxImportUi() { return *gpxUi_; }

    // The File menu (FileMenu.h).
    void M_File_NewClick(QObject *sender) override;
    void M_File_OpenClick(QObject *sender) override;
    void M_File_ImportClick(QObject *sender) override;
    void M_File_CloseFileClick(QObject *sender) override;
    void M_File_NextFileClick(QObject *sender) override;
    void M_File_PreviousFileClick(QObject *sender) override;
    void M_File_LibraryClick(QObject *sender) override;
    void M_File_PropertiesClick(QObject *sender) override;
    void M_File_PrintClick(QObject *sender) override;
    void M_File_DocumentClick(QObject *sender) override;
    void M_File_OpenRoadBookClick(QObject *sender) override;
    void M_File_DebugClick(QObject *sender) override;
    void M_File_DeviceMessageClick(QObject *sender) override;
    void M_File_DevicesInRegistryClick(QObject *sender) override;
    void M_File_InsertClick(QObject *sender) override;
    void M_File_MaximizeClick(QObject *sender) override;
    void M_File_Convert1Click(QObject *sender) override;
    // Save and Save as (SaveCommands.h).
    void M_File_SaveClick(QObject *sender) override;
    void M_File_SaveAsClick(QObject *sender) override;
    void M_File_XMLClick(QObject *sender) override;
    void TimerUpdateOptionsTimer() override;
    // The Size submenu and the POI sort (SizeCommands.h).
    void M_File_ReduceClick(QObject *sender) override;
    void M_File_SizeClick(QObject *sender) override;
    void M_File_ExpandClick(QObject *sender) override;
    void M_File_SortClick(QObject *sender) override;
    void M_File_SplitClick(QObject *sender) override;

    // Reads a GPX file with the import windows (ImportDialogs.h).
    bool ImportGPX(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex,
                   bool DoSelect) override;
    // Whether the file reads, with the reader of its ending and without a
    // word to the user, into the points of these point lines: as many, each
    // at the same place up to what a format's rounding moves it (a few
    // hundred-thousandths of a degree). Names and kinds are not compared: a
    // format may hold a name only in a replacement, or no leg flags. What an
    // opening leaves for the tab it fills (the size check, the Navigon mark)
    // stays as it was.
    bool ReadsAsPoints(const QString &Naam, const QStringList &lines);

    // Once a GPX file is read into a document: a damaged file and a thinned
    // reading are told, and a thinned document is marked (lblThinned) so
    // that Save asks before it writes over the file.
    void TellWhatTheReadingLeftOut(const QString &Naam, const GpxReader &reader, TFormMaps &Form);

    // The last ".rte" read was a Navigon route, not an OziExplorer one: its
    // tab records ".rt3", so Save writes the Navigon form under its name.
    bool navigonRouteRead = false;

private:
    // Reads the file with the reader of its ending (FormatCode.h); the
    // ending is known to be one the program opens.
    bool ReadByEnding(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *Form);
    // The steps of BestandOpenenInTab (OpenInTab.cpp).
    // A new tab (its number n) with the file read into it; null when the
    // file was not read (the tab gone again).
    TFormMaps *ReadIntoNewTab(const QString &Naam, const QString &asked, int &n);
    // The document's origin, tab caption, name and ending; a foreign file
    // becomes a new unnamed document.
    void NameOpenedDocument(TFormMaps &form, int n, const QString &Naam, const QString &asked,
                            bool navigonRoute, bool gpxPart);
    // The recent files, the document's first state and its tab to the front.
    void ShowOpenedDocument(TFormMaps &form, int n);
    // A route kept as a POI file becomes a route again.
    void ConvertRouteKeptAsPoi(int n);
    // The opened document, shown, has its first row selected and the
    // keyboard in the point list.
    void SelectFirstRow(TFormMaps &form);

    FormVexaState &state_;
    Services &services_;
    bool opening_ = false; // an open runs (its hourglass shows)
    std::unique_ptr<GpxImportUi> gpxUi_;
    GpxWriter gpxWriter_;
    std::unique_ptr<FileMenu> fileMenu_;
    std::unique_ptr<OwnContainers> containers_;
    std::unique_ptr<SaveCommands> save_;
    std::unique_ptr<SizeCommands> size_;
    std::unique_ptr<PointsOffTheEarthReadings> readings_;
};
