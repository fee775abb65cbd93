#pragma once
// The small windows of the file readers and the GPX writer: the import
// choice, the import progress window, the route-or-track picker and the GPX
// version question. Each is translated when it is created; the modal ones are
// shown through the dialog seam and write their answers into the main
// window's state (and the settings) on OK, nothing on Cancel.

#include "GpxReader.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class Services;
struct FormVexaState;

// The import choice "FormImportGPX"; its layout is FormVexa.lblImportGPX.Tag,
// set by the caller before it creates the window:
// 1 favourites or route points (RadioButton3, with RadioButton1/2) or track
//   points (RadioButton4);
// 2 and 5 favourites, route points or track points (RadioButton5/6/7) and
//   "Always make this choice", which writes Options/OpenRouteTypeFromFile;
// 3 destinations or waypoints (RadioButton5/6);
// 4 favourites or track points (RadioButton5/7), without Cancel.
// Closing it sets lblImportGPX.Tag back to 0.
class TFormImportGPX : public QDialog
{
public:
    explicit TFormImportGPX(FormVexaState &FormVexa, QWidget *parent = nullptr);

    QLabel *Label1, *Image1;
    QCheckBox *CheckBox2, *CheckBox1;
    QFrame *Panel1, *Panel2;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    QRadioButton *RadioButton5, *RadioButton6, *RadioButton7;
    QCheckBox *CheckBoxAlwaysTheSame;
    QPushButton *Button1, *Button2;

    void RadioButton3Click();
    void done(int result) override;

private:
    void Button1Click();

    FormVexaState &FormVexa_;
    int layout_;
};

// The progress window "FormImport": not modal, on top, a counter and Cancel.
// While it exists BusyImporting is 1 (the page event pump pauses); Cancel and
// Escape set StopImport.Tag to 1 and leave the window to the reader, which
// closes it. Return does not press Cancel.
class TFormImport : public QDialog
{
public:
    TFormImport(FormVexaState &FormVexa, QWidget *parent = nullptr);
    ~TFormImport() override;

    QLabel *Label1, *Label2;
    QPushButton *Button1;

    // The number of the point being read.
    void SetCount(int count);
    void reject() override; // Escape
    // Closes the window for the reader.
    void Finish();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormVexaState &FormVexa_;
    bool finishing_ = false;
};

// The route-or-track picker "FormImportTracksGDB": a sorted list whose first
// entry is selected; OK (or a double click) with a selection writes
// GeselecteerdeTracks and GeselecteerdeRoute, without one it stays open.
// Button3 "Open all and create one route", shown only when offered, sets
// CreateOneRTE.
class TFormImportTracksGDB : public QDialog
{
public:
    explicit TFormImportTracksGDB(FormVexaState &FormVexa, QWidget *parent = nullptr);

    QListWidget *ListBox1;
    QPushButton *Button1, *Button2, *Button3;

    void SetNames(const QStringList &names);
    void OfferOneRoute();

private:
    void Button1Click();

    FormVexaState &FormVexa_;
};

// The GPX version question "FormGPXFormat". OK writes Options/
// GpxFormatSelectedNew ("0" older, "1" newer), GpxFormatAsk "0" (older and
// "don't ask"), GPXNewFormatOnly "1" and GPXOldFormatOnly "0" (newer and
// "always"), and GpxFormatSelected "1", by which the caller tells OK from
// Cancel. Cancel writes nothing.
class TFormGPXFormat : public QDialog
{
public:
    explicit TFormGPXFormat(QWidget *parent = nullptr);

    QRadioButton *RadioButton1, *RadioButton2;
    QCheckBox *CheckBox1, *CheckBox2;
    QPushButton *Button1, *Button2;

    void RadioButton1Click();
    void RadioButton2Click();

private:
    void Button1Click();
};

// Shows the GPX version question modally through the dialog seam, the newer
// or the older format checked; the answer is in the settings.
void AskGpxFormat(bool newerChecked);

// The windows of the GPX reader: the import choice and the picker through the
// dialog seam, the progress window with the main window disabled and its
// housekeeping timer off, both given back on every way out.
class QtGpxImportUi : public GpxImportUi
{
public:
    QtGpxImportUi(FormVexaState &FormVexa, Services &services) : FormVexa_(FormVexa), services_(services) {}
    ~QtGpxImportUi() override;

    bool CtrlHeld() override;
    void AskImportKind(FormVexaState &FormVexa, const TGpxKindChoice &choice) override;
    void PickContainer(FormVexaState &FormVexa, const QString &caption, const QStringList &names,
                       bool offerAll) override;
    void ProgressShow() override;
    void ProgressTitle(const QString &caption) override { progressTitle_ = caption; }
    void ProgressCount(int count) override;
    void ProgressClose() override;
    // The own route file's question (OpenVexaFileDialog.cpp).
    void AskOwnFilePointsOrTrack(FormVexaState &FormVexa) override;

private:
    FormVexaState &FormVexa_;
    Services &services_;
    QString progressTitle_; // a caption other than the window's own, for the next showing
    QPointer<TFormImport> progress_;
    int depth_ = 0;
    bool timer1WasOn_ = false;
};
