#pragma once
// The hotel search dialog (TFormHotel, "Find a hotel"): arrival and departure
// (each with a tick box, ticked together, the departure always after the
// arrival), the classification and the sort order. OK builds the query
// (HotelSearch.h) into BookString, keeps the choices and closes with
// Accepted; Cancel changes nothing.

#include <QDialog>

struct FormVexaState;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

class TFormHotel : public QDialog
{
public:
    // hotel: the position "lat,lng" the map page sent (lblHotel).
    TFormHotel(FormVexaState &state, const QString &hotel, QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QCheckBox *DateTimePicker1Checked = nullptr, *DateTimePicker2Checked = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    void Button1Click();
    void DateTimePicker1Change();
    void DateTimePicker2Change();
    void RadioButtonClick();

private:
    FormVexaState &state_;
    QString hotel_;
    bool starting_ = true; // HotelStarten
};
