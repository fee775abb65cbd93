/*
 * Puts one object in front of the POI windows, the route sounds and the sound playback. Calls
 * about sounds pass straight on to RouteSounds or SoundPlayback, while the window methods build
 * their dialog on the stack and run it modally, so a dialog lives no longer than the call. Results
 * come back through the main window's state, through the dialog itself or through members kept
 * here, such as the name that ReadMyPOIS stored.
 */
#include "POIsServices.h"

#include "POIInstallation.h"
#include "POIsOnMap.h"
#include "RouteSounds.h"

#include "TomTomHome.h"
#include "ui/FormCopyPOI.h"
#include "ui/FormHotel.h"
#include "ui/FormGpiHints.h"
#include "ui/FormGpiSound.h"
#include "ui/FormInstallPOI.h"
#include "ui/FormPOIsDisplay.h"
#include "ui/FormSavePOIsTo.h"
#include "ui/FormSounds.h"
#include "ui/FormTIM.h"
#include "ui/FormWaypointNotes.h"
#include "ui/FormXML.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Dialogs.h"
#include "Language.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include <QDialog>

// routeSounds_ gets the full path of "default.ogg", or an empty path when there is no sounds
// folder; the bare file name is not passed on, as it would be looked up in the working directory.
// An empty player factory is replaced by the Qt one.
POIsServices::POIsServices(FormVexaState &state, Services &services, const QString &soundsFolder,
                           SoundPlayback::PlayerFactory player)
    : state_(state), services_(services), soundsFolder_(soundsFolder),
      routeSounds_(std::make_unique<RouteSounds>(
          state, services, soundsFolder.isEmpty() ? QString() : soundsFolder + QStringLiteral("default.ogg"))),
      playback_(state, services, player ? std::move(player) : SoundPlayback::PlayerFactory(MakeQtAudioPlayer))
{
}

// Defined here because the header only forward-declares RouteSounds, and unique_ptr needs the
// complete type to delete it.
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

