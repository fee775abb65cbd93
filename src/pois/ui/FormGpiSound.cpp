/*
 * Edits the alert sound and its distance on working copies and writes them to the current tab's
 * entries in PerTab on OK. The constructor fills MyTmpSound, MyTmpDist and VorigeKeus from the
 * tab, and the click handlers change them from there. Every custom file comes in through
 * SpeedButton3Click, which the custom radio button, the play button and OK also call when no sound
 * data is held yet. VorigeKeus remembers the last choice that worked, so a cancelled or failed
 * file choice can put the radio buttons back. OK and Cancel both end in done, which stops the
 * playing before the preview files go.
 */
#include "FormGpiSound.h"

#include "DialogSounds.h"
#include "POIMessages.h"
#include "SoundFiles.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "PointLine.h"
#include "Services.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlaceChild.h"
#include "Settings.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// The first three bytes of the data are its type tag: "wav" in any case gives GarminTmp.wav,
// anything else, empty data included, gives GarminTmp.mp3. The ending therefore follows the data
// held now, not the name of the file it was read from.
QString PreviewFile(const QByteArray &tagged)
{
    const bool wav = tagged.left(3).compare("wav", Qt::CaseInsensitive) == 0;
    return PadDocCaption + (wav ? QStringLiteral("GarminTmp.wav") : QStringLiteral("GarminTmp.mp3"));
}

// The hourglass while a sound is read or converted.
struct WaitCursor
{
    // Qt stacks override cursors, so each one set here needs exactly one restore; the destructor
    // gives it on every way out of the block.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TFormGpiSound::TFormGpiSound(FormVexaState &state, Services &services, const QString &defaultSound,
                             QWidget *parent)
    : QDialog(parent), state_(state), services_(services), defaultSound_(defaultSound)
{
    setObjectName(QStringLiteral("FormGpiSound"));
    setWindowTitle(QStringLiteral("Sound"));
    setFixedSize(360, 200);

    RadioButton1 =
        PlaceCaptioned<QRadioButton>(this, "RadioButton1", QStringLiteral("&Default sound"), 12, 12, 180, 20);
    SpeedButton1 = PlacePlayButton(this, "SpeedButton1", 196, 11);
    RadioButton2 =
        PlaceCaptioned<QRadioButton>(this, "RadioButton2", QStringLiteral("&Custom sound"), 12, 38, 150, 20);
    SpeedButton3 = PlaceCaptioned<QToolButton>(this, "SpeedButton3", QStringLiteral("..."), 167, 37, 23, 22);
    SpeedButton2 = PlacePlayButton(this, "SpeedButton2", 196, 37);
    RadioButton3 =
        PlaceCaptioned<QRadioButton>(this, "RadioButton3", QStringLiteral("&No sound"), 12, 64, 180, 20);
    Image1 = PlaceChild<QLabel>(this, "Image1", 250, 12, 96, 72);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter turns a mouse release on the image into
    // Image1Click.
    Image1->installEventFilter(this);
    auto *group = PlaceChild<QGroupBox>(this, "GroupBox1", 12, 94, 336, 54);
    group->setTitle(QStringLiteral(" Warning "));
    Label1 = PlaceLabel(group, "Label1", QStringLiteral("Di&stance:"), 12, 24, 70);
    Edit1 = PlaceChild<QLineEdit>(group, "Edit1", 90, 20, 80, 21);
    // Digits only; nine of them still make a whole number.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), Edit1));
    Label1->setBuddy(Edit1);
    PlaceLabel(group, "Label2", QStringLiteral("m."), 176, 24, 40);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 192, 162, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 273, 162, 75, 25);
    Button1->setDefault(true);

    connect(RadioButton1, &QRadioButton::clicked, this, &TFormGpiSound::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TFormGpiSound::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TFormGpiSound::RadioButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormGpiSound::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormGpiSound::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormGpiSound::SpeedButton3Click);
    connect(Button1, &QPushButton::clicked, this, &TFormGpiSound::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Opening.
    RemovePreviews();
    FormInTaal(this, false);
    // Without a path defaultData_ stays empty, and a sound stored in the tab then counts as
    // custom.
    if (!defaultSound_.isEmpty())
        ReadSoundFile(defaultSound_, &defaultData_);
    ExitRadioButton = 1;
    // With no current document the dialog opens on "No sound" with distance 0 and no image, and OK
    // then closes it like Cancel.
    if (TFormMaps *form = state_.CurrentFormMaps) {
        const TTabEntries &tab = state_.PerTab[form->Tag];
        // The tab keeps the sound as a string; it is turned back into bytes here so that it can be
        // compared with defaultData_, and Button1Click converts the other way.
        const QByteArray sound = StringToAnsi(tab.myGPIdataSND);
        if (!sound.isEmpty()) {
            // Only the bytes tell a default sound from a custom one: the same data as the default
            // gives 1, any other data gives 2. An empty entry never gets here and leaves
            // VorigeKeus at 3.
            VorigeKeus = !defaultData_.isEmpty() && sound == defaultData_ ? 1 : 2;
            MyTmpSound = sound;
            MyTmpDist = tab.myGPIdataSND_Dist;
        }
        Image1->setPixmap(QPixmap::fromImage(PoiIconShown(form->ImgGPI2.Picture)));
    }
    Edit1->setText(QString::number(MyTmpDist));
    RadioButtonOf(VorigeKeus)->setChecked(true);
    ExitRadioButton = 0;
}

