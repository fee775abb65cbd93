#pragma once
// Two hints about Garmin POI files, each with a box that stops it for good:
// TFormGpiImage ("Add an image to your POI", Options/GarminImgMsg) on the
// images Garmin devices take, shown before a picture is chosen for a ".gpi"
// document; TFormGpiPossible ("POI File Format", Main/GpiInfo), shown before
// a document is saved as CSV, which suggests the GPI format.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TFormGpiImage : public QDialog
{
public:
    explicit TFormGpiImage(QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3;
    QCheckBox *CheckBox1;
    QPushButton *Button1; // "Close": writes Options/GarminImgMsg "0" when the box is checked
};

class TFormGpiPossible : public QDialog
{
public:
    explicit TFormGpiPossible(QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QCheckBox *CheckBox1;
    QPushButton *Button1; // "Close": writes Main/GpiInfo "0" when the box is checked
};
