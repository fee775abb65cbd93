/*
 * Edits one row of the document's sound column, the row that matches the point selected in
 * ListView1. The constructor decodes the entry into the controls, and Button1Click encodes the
 * controls back into it and marks the document modified; until then nothing in the document
 * changes. The play buttons share one player with the rest of the program through services_ and
 * state_, so playback is stopped before a new custom sound starts and again when the dialog
 * closes. Closing by any route passes through done(), which also clears the extracted sounds.
 */
#include "FormSounds.h"

#include "DialogSounds.h"
#include "POIMessages.h"
#include "PointEntries.h"
#include "RouteSounds.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "PlaceChild.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

QString SoundsFolder()
{
    return PadDocCaption + QStringLiteral("TomTom/Sounds/");
}

} // namespace

TFormSounds::TFormSounds(FormVexaState &state, Services &services, RouteSounds &sounds,
                         const QString &defaultSound, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), sounds_(sounds), defaultSound_(defaultSound)
{
    setObjectName(QStringLiteral("FormSounds"));
    setWindowTitle(QStringLiteral("Add a sound"));
    setFixedSize(340, 226);

    RadioButton1 = PlaceCaptioned<QRadioButton>(this, "RadioButton1", QStringLiteral("Add &default sound"), 12,
                                                12, 280, 20);
    SpeedButton1 = PlacePlayButton(this, "SpeedButton1", 305, 11);
    RadioButton2 =
        PlaceCaptioned<QRadioButton>(this, "RadioButton2", QStringLiteral("Add &custom sound"), 12, 38, 280, 20);
    Edit1 = PlaceChild<QLineEdit>(this, "Edit1", 30, 62, 240, 21);
    Edit1->setReadOnly(true);
    SpeedButton3 = PlaceCaptioned<QToolButton>(this, "SpeedButton3", QStringLiteral("..."), 276, 61, 23, 22);
    SpeedButton2 = PlacePlayButton(this, "SpeedButton2", 305, 61);
    RadioButton3 =
        PlaceCaptioned<QRadioButton>(this, "RadioButton3", QStringLiteral("&Remove sound"), 12, 90, 280, 20);
    auto *group = PlaceChild<QGroupBox>(this, "GroupBox1", 12, 118, 316, 56);
    group->setTitle(QStringLiteral(" Warning "));
    Label1 = PlaceLabel(group, "Label1", QStringLiteral("Dista&nce:"), 12, 26, 70);
    ComboBox1 = PlaceChild<QComboBox>(group, "ComboBox1", 90, 22, 120, 23);
    Label1->setBuddy(ComboBox1);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 172, 188, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 253, 188, 75, 25);
    Button1->setDefault(true);

    // These use clicked, which setChecked() does not emit. Code that checks a button itself
    // therefore has to call RadioButtonClick() afterwards, as the constructor and
    // SpeedButton3Click do.
    connect(RadioButton1, &QRadioButton::clicked, this, &TFormSounds::RadioButtonClick);
    connect(RadioButton2, &QRadioButton::clicked, this, &TFormSounds::RadioButtonClick);
    connect(RadioButton3, &QRadioButton::clicked, this, &TFormSounds::RadioButtonClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormSounds::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormSounds::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormSounds::SpeedButton3Click);
    connect(Button1, &QPushButton::clicked, this, &TFormSounds::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Opening.
    FormInTaal(this, false);
    // Without a valid row an empty entry is decoded, so the dialog still opens with consistent
    // controls; Button1Click then finds no row either and rejects.
    const int row = Row();
    const PointSound sound =
        ReadPointSound(row < 0 ? QString() : state_.CurrentFormMaps->ListViewSounds.Items(row).Caption);
    // The number travels as item data beside the text, so a distance of 500 shows "500 m." but is
    // found and read back as 500 without parsing.
    for (int distance : kWarningDistances)
        ComboBox1->addItem(QStringLiteral("%1 m.").arg(distance), distance);
    ComboBox1->setCurrentIndex(ComboBox1->findData(sound.distance));
    // The stored file is shown for every kind, but a point without a sound opens on the default
    // choice, because only Custom selects the second button.
    Edit1->setText(sound.file);
    (sound.kind == PointSound::Custom ? RadioButton2 : RadioButton1)->setChecked(true);
    RadioButtonClick();
}

