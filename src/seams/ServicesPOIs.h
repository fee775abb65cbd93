#pragma once
// What the main window asks of the POI sets, warnings and sounds.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

class ServicesPOIs : public ServiceCalls
{
public:
    ~ServicesPOIs() override;

    // Plays a sound in a slot; a second call stops the one playing.
    virtual void Afspelen(const QString &soundFile, int slot) { record("Afspelen", soundFile, slot); }
    // Stops and frees the sound being played (myStream), if any.
    virtual void StopPlaying() { record("StopPlaying"); }
    virtual void POIsInstalleren() { record("POIsInstalleren"); }
    // Copies a POI file into the data folder's POI folders.
    virtual void ReadMyPOIS(const QString &poiFile, QWidget *listBox1, QWidget *listBox2, bool addToUserList,
                            bool touristInformation)
    {
        record("ReadMyPOIS", poiFile, listBox1, listBox2, addToUserList, touristInformation);
    }
    // Dialogs shown modally; they answer through the state.
    virtual void ShowFormPOIsDisplay() { record("ShowFormPOIsDisplay"); }
    virtual void ShowFormTIM() { record("ShowFormTIM"); }
};
