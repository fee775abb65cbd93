#pragma once
// One run of the copy to a navigator: what the route path and the POI list,
// tour and intercom branches share (the document, the device, the staging
// folder, the messages and the copies to each layer).

#include "DriveCopy.h"

#include <QString>

#include <functional>

struct FormVexaState;
class Services;
class TFormMaps;

// How a message names the navigator.
enum class CopyWording { None, Garmin, MyDrive, BMW, Interphone };

struct CopyRun
{
    CopyRun(FormVexaState &state, Services &services, const DriveCopier &drives)
        : F(state), S(services), drives(drives)
    {
    }

    FormVexaState &F;
    Services &S;
    const DriveCopier &drives;

    QString sender; // object name of the command's sender
    TFormMaps *form = nullptr;
    int tab = 0;
    QString caption;              // the tab's caption
    QString path;                 // the tab's path without extension (the prompted name of an unnamed one)
    QString ext;                  // the tab's extension
    bool hasOwnPath = false;      // the document was saved under a name before the command
    bool garmin = false;          // the copy goes to a Garmin (CopyGoesToGarmin)
    QString token;                // the TomTom device token
    QString device;               // drive, portable-device identifier or intercom drive
    bool removeStaging = false;   // the staging file goes at the end
    bool workFileWritten = false; // so does the active-route work file
    QString staging;              // the staging file once named

    // Runs a writer; false when it threw (its file is then left out).
    static bool Write(const std::function<void()> &writer);

    static QString StagingFolder();
    static QString WorkFile(); // the active-route work file
    // The document's file name: tab path and extension, folders removed.
    QString FileName() const;
    bool ActiveRouteSender() const;
    bool ActiveRouteTab() const;
    bool PoiList() const;

    // The text of a message key, in the device wording; while the library
    // is open the file's name follows (forLibrary).
    QString Text(const QString &section, const QString &key, const QString &english, CopyWording wording,
                 const QString &fileForLibrary = QString()) const;
    int Tell(const QString &section, const QString &key, const QString &english, CopyWording wording,
             int flags, const QString &fileForLibrary = QString()) const;
    // Q10; true for Yes.
    bool ReplaceExisting(CopyWording wording, const QString &file) const;
    // M25 for a copy made, else M26 with the cause when one is known.
    void ReportCopy(DeviceCopyResult result, CopyWording wording, const QString &file) const;

    // When taken: Q10 for a document with a path of its own (false on No),
    // else name becomes the numbered name (NumberedName).
    bool ReplaceOrNumber(bool taken, QString &name, const QString &ext, CopyWording wording,
                         const std::function<bool(const QString &)> &exists) const;
    // The tab's caption, "_", n and ext, n the smallest number from 1 for
    // which exists() is false.
    QString NumberedName(const QString &ext, const std::function<bool(const QString &)> &exists) const;

    // Drive paths ("E:\itn\x.itn") on the computer; empty when refused.
    static QString Local(const QString &drivePath);
    static bool DriveFileExists(const QString &drivePath);
    DeviceCopyResult CopyToDrive(const QString &source, const QString &drivePath) const;
    DeviceCopyResult CopyToPortable(const QString &source, const QString &devicePath) const;
};

// Replaces the extension (ExtractFileNameWithoutExt) unless the name ends in
// it already, without regard to case.
QString CopyNameWithExt(const QString &name, const QString &ext);
