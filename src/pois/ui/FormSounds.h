#pragma once
// The sound of the selected point ("Add a sound", TFormSounds): the default
// warning sound, a custom ".ogg" sound or none, and the distance at which the
// navigator warns. The choice goes into the document's sound column
// (PointEntries.h) on OK; both sounds can be played before. A custom sound
// named inside the own route file is taken out of it into "TomTom/Sounds/" of
// the data folder to be played; that folder is emptied when the dialog closes.

#include <QDialog>

struct FormVexaState;
class RouteSounds;
class Services;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFormSounds : public QDialog
{
public:
    // defaultSound: the path of "default.ogg" (empty when there is none).
    TFormSounds(FormVexaState &state, Services &services, RouteSounds &sounds, const QString &defaultSound,
                QWidget *parent = nullptr);

    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QLineEdit *Edit1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    QLabel *Label1; // "Dista&nce:"
    QComboBox *ComboBox1;
    QPushButton *Button1, *Button2;

    // OK: the entry of the row, the sound button's picture, modified.
    void Button1Click();
    // Plays or stops the default sound / the custom sound.
    void SpeedButton1Click();
    void SpeedButton2Click();
    // Chooses an ".ogg" file.
    void SpeedButton3Click();

    void done(int result) override;

private:
    void RadioButtonClick();
    // The row the dialog edits (the selected one), -1 when there is none.
    int Row() const;

    FormVexaState &state_;
    Services &services_;
    RouteSounds &sounds_;
    QString defaultSound_;
};
