#pragma once
// The splash screen dialog (TFormSplashScreen, "Splash Screen"): explains
// what the logo replaces, and downloads and installs the bitmap that fits the
// attached navigator. A thin window over SplashInstaller.

#include "SplashScreen.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

class TFormSplashScreen : public QDialog
{
public:
    TFormSplashScreen(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    void Button4Click(); // choose the bitmap by the navigator's model
    void Button1Click(); // the 320 × 240 bitmap
    // The 480 × 272 bitmap: with the dialog itself as sender the newer
    // riders' one.
    void Button2Click(QObject *sender);
    void Button3Click(); // close

    QLabel *Label1, *Label2, *Label3, *Label4;
    QPushButton *Button1, *Button2, *Button3, *Button4;
    QWidget *Panel1;
    QLabel *Image1;
    QGroupBox *GroupBox1, *GroupBox2;

private:
    void Install(const QString &fileName);
    SplashInstaller installer_;
};

// "Splash screen...": the dialog for a drive or no navigator at all; M65 for
// the navigators that have no drive.
void M_TomTom_SplashScreenClick(FormVexaState &state, Services &services);
