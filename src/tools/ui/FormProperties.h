#pragma once
// The properties window (TFormProperties) of the current document: its file
// name and folder, its points counted by kind, its creator and the number of
// favourites; for the own route and POI containers also the read-only mark
// and the information window, for own route files the per-route
// Preferences. The read-only mark is applied to the document when the
// window closes (FormClose), whatever way it closes.

#include <QDialog>

struct FormVexaState;
class Services;
class TFormMaps;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormProperties : public QDialog
{
public:
    TFormProperties(FormVexaState &state, Services &services, TFormMaps &document, QWidget *parent = nullptr);

    QLabel *Image1, *Label1, *Label2, *Label3, *Label4, *Label5, *LabelFavs, *lblReadOnly;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
    QWidget *PanelFavs;
    QGroupBox *GroupBox1;
    QCheckBox *CheckBox1;
    QToolButton *SpeedButton1;
    QPushButton *Button1, *Button2;

    // The window's working copy of the read-only mark.
    int ReadOnlyCopy() const { return readOnly_; }

    void CheckBox1Click();
    void SpeedButton1Click();
    void Button2Click();
    // Applies a changed read-only mark to the document.
    void FormClose();

private:
    void Layout();

    FormVexaState &state_;
    Services &services_;
    TFormMaps &document_;
    int readOnly_ = 0;
};
