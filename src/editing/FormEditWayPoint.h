#pragma once
// The coordinate editor: moves the one selected point digit by digit. Every
// digit of latitude and longitude sits on a small vertical wheel (the digit
// shown is 9 - the wheel's position, so moving a wheel up raises its digit;
// the longitude hundreds wheel shows 1 - position, the latitude hundreds is
// always 0). Each valid change moves the marker on the map at once
// ("relocate_"); an invalid one only beeps. OK writes the new position into
// the point line; closing without OK puts the marker back
// ("relocaterestore_" with the position at opening).

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
struct FormVexaState;
class Services;
class TFormMaps;

// A decimal-degree text in the form the page gets: five decimals, no "+",
// no leading zeros before the point (".5" for 0.5, "-.5" for -0.5 with five
// decimals).
QString NormalisedDegrees(const QString &text);

class TFormEditWayPoint : public QDialog
{
public:
    TFormEditWayPoint(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLabel *Label3 = nullptr;                    // the name, red and bold
    QLabel *LabelPhone = nullptr;                // hidden: the telephone part of a POI name
    QLabel *Panel1 = nullptr, *Panel2 = nullptr; // hidden: the texts the wheels make
    QPushButton *Button2 = nullptr;              // OK
    QPushButton *Button3 = nullptr;              // Cancel

    // Wheels and edits by Tag: 2 latitude sign, 3-10 its digits (hundreds,
    // tens, units, five decimals); 12 longitude sign, 13-20 its digits.
    QScrollBar *Wheel(int tag) const { return wheels_[tag]; }
    QLineEdit *Edit(int tag) const { return edits_[tag]; }

    // The digits as the edits show them, sign first: "+05237291".
    QString LatitudeShown() const { return Shown(2); }
    QString LongitudeShown() const { return Shown(12); }

    // Fills the wheels from two integer-form (point line) coordinates.
    void LatLonWeergeven(const QString &lat, const QString &lon);
    // OK: refused with a beep while the position is invalid.
    void Button2Click();

    QString OudeLat, OudeLon, CurLat, CurLon;
    // How often the editor beeped (each invalid combination beeps once).
    int beeps = 0;

    void done(int result) override;

private:
    void WheelChanged(int tag);
    void LatLonAanpassen();
    QString Shown(int signTag) const;
    void Beep();
    void Relocate(const QString &command, const QString &lat, const QString &lon);

    FormVexaState &state_;
    Services &services_;
    TFormMaps *form_ = nullptr;
    int row_ = -1;
    QString oldLine_;
    bool filling_ = true;    // the window's Tag 1 while it fills itself
    bool wheelsSet_ = false; // Bevel3's Tag: 1 once the wheels are filled
    bool okDone_ = false;    // Button2's Tag
    QScrollBar *wheels_[21] = {};
    QLineEdit *edits_[21] = {};
};