// Every value but 1 and 2 leads to RadioButton3, so a button is returned in any case.
QRadioButton *TFormGpiSound::RadioButtonOf(int choice) const
{
    return choice == 1 ? RadioButton1 : choice == 2 ? RadioButton2 : RadioButton3;
}

// A click has already moved the check mark when its handler runs. This sets it back to the button
// of VorigeKeus, which matters when a file choice came to nothing.
void TFormGpiSound::CheckVorigeKeus()
{
    ExitRadioButton = 1;
    QRadioButton *button = RadioButtonOf(VorigeKeus);
    button->setChecked(true);
    button->setFocus();
    ExitRadioButton = 0;
}

// Both names are removed because the type can change while the dialog is open, from MP3 to WAV for
// example. Removing a file that is not there just returns false, which is ignored.
void TFormGpiSound::RemovePreviews() const
{
    QFile::remove(PadDocCaption + QStringLiteral("GarminTmp.mp3"));
    QFile::remove(PadDocCaption + QStringLiteral("GarminTmp.wav"));
}

void TFormGpiSound::RadioButton1Click()
{
    if (ExitRadioButton == 0)
        VorigeKeus = 1;
}

void TFormGpiSound::RadioButton2Click()
{
    if (ExitRadioButton != 0)
        return;
    // Sound data already held makes the choice valid at once. Otherwise the file choice decides,
    // and SpeedButton3Click sets VorigeKeus itself.
    if (!MyTmpSound.isEmpty())
        VorigeKeus = 2;
    else
        SpeedButton3Click();
}

void TFormGpiSound::RadioButton3Click()
{
    if (ExitRadioButton == 0)
        VorigeKeus = 3;
}

void TFormGpiSound::SpeedButton1Click()
{
    PlayOrStopDialogSound(state_, services_, defaultSound_);
}

void TFormGpiSound::SpeedButton2Click()
{
    if (MyTmpSound.isEmpty())
        SpeedButton3Click();
    // Tested a second time because the file choice above can be cancelled or fail, which leaves
    // nothing to play.
    if (MyTmpSound.isEmpty())
        return;
    const QString preview = PreviewFile(MyTmpSound);
    // An existing preview can be played as it is: the constructor removes old ones, and
    // SpeedButton3Click rewrites the file for each new sound.
    if (!QFile::exists(preview)) {
        WaitCursor wait;
        SaveSoundFile(preview, MyTmpSound);
    }
    PlayOrStopDialogSound(state_, services_, preview);
}

