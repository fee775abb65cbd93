#pragma once
// The question "Open: Waypoints / Track points" for an own route file that
// carries its route's track, asked when the user holds Ctrl while opening it.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
struct FormVexaState;

// "FormOpenVexaFile": OK sets VexaPointsOrTrackSelected to 1 and
// useVexaFileTrack to 1 when the track points are chosen (else 0); Cancel
// sets nothing. The waypoints are preselected.
class TFormOpenVexaFile : public QDialog
{
public:
    explicit TFormOpenVexaFile(FormVexaState &FormVexa, QWidget *parent = nullptr);

    QLabel *Image1, *Label1;
    QRadioButton *RadioButton1, *RadioButton2;
    QPushButton *Button1, *Button2;

private:
    void Button1Click();

    FormVexaState &FormVexa_;
};
