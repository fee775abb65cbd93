#pragma once
// The navigator-not-found choice ("Points Of Interest", TFormSavePOIsTo):
// when POI sets are to be installed and no navigator was found, asks whether
// to go on anyway and where the POI files go: into TomTom HOME's download
// folder or into a folder of the user's choice. The answer is left in the
// main window's LabelCopyPOI: Tag 0 none (No, or closed), 1 a folder, 2
// TomTom HOME; Caption the folder (for HOME: its download folder). The
// choice is remembered in InstallPOI/DownLoadTo ("1" HOME, "2" folder) and
// the folder in InstallPOI/Path.
//
// In Garmin mode HOME is no choice: the two radio buttons give way to the
// folder's caption (Label3).

#include <QDialog>

struct FormVexaState;
class Services;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormSavePOIsTo : public QDialog
{
public:
    // folder: the proposed folder, ending in "/".
    TFormSavePOIsTo(FormVexaState &state, Services &services, const QString &folder, QWidget *parent = nullptr);

    QLabel *Image1, *Label1, *Label2, *Label3;
    QPushButton *Button1, *Button2, *Button3;
    QRadioButton *RadioButton1, *RadioButton2;
    QLineEdit *Edit1;

    // The folder choice switched on or off.
    void RadioButtonClick();
    // Chooses the folder.
    void Button3Click();
    // Yes: takes the choice.
    void Button1Click();

private:
    FormVexaState &state_;
    Services &services_;
};
