#pragma once
// The proximity alert of a Garmin POI document ("Sound", TFormGpiSound): the
// default sound "default.mp3", a custom MP3 or WAV file (a WAV is converted
// first) or no sound, with the distance in metres at which the device plays
// it; and the document's POI image, which a click replaces by a bitmap.
//
// The tab's three entries (myGPIdataSND as tagged data, myGPIdataSND_Dist,
// myGPIdataSND_File) change only on OK. The custom sound is written to the
// preview file "GarminTmp.mp3" or "GarminTmp.wav" of the data folder to be
// played; both go when the dialog opens and when it closes.

#include <QByteArray>
#include <QDialog>

struct FormVexaState;
class Services;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFormGpiSound : public QDialog
{
public:
    // defaultSound: the path of "default.mp3" (empty when there is none).
    TFormGpiSound(FormVexaState &state, Services &services, const QString &defaultSound,
                  QWidget *parent = nullptr);

    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    QLabel *Image1; // the POI image (hand cursor)
    QLabel *Label1; // "Di&stance:"
    QLineEdit *Edit1;
    QPushButton *Button1, *Button2;

    // The choice in the dialog: the tagged sound data, the distance, the last
    // confirmed radio button (1 default, 2 custom, 3 none) and the flag that
    // keeps the radio buttons' handlers quiet while the dialog sets them.
    QByteArray MyTmpSound;
    int MyTmpDist = 0;
    int VorigeKeus = 3;
    int ExitRadioButton = 0;

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    // Plays or stops the default sound / the custom sound.
    void SpeedButton1Click();
    void SpeedButton2Click();
    // Chooses an MP3 or WAV file.
    void SpeedButton3Click();
    // Chooses the POI image.
    void Image1Click();
    // OK: the tab's entries, the image, modified.
    void Button1Click();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Checks the radio button of VorigeKeus again (quietly) and focuses it.
    void CheckVorigeKeus();
    QRadioButton *RadioButtonOf(int choice) const;
    void RemovePreviews() const;

    FormVexaState &state_;
    Services &services_;
    QString defaultSound_;
    QByteArray defaultData_; // the tagged data of "default.mp3"
    QString chosenFile_;     // the file of a custom sound chosen here
    int imageTag_ = 0;       // Image1's Tag: 1 once a new bitmap was chosen
};
