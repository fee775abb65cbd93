#pragma once
// The POI sets, warnings and sounds as the main window and the other
// subsystems reach them (Services::POIs). The main window registers it:
//     services.POIs.replace(std::make_unique<POIsServices>(state, services));
// Windows and commands that are not built yet keep the answers of the seam.

#include "ServicesPOIs.h"

#include "SoundPlayback.h"

#include <memory>

struct FormVexaState;
class RouteSounds;
class Services;
class TFormInstallPOI;

class POIsServices : public ServicesPOIs
{
public:
    // soundsFolder: the installation's shared data folder that holds
    // "default.ogg" and "default.mp3" (ending in "/"; empty when there is
    // none). player makes
    // the sound output when the first sound plays (Qt Multimedia unless given).
    POIsServices(FormVexaState &state, Services &services, const QString &soundsFolder = QString(),
                 SoundPlayback::PlayerFactory player = {});
    ~POIsServices() override;

    // The sounds of an own route file on a TomTom (RouteSounds.h).
    bool AddSounds(const QString &device, const QString &kind, const QString &source, const QString &target,
                   bool newFile) override;
    void DeleteAdditionalFiles(const QString &kind, const QString &listFile) override;
    // Playing sounds (SoundPlayback.h).
    void Afspelen(const QString &soundFile, int slot) override;
    void StopPlaying() override;
    void ReleaseAudio() override;

    // The editors of the selected point: its warning sound (ui/FormSounds.h),
    // its note (ui/FormWaypointNotes.h); the Garmin proximity alert of the
    // document (ui/FormGpiSound.h) and the two Garmin hints (ui/FormGpiHints.h).
    bool SoundWindowAvailable() override { return true; }
    void ShowFormSounds() override;
    void ShowFormWaypointNotes() override;
    void ShowFormGpiSound() override;
    void ShowFormGpiImage() override;
    void ShowFormGpiPossible() override;

    // The publish window for the current POI document (ui/FormXML.h).
    void ShowFormXML() override;
    // The POI set chooser (ui/FormInstallPOI.h), shown modally; raised when
    // it is open already.
    void ShowFormInstallPOI(const QString &target) override;
    bool FormInstallPOIShown() override { return installWindow_ != nullptr; }
    // The navigator-not-found choice (ui/FormSavePOIsTo.h); its answer is
    // also left in the main window's LabelCopyPOI.
    int ShowFormSavePOIsTo(QString &folder) override;
    // Installs the chosen POI sets (POIInstallation.h); from the set chooser
    // (LabelTomTom's Tag 1) the progress panel stands over it.
    void POIsInstalleren() override;
    // The copy of a POI file into map folders of the TomTom (ui/FormCopyPOI.h).
    bool ShowFormCopyPOI(const QString &poiFile, bool handheld) override;
    // POI files shown on every map (POIsOnMap.h) and their window
    // (ui/FormPOIsDisplay.h); the list boxes given, when they are lists,
    // receive the names and point lines read.
    void ReadMyPOIS(const QString &poiFile, QWidget *listBox1, QWidget *listBox2, bool addToUserList,
                    bool touristInformation) override;
    // The name the last ReadMyPOIS stored; empty when it failed.
    QString mijnPOInaam() const { return mijnPOInaam_; }
    void ShowFormPOIsDisplay() override;
    // The tourist-information window (ui/FormTIM.h) and the files its sets
    // left in the data folder.
    void ShowFormTIM() override;
    QStringList TIMBestanden() override { return timFiles_; }
    void ClearTIMBestanden() override { timFiles_.clear(); }
    // The hotel search dialog (ui/FormHotel.h): true when OK gave a query.
    bool ShowFormHotel(const QString &hotel) override;
    // TomTom HOME (TomTomHome.h).
    QString GetHOMEDownLoadLocatie() override;
    bool RunTTHOME(const QString &argument) override;

private:
    FormVexaState &state_;
    Services &services_;
    QString soundsFolder_;
    TFormInstallPOI *installWindow_ = nullptr;
    QString mijnPOInaam_;
    QStringList timFiles_;
    std::unique_ptr<RouteSounds> routeSounds_;
    SoundPlayback playback_;
};
