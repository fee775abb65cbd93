#pragma once
// How a route goes to the motorcycle navigator: as a track, as waypoints
// (its itinerary) or both. The answer goes into lblSaveInFormat's Tag (1
// track, 2 waypoints, 3 both, 0 cancelled) and, on OK, into Main/CopyToTT.

#include <QDialog>

struct FormVexaState;
class QCheckBox;
class QPushButton;

class TFormSaveInFormatOnTomTom : public QDialog
{
public:
    TFormSaveInFormatOnTomTom(FormVexaState &state, QWidget *parent = nullptr);

    QCheckBox *CheckBox1; // "&Waypoints"
    QCheckBox *CheckBox2; // "&Track"
    QPushButton *Button1; // OK
    QPushButton *Button2; // Cancel

    void CheckBoxClick();
    void Button1Click();

private:
    FormVexaState &state_;
};

// Shows the dialog modally with the caption given (empty: its own) and
// leaves the answer in lblSaveInFormat's Tag.
void ShowFormSaveInFormatOnTomTom(FormVexaState &state, const QString &caption);
