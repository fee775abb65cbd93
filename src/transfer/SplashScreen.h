#pragma once
// The splash screen of older TomTom navigators on a drive: the product's
// logo bitmap, chosen by the navigator's model, downloaded from the website
// and installed in the drive's root, the bitmap that was there kept under a
// numbered name.

#include <QByteArray>
#include <QString>

class FormVexaState;
class Services;

// The three bitmaps: 1 "splash.bmp" (320 × 240), 2 "splashw.bmp" (480 ×
// 272), 3 "splashw_r.bmp" (480 × 272 for newer riders, installed as
// "splashw.bmp"); 0 none.
int SplashKindFor(const QString &model, int linuxVersion);
QString SplashFileName(int kind);
// The name a downloaded bitmap gets in the drive's root.
QString SplashDeviceName(const QString &fileName);

// A download shorter than this (1,700 blocks of 128 bytes) is no splash
// screen.
inline constexpr qint64 SplashMinimumSize = 217600;
// True for a bitmap file that is whole: "BM", its header's file size equal to
// the bytes received, and at least SplashMinimumSize of them.
bool IsSplashBitmap(const QByteArray &bytes);

class SplashInstaller
{
public:
    SplashInstaller(FormVexaState &state, Services &services);

    // The bitmap kind of the attached navigator (the dialog's download
    // button); 0 when the search found none (it has reported), the device
    // has no drive (M20) or its model is unknown (M40).
    int ChooseKind();
    // Downloads fileName from the website and installs it in the drive's
    // root; true once installed (M41 shown). Every failure shows M40 and
    // leaves the drive as it was.
    bool GaOphalen(const QString &fileName);

private:
    // The drive token of the attached TomTom; empty (reported) when there is
    // none or it has no drive.
    QString DriveOfNavigator(bool showBusy);

    FormVexaState &state_;
    Services &services_;
};
