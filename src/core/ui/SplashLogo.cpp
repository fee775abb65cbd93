/*
 * Chooses a picture name from two travel settings and copies that picture from the registered main
 * window into the image label of an about or splash window.
 */
#include "SplashLogo.h"

#include "MainWindowView.h"
#include "Settings.h"

#include <QLabel>
#include <QWidget>

QString SplashImageName(int mWalk, int driveBy)
{
    // mWalk is tested first, so mWalk 2 with driveBy 1 gives the cycle picture, not the car.
    if (mWalk == 1)
        return QStringLiteral("ImageSplashWalk");
    if (mWalk == 2)
        return QStringLiteral("ImageSplashCycle");
    if (driveBy == 1)
        return QStringLiteral("ImageSplashCar");
    return {};
}

void DisplayLogoWithImage(QWidget *form)
{
    const QString name = form->objectName().toLower();
    if (name != QLatin1String("formabout") && name != QLatin1String("formsplashform"))
        return;
    const QString image =
        SplashImageName(GetMyProfileInt("Options", "MWalk", 0), GetMyProfileInt("Options", "DriveBy", 0));
    const MainWindowView *main = RegisteredMainWindowView();
    auto *image2 = form->findChild<QLabel *>(QStringLiteral("Image2"));
    // Without a choice, a main window or the label, the picture already there stays.
    if (image.isEmpty() || !main || !image2)
        return;
    image2->setPixmap(main->picture(image));
}
