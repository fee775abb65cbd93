#pragma once
// What the main window asks of the POI sets, warnings and sounds.

#include "ServiceCalls.h"
#include "ServiceTypes.h"
#include "StateControls.h"

#include <QList>

// The controls of the POI installation window that follow the main window
// while it is disabled around a long operation: the window registers them
// while an installation runs and shows their state on its widgets.
struct POIInstallationControls
{
    QList<StateControl *> ListBoxes;
    QList<StateControl *> BitmapButtons;
    // Push buttons: Tag 1 marks one that the main window switched off, so that
    // the ones the installation window disabled itself stay disabled.
    QList<StateControl *> PushButtons;
    QList<StateControl *> Panels; // Panel5 and Panel6
};

class ServicesPOIs : public ServiceCalls
{
public:
    ~ServicesPOIs() override;

    // The files of the installed tourist-information set, in order.
    virtual QStringList TIMBestanden()
    {
        record("TIMBestanden");
        return {};
    }
    // Empties that list (the files themselves are removed by
    // ServicesPlanning::RemoveTIMFiles, TouristInfoFiles.h).
    virtual void ClearTIMBestanden() { record("ClearTIMBestanden"); }
    // The hotel search dialog for the hotel text of a map page, shown
    // modally; true when the user asked to book.
    virtual bool ShowFormHotel(const QString &hotel)
    {
        record("ShowFormHotel", hotel);
        return false;
    }
    // Plays a sound in a slot; a second call stops the one playing.
    virtual void Afspelen(const QString &soundFile, int slot) { record("Afspelen", soundFile, slot); }
    // Stops and frees the sound being played (myStream), if any.
    virtual void StopPlaying() { record("StopPlaying"); }
    // Releases the sound output for good (at the close).
    virtual void ReleaseAudio() { record("ReleaseAudio"); }
    // Updates the POI sets installed on the navigator (F8).
    virtual void POIsInstalleren()
    {
        record("POIsInstalleren");
        ReportFeatureNotAvailable(QStringLiteral("Update current POI files"));
    }
    // The POI installation window (TFormInstallPOI) for the target text the
    // caller put in the main window's LabelTomTom; brought to the front when
    // it is open already.
    virtual void ShowFormInstallPOI(const QString &target)
    {
        record("ShowFormInstallPOI", target);
        ReportFeatureNotAvailable(QStringLiteral("Install POIs"));
    }
    virtual bool FormInstallPOIShown() { return false; }
    // Asks where POI files go when no navigator was found (TFormSavePOIsTo):
    // 0 cancelled, 1 a folder (stored in InstallPOI/Path), 2 the HOME download
    // folder; folder is set for 1 and 2.
    virtual int ShowFormSavePOIsTo(QString &folder)
    {
        record("ShowFormSavePOIsTo");
        folder.clear();
        ReportFeatureNotAvailable(QStringLiteral("Install POIs"));
        return 0;
    }
    // Copies a POI file with its icons into map folders of the current TomTom
    // that the user chooses (TFormCopyPOI); handheld for the handheld, else a
    // drive. True when it copied (the main window's POICopy Tag 1).
    virtual bool ShowFormCopyPOI(const QString &poiFile, bool handheld)
    {
        record("ShowFormCopyPOI", poiFile, handheld);
        return ReportFeatureNotAvailable(QStringLiteral("Copy POIs to TomTom"));
    }
    // Undoes what a list file beside an itinerary installed on the navigator
    // ("COM" a drive, "PDA" the handheld): the ".vxs" of the route's sounds
    // or the ".dud" of a trip set names POI categories, whose files and
    // warnings go, with the route's own copy (".vxf"), then the list file.
    virtual void DeleteAdditionalFiles(const QString &kind, const QString &listFile)
    {
        record("DeleteAdditionalFiles", kind, listFile);
    }
    // The folder (ending in a separator) from which TomTom HOME takes
    // downloaded packages; empty when there is none.
    virtual QString GetHOMEDownLoadLocatie()
    {
        record("GetHOMEDownLoadLocatie");
        return {};
    }
    // Starts TomTom HOME with the argument; false when it cannot be found or
    // started (the caller shows M50).
    virtual bool RunTTHOME(const QString &argument)
    {
        record("RunTTHOME", argument);
        return false;
    }
    // Installs the point sounds of the current own route file with the
    // itinerary written from it (source) that was just copied to target on
    // the device ("COM" a drive, "PDA" the handheld; kind "ITN" or "GPX");
    // newFile when the document has no file name yet. False when a file on
    // the navigator could not be written.
    virtual bool AddSounds(const QString &device, const QString &kind, const QString &source,
                           const QString &target, bool newFile)
    {
        record("AddSounds", device, kind, source, target, newFile);
        return true;
    }
    // Copies a POI file into the data folder's POI folders.
    virtual void ReadMyPOIS(const QString &poiFile, QWidget *listBox1, QWidget *listBox2, bool addToUserList,
                            bool touristInformation)
    {
        record("ReadMyPOIS", poiFile, listBox1, listBox2, addToUserList, touristInformation);
    }
    // Dialogs shown modally; they answer through the state.
    virtual void ShowFormPOIsDisplay() { record("ShowFormPOIsDisplay"); }
    virtual void ShowFormTIM() { record("ShowFormTIM"); }
    // The publishing window of the POI catalogues (TFormXML) for the current
    // POI document, saved as it is published.
    virtual void ShowFormXML()
    {
        record("ShowFormXML");
        ReportFeatureNotAvailable(QStringLiteral("Publish in XML"));
    }
    // The modal hint about the icons of Garmin POI files (TFormGpiImage).
    virtual void ShowFormGpiImage() { record("ShowFormGpiImage"); }
    // The hint that a Garmin POI file can hold more than a CSV file.
    virtual void ShowFormGpiPossible() { record("ShowFormGpiPossible"); }
    // The modal editors of the selected point: its note (TFormWaypointNotes),
    // its sound (TFormSounds) and its Garmin proximity sound (TFormGpiSound).
    virtual void ShowFormWaypointNotes()
    {
        record("ShowFormWaypointNotes");
        ReportFeatureNotAvailable(QStringLiteral("Notes"));
    }
    // Whether the sound editor exists: Add sound asks before it prepares the
    // document's sound list. The do-nothing implementation says it is not
    // available and answers false.
    virtual bool SoundWindowAvailable()
    {
        record("SoundWindowAvailable");
        return ReportFeatureNotAvailable(QStringLiteral("Add sound"));
    }
    virtual void ShowFormSounds() { record("ShowFormSounds"); }
    virtual void ShowFormGpiSound()
    {
        record("ShowFormGpiSound");
        ReportFeatureNotAvailable(QStringLiteral("Add sound"));
    }

    // The POI installation window registers its controls when it opens and
    // nullptr when it closes; the main window reads them. Not recorded: the
    // main window asks on every change of its enabled state.
    void RegisterInstallationControls(POIInstallationControls *controls) { installationControls_ = controls; }
    POIInstallationControls *InstallationControls() const { return installationControls_; }

private:
    POIInstallationControls *installationControls_ = nullptr;
};
