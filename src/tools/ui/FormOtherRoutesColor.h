#pragma once
// The look of the other open documents' routes on every map
// (TFormOtherRoutesColor): a base colour, a brightness of 5 (lightest) to 10
// (the base colour itself) and a line weight of 2 to 5. OK stores the three
// settings, recolours the other-routes icon and hands every open tab's page
// the other routes again in the new look; Cancel changes nothing.

#include "Colours.h"

#include <QDialog>

struct FormVexaState;
class Services;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

class TFormOtherRoutesColor : public QDialog
{
public:
    TFormOtherRoutesColor(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *LabelColor;
    QLabel *PanelColor, *PanelWeight;
    QPushButton *Button3, *Button1, *Button2;
    QScrollBar *ScrollBarColor, *ScrollBarWeight;

    // The base colour (not lightened) and the colour the panels show.
    TColor BaseColour() const { return base_; }
    TColor ShownColour() const { return shown_; }

    void Button3Click();
    void ScrollBarColorChange();
    void ScrollBarWeightChange();
    void Button1Click();

private:
    void ShowColour();

    FormVexaState &state_;
    Services &services_;
    TColor base_ = 0;
    TColor shown_ = 0;
};
