#pragma once
// The picture of the about and splash windows follows the user's way of
// travelling.

#include <QString>

class QWidget;

// The main window's image to show for the travel settings Options/MWalk and
// Options/DriveBy: "ImageSplashWalk", "ImageSplashCycle", "ImageSplashCar",
// or empty to keep the designed picture.
QString SplashImageName(int mWalk, int driveBy);

// For the about window ("FormAbout") and the splash window
// ("FormSplashForm") copies the chosen picture of the main window into the
// window's Image2; other windows and the designed choice are left alone.
void DisplayLogoWithImage(QWidget *form);
