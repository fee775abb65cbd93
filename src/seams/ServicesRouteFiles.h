#pragma once
// What the main window asks of the route files: opening, saving in the own
// formats, ITN/OV2 and GPX, and the File menu commands.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

class ServicesRouteFiles : public ServiceCalls
{
public:
    ~ServicesRouteFiles() override;

    // Opens the file in a tab (reusing the tab that shows it); false when it
    // failed, the failure already reported.
    virtual bool BestandOpenenInTab(const QString &path)
    {
        record("BestandOpenenInTab", path);
        return false;
    }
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
    virtual void SaveGPX(const QString &file, bool newFile, bool ignoreTracks)
    {
        record("SaveGPX", file, newFile, ignoreTracks);
    }
    // The current document as GPX 1.0 with one route and, with useTracks and
    // a track text, one track: the file a cloud upload sends. True when the
    // whole file was written.
    virtual bool SaveGPX_TomTom(const QString &file, bool newFile, bool useTracks)
    {
        record("SaveGPX_TomTom", file, newFile, useTracks);
        return false;
    }
    virtual void SaveGPX_TrackOnly(const QString &fileName, const QString &trackText)
    {
        record("SaveGPX_TrackOnly", fileName, trackText);
    }
    virtual void SavePOI(const QString &file, bool forceImage) { record("SavePOI", file, forceImage); }
    virtual void SaveVXR(const QString &file, bool newFile, bool ownPOIFile)
    {
        record("SaveVXR", file, newFile, ownPOIFile);
    }
    virtual void SaveVXP(const QString &file) { record("SaveVXP", file); }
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
    virtual void M_File_LibraryClick(QObject *sender) { record("M_File_LibraryClick", sender); }
    virtual void M_File_MaximizeClick(QObject *sender) { record("M_File_MaximizeClick", sender); }
    virtual void M_File_PropertiesClick(QObject *sender) { record("M_File_PropertiesClick", sender); }
    virtual void M_File_NextFileClick(QObject *sender) { record("M_File_NextFileClick", sender); }
};