namespace {

// Drops the dialog's result; callers that need an answer read it from the dialog or the state
// afterwards, or call the seam themselves as ShowFormHotel does.
void ShowModal(QDialog &dialog)
{
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

} // namespace

void POIsServices::ShowFormSounds()
{
    // With no document open there is no point to edit, so no window appears.
    if (!state_.CurrentFormMaps)
        return;
    TFormSounds dialog(state_, services_, *routeSounds_,
                       soundsFolder_.isEmpty() ? QString() : soundsFolder_ + QStringLiteral("default.ogg"));
    ShowModal(dialog);
}

void POIsServices::ShowFormWaypointNotes()
{
    if (!state_.CurrentFormMaps)
        return;
    TFormWaypointNotes dialog(state_);
    ShowModal(dialog);
}

void POIsServices::ShowFormGpiSound()
{
    if (!state_.CurrentFormMaps)
        return;
    TFormGpiSound dialog(state_, services_,
                         soundsFolder_.isEmpty() ? QString() : soundsFolder_ + QStringLiteral("default.mp3"));
    ShowModal(dialog);
}

void POIsServices::ShowFormGpiImage()
{
    TFormGpiImage dialog;
    ShowModal(dialog);
}

void POIsServices::ShowFormGpiPossible()
{
    TFormGpiPossible dialog;
    ShowModal(dialog);
}

void POIsServices::ShowFormXML()
{
    TFormXML dialog(state_, services_);
    ShowModal(dialog);
}

void POIsServices::ShowFormInstallPOI(const QString &)
{
    // The modal window runs its own event loop, so this method can be called again while the first
    // call still waits below; the second call only brings the window forward.
    if (installWindow_) {
        installWindow_->show();
        installWindow_->raise();
        installWindow_->activateWindow();
        return;
    }
    TFormInstallPOI dialog(state_, services_);
    installWindow_ = &dialog;
    // Clears installWindow_ on whatever way the method is left. Being declared after the dialog,
    // it is destroyed before it, so the pointer never outlives the window that FormInstallPOIShown
    // and POIsInstalleren ask about.
    struct Closed
    {
        TFormInstallPOI *&window;
        ~Closed() { window = nullptr; }
    } closed{installWindow_};
    ShowModal(dialog);
}

void POIsServices::POIsInstalleren()
{
    POIInstallation run(state_, services_, state_.LabelTomTom.Tag == 1 ? installWindow_ : nullptr);
    run.Run();
}

bool POIsServices::ShowFormCopyPOI(const QString &poiFile, bool handheld)
{
    TFormCopyPOI dialog(state_, services_, poiFile, handheld);
    ShowModal(dialog);
    return dialog.Copied();
}

bool POIsServices::ShowFormHotel(const QString &hotel)
{
    TFormHotel dialog(state_, hotel);
    const int result = CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
    // OK with an empty query counts as no answer.
    return result == QDialog::Accepted && !state_.BookString.isEmpty();
}

int POIsServices::ShowFormSavePOIsTo(QString &folder)
{
    // The answer is reset first, so a window closed without a choice leaves Tag 0 and not the
    // answer of an earlier call; folder then comes back empty.
    state_.LabelCopyPOI.Tag = 0;
    state_.LabelCopyPOI.Caption.clear();
    TFormSavePOIsTo dialog(state_, services_, folder);
    ShowModal(dialog);
    folder = state_.LabelCopyPOI.Tag == 0 ? QString() : state_.LabelCopyPOI.Caption;
    return state_.LabelCopyPOI.Tag;
}

QString POIsServices::GetHOMEDownLoadLocatie()
{
    // The leading "::" picks the free function; without it the method would call itself without
    // end.
    return ::GetHOMEDownLoadLocatie();
}

bool POIsServices::RunTTHOME(const QString &argument)
{
    return ::RunTTHOME(argument) != 0;
}

void POIsServices::ReadMyPOIS(const QString &poiFile, QWidget *listBox1, QWidget *listBox2,
                              bool addToUserList, bool touristInformation)
{
    QStringList names, points;
    // A failed read gives an empty name and leaves both lists empty, so the boxes below are
    // cleared rather than left with the points of the previous file.
    mijnPOInaam_ =
        ReadPoiFileForMaps(state_, services_, poiFile, &names, &points, addToUserList, touristInformation);
    if (auto *list = qobject_cast<QListWidget *>(listBox1)) {
        list->clear();
        list->addItems(names);
    }
    if (auto *list = qobject_cast<QListWidget *>(listBox2)) {
        list->clear();
        list->addItems(points);
    }
}

void POIsServices::ShowFormPOIsDisplay()
{
    // Inside the Preferences dialog: its display switch and the language
    // being chosen there.
    QCheckBox *preferencesSwitch = nullptr;
    QString preferencesLanguage;
    // Only while the Preferences dialog is at work is its window searched for among the top-level
    // windows; otherwise the switch stays null and the language empty.
    if (state_.BezigMetVoorkeuren == 1) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() != u"FormOptions")
                continue;
            preferencesSwitch = window->findChild<QCheckBox *>(QStringLiteral("CheckBox25"));
            if (const auto *language = window->findChild<QComboBox *>(QStringLiteral("ComboBox1")))
                preferencesLanguage = language->currentText();
        }
    }
    // Declared before the dialog and therefore destroyed after it, so the preview covers the
    // dialog's whole life.
    LanguagePreview preview;
    preview.Begin(state_.BezigMetVoorkeuren == 1, preferencesLanguage);
    TFormPOIsDisplay dialog(
        state_, services_,
        [this](const QString &file, bool addToList) {
            // No list boxes are filled here; the window only needs the stored name, which is read
            // straight after the call that set it.
            ReadMyPOIS(file, nullptr, nullptr, addToList, false);
            return mijnPOInaam_;
        },
        preferencesSwitch,
        DialogOwner(qobject_cast<QWidget *>(services_.MainWindow->Component(QStringLiteral("FormVexa")))));
    ShowModal(dialog);
}

void POIsServices::ShowFormTIM()
{
    TFormTIM dialog(state_, services_, timFiles_,
                    qobject_cast<QWidget *>(services_.MainWindow->Component(QStringLiteral("FormVexa"))));
    ShowModal(dialog);
}
