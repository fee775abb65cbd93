#pragma once
// The list question: where a list of several added points goes (top, end, or
// below the first or last selected point) and, for the Google Earth capture,
// whether in reverse order. It starts from Options/ReverseOrder, WhereToAdd
// and AddAfterSelected; OK writes ReverseOrder, WhereToAddNow and
// AddAfterSelectedNow (never WhereToAdd or AddAfterSelected, which belong to
// the Preferences) and puts 1 (keep the order) or 2 (reverse) into the
// caller's label; Cancel writes nothing and leaves the label as the caller
// set it. With the label's Tag 10 the reverse-order box is hidden.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
struct StateLabel;

class TFormLijstVraag : public QDialog
{
public:
    // poiWording: the document is a POI list of the default POI type, so the
    // texts speak of POIs.
    TFormLijstVraag(StateLabel &answer, bool poiWording, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label10 = nullptr;
    QRadioButton *RadioButton4 = nullptr;
    QRadioButton *RadioButton5 = nullptr;
    QRadioButton *RadioButton6 = nullptr;
    QLabel *Label14 = nullptr;
    QWidget *Panel1 = nullptr;
    QRadioButton *RadioButton7 = nullptr;
    QRadioButton *RadioButton8 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    // RadioButton7 and 8 are enabled only while RadioButton6 is chosen.
    void PlaceRadioClick();
    void Button1Click();

private:
    StateLabel &answer_;
};
