#include "POIsServices.h"

#include "RouteSounds.h"

#include "TomTomHome.h"
#include "ui/FormInstallPOI.h"
#include "ui/FormSavePOIsTo.h"
#include "ui/FormXML.h"

#include "FormVexaState.h"

#include "Dialogs.h"

POIsServices::POIsServices(FormVexaState &state, Services &services, const QString &soundsFolder,
                           SoundPlayback::PlayerFactory player)
    : state_(state), services_(services),
      routeSounds_(std::make_unique<RouteSounds>(
          state, services, soundsFolder.isEmpty() ? QString() : soundsFolder + QStringLiteral("default.ogg"))),
      playback_(state, services, player ? std::move(player) : SoundPlayback::PlayerFactory(MakeQtAudioPlayer))
{
}

POIsServices::~POIsServices() = default;

bool POIsServices::AddSounds(const QString &device, const QString &kind, const QString &source,
                             const QString &target, bool newFile)
{
    return routeSounds_->AddSounds(device, kind, source, target, newFile);
}

void POIsServices::DeleteAdditionalFiles(const QString &kind, const QString &listFile)
{
    routeSounds_->DeleteAdditionalFiles(kind, listFile);
}

void POIsServices::Afspelen(const QString &soundFile, int slot)
{
    playback_.Afspelen(soundFile, slot);
}

void POIsServices::StopPlaying()
{
    playback_.StopPlaying();
}

void POIsServices::ReleaseAudio()
{
    playback_.ReleaseAudio();
}

void POIsServices::ShowFormXML()
{
    TFormXML dialog(state_, services_);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void POIsServices::ShowFormInstallPOI(const QString &)
{
    if (installWindow_) {
        installWindow_->show();
        installWindow_->raise();
        installWindow_->activateWindow();
        return;
    }
    TFormInstallPOI dialog(state_, services_);
    installWindow_ = &dialog;
    struct Closed
    {
        TFormInstallPOI *&window;
        ~Closed() { window = nullptr; }
    } closed{installWindow_};
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

int POIsServices::ShowFormSavePOIsTo(QString &folder)
{
    state_.LabelCopyPOI.Tag = 0;
    state_.LabelCopyPOI.Caption.clear();
    TFormSavePOIsTo dialog(state_, services_, folder);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
    folder = state_.LabelCopyPOI.Tag == 0 ? QString() : state_.LabelCopyPOI.Caption;
    return state_.LabelCopyPOI.Tag;
}

QString POIsServices::GetHOMEDownLoadLocatie()
{
    return ::GetHOMEDownLoadLocatie();
}

bool POIsServices::RunTTHOME(const QString &argument)
{
    return ::RunTTHOME(argument) != 0;
}
