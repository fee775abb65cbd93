#pragma once
// The map-provider window (TFormSelectMap, "Select your map") of the first
// start, the map-key window (TFormGoogleAPI, "Google Maps Key"), the
// automatic-backup window (TFormBackup) and the Garmin waypoint-limits window
// (TFormGarminWaypoints). All are modal and shown through the dialog seam.

#include "Language.h"

#include <QDialog>

class Services;
struct FormVexaState;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QWidget;
class TFormOptions;

// Stores its choice in Google/UseGMaps however it closes.
class TFormSelectMap : public QDialog
{
public:
    explicit TFormSelectMap(QWidget *parent = nullptr);
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    QPushButton *Button1 = nullptr;
    void done(int result) override;

private:
    bool stored_ = false;
};

class TFormGoogleAPI : public QDialog
{
public:
    TFormGoogleAPI(FormVexaState &state, Services &services, QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr;
    QWidget *PanelApiInfo = nullptr;
    QTimer *Timer1 = nullptr; // the clipboard watch, every second
    QString CBText;           // the clipboard's text at opening

    void Timer1Timer();
    void Button4Click(); // OK
    void done(int result) override;

private:
    bool closed_ = false;
};

class TFormBackup : public QDialog
{
public:
    TFormBackup(FormVexaState &state, Services &services, QWidget *parent = nullptr);
    QCheckBox *CheckBox1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    void Button1Click(); // OK
    void done(int result) override;

private:
    Services &services_;
    LanguagePreview language_; // the Preferences' choice while open from there
};

class TFormGarminWaypoints : public QDialog
{
public:
    TFormGarminWaypoints(TFormOptions &options, QWidget *parent = nullptr);
    QSpinBox *UpDown7 = nullptr, *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr;
    QLabel *Label29 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    void ComboBox1Select();
    // A row typed or stepped: the shown values become the custom ones.
    void RowChanged();
    void Button1Click(); // OK

private:
    QSpinBox *Row(int i) const;
    void done(int result) override;
    TFormOptions &options_;
    LanguagePreview language_;
    int comboTag_ = 0; // 1 while a row change chooses the custom entry, 2 while a choice sets the rows
};