// The selection counts only if the sound column has an entry at that index: with 3 entries, index
// 2 is valid and index 3 gives -1. A missing map form also gives -1, so a result of 0 or more
// guarantees that CurrentFormMaps is set.
int TFormSounds::Row() const
{
    const TFormMaps *form = state_.CurrentFormMaps;
    const int row = state_.ListView1.ItemIndex();
    return form && row >= 0 && row < form->ListViewSounds.Count() ? row : -1;
}

void TFormSounds::RadioButtonClick()
{
    const bool warns = !RadioButton3->isChecked();
    ComboBox1->setEnabled(warns);
    Label1->setEnabled(warns);
}

void TFormSounds::Button1Click()
{
    TFormMaps *form = state_.CurrentFormMaps;
    const int row = Row();
    if (row < 0) {
        reject();
        return;
    }
    PointSound sound;
    // The kind decides what the entry means; file and distance are filled in whichever button is
    // checked.
    sound.kind = RadioButton1->isChecked()   ? PointSound::Default
                 : RadioButton2->isChecked() ? PointSound::Custom
                                             : PointSound::None;
    sound.file = Edit1->text();
    sound.distance = ComboBox1->currentData().toInt();
    form->ListViewSounds.Items(row).Caption = PointSoundEntry(sound);
    state_.SpeedButtonSound.Glyph =
        sound.kind == PointSound::None ? QStringLiteral("ImageSounds1") : QStringLiteral("ImageSounds2");
    SetModified(state_, *form);
    accept();
}

void TFormSounds::SpeedButton1Click()
{
    PlayOrStopDialogSound(state_, services_, defaultSound_);
}

void TFormSounds::SpeedButton2Click()
{
    const QString sound = Edit1->text();
    if (sound.isEmpty())
        return;
    // A second press while a sound is playing stops it and does not start it again.
    if (state_.BezigMetGeluidAfspelen == 1) {
        StopDialogSound(services_);
        return;
    }
    StopDialogSound(services_);
    // A separator marks a path on disk, such as "C:/horn.ogg"; a bare "horn.ogg" is looked up in
    // the route file instead.
    if (sound.contains(u'/') || sound.contains(u'\\')) {
        if (QFileInfo(sound).isFile())
            services_.POIs->Afspelen(sound, 0);
        return;
    }
    // A sound stored in the own route file.
    const QString extracted = sounds_.PrepareSoundFromZIP(state_.CurrentFormMaps, sound, sound);
    if (!extracted.isEmpty())
        services_.POIs->Afspelen(extracted, 0);
}

void TFormSounds::SpeedButton3Click()
{
    FileDialogRequest request;
    request.caption = windowTitle();
    request.filter = QStringLiteral("OGG (TomTom)|*.ogg");
    request.folder = MyDialogPath;
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (answer.chosen()) {
        // The filter does not guarantee the extension, so it is checked again, ignoring case; a
        // refused file leaves Edit1 and the choice unchanged.
        if (!answer.path().endsWith(QLatin1String(".ogg"), Qt::CaseInsensitive)) {
            ShowPOIMessage("M20", "This file type is not supported!");
        } else {
            Edit1->setText(answer.path());
            RadioButton2->setChecked(true);
            RadioButtonClick();
        }
    }
    raise();
    activateWindow();
}

void TFormSounds::done(int result)
{
    // Stopping comes first because a file that is still being played may be locked against
    // deletion.
    StopDialogSound(services_);
    QDir folder(SoundsFolder());
    if (folder.exists()) {
        // Hidden and system files are included, since entryList would otherwise leave them out.
        // Subfolders and the folder itself stay.
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            folder.remove(name);
    }
    QDialog::done(result);
}