// Reads or converts the chosen file and puts its data in MyTmpSound. On cancel, a wrong type or a
// failed read the earlier sound and choice stay.
void TFormGpiSound::SpeedButton3Click()
{
    FileDialogRequest request;
    request.caption = windowTitle();
    request.filter = QStringLiteral("MP3 WAV|*.mp3;*.wav");
    request.folder = MyDialogPath;
    const FileDialogAnswer answer = ShowFileDialog(request);
    const QString file = answer.path();
    bool taken = false;
    if (!answer.chosen()) {
        // Nothing chosen.
    } else if (!file.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive) &&
               !file.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
        ShowPOIMessage("M20", "This file type is not supported!");
    } else {
        WaitCursor wait;
        // The file is read into a local array first, so a failure cannot damage the sound already
        // held.
        QByteArray sound;
        if (file.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
            // The converter tells why it failed itself.
            taken = ConvertWAV(file, &sound);
        } else {
            taken = ReadSoundFile(file, &sound);
            if (!taken)
                ShowPOIMessage("SoundNotRead", "This sound file cannot be read.", file);
        }
        if (taken && !sound.isEmpty()) {
            MyTmpSound = sound;
            chosenFile_ = file;
            const QString preview = PreviewFile(MyTmpSound);
            // SpeedButton2Click plays a preview that exists without writing it again, so the file
            // of the previous sound has to be replaced here.
            QFile::remove(preview);
            SaveSoundFile(preview, MyTmpSound);
        }
    }
    raise();
    activateWindow();
    // A new sound makes the custom choice; otherwise the earlier choice stays.
    if (taken)
        VorigeKeus = 2;
    // Needed on every path, cancel included, since the click on the custom button may have checked
    // it already.
    CheckVorigeKeus();
}

void TFormGpiSound::Image1Click()
{
    // The setting counts as 1 when it is absent, so the hint appears until it is switched off, and
    // only for a ".gpi" document.
    if (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("GarminImgMsg"), 1) == 1 &&
        state_.ActiveEnding().toLower() == u".gpi")
        services_.POIs->ShowFormGpiImage();
    FileDialogRequest request;
    request.caption = GetText(QStringLiteral("Strings"), QStringLiteral("S45"), QStringLiteral("Open bitmap"));
    request.filter = GetText(QStringLiteral("Strings"), QStringLiteral("S44"), QStringLiteral("Bitmaps|*.bmp"));
    request.folder = MyDialogPath;
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (answer.chosen()) {
        const QString local = services_.Navigator->NewNameInCaseFromWPD(answer.path());
        // An empty answer from the navigator means there is no other name to use, and the chosen
        // path is read itself.
        const QString file = local.isEmpty() ? answer.path() : local;
        const QImage picture = ReadPoiBitmap(file);
        // ReadPoiBitmap reports failure by a null image. The picture shown and imageTag_ then stay
        // as they were.
        if (picture.isNull()) {
            myMessageBox(GetText(QStringLiteral("Strings"), QStringLiteral("S47_"),
                                 QStringLiteral("This is not a valid bitmap file!")),
                         MsgBox::IconInformation);
        } else {
            Image1->setPixmap(QPixmap::fromImage(PoiIconShown(picture)));
            imageTag_ = 1;
        }
        state_.NaamOnthouden = file;
    }
    raise();
    activateWindow();
}

void TFormGpiSound::Button1Click()
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form) {
        reject();
        return;
    }
    TTabEntries &tab = state_.PerTab[form->Tag];
    // All three entries are cleared together, so that no distance or file name is left behind
    // without a sound.
    if (RadioButton3->isChecked()) {
        tab.myGPIdataSND.clear();
        tab.myGPIdataSND_Dist = 0;
        tab.myGPIdataSND_File.clear();
    } else {
        // The validator lets through nine digits at most, and 999999999 still fits an int. An
        // empty field gives 0.
        MyTmpDist = Edit1->text().toInt();
        if (RadioButton1->isChecked()) {
            MyTmpSound = defaultData_;
        } else if (MyTmpSound.isEmpty()) {
            // Custom sound without data: the file choice opens and the dialog stays open, so OK
            // has to be pressed again after it.
            services_.MainWindow->Beep();
            SpeedButton3Click();
            return;
        }
        tab.myGPIdataSND = AnsiToString(MyTmpSound);
        tab.myGPIdataSND_Dist = MyTmpDist;
        // The file a custom sound came from is kept with it; a choice that
        // was not confirmed leaves the entry alone.
        if (RadioButton2->isChecked() && !chosenFile_.isEmpty())
            tab.myGPIdataSND_File = chosenFile_;
    }
    // The image step runs only when a bitmap was read successfully in this dialog.
    if (imageTag_ == 1)
        services_.Editing->M_Waypoint_ImageClick(this);
    SetModified(state_, *form);
    accept();
}

bool TFormGpiSound::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release counts, so one click gives one call. Returning true ends the event here;
    // all others go on to QDialog.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormGpiSound::done(int result)
{
    // The playing stops first, because a preview file still in use may refuse to be deleted.
    StopDialogSound(services_);
    RemovePreviews();
    QDialog::done(result);
}
