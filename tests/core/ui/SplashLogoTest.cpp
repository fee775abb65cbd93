/*
 * Checks which splash picture belongs to the travel settings, then that the picture reaches the
 * label of the right windows. The second test sets up the main window's pictures and the stored
 * options first, since DisplayLogoWithImage is given only the form.
 */
#include "SplashLogo.h"
#include "FakeMainWindow.h"
#include "Settings.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(SplashLogo, PictureFollowsTheWayOfTravelling)
{
    const struct
    {
        // A walk of 1 wins whatever driveBy is; with 0 or 3, driveBy alone decides between the car
        // and no picture.
        int walk, driveBy;
        const char *image;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "ImageSplashWalk"},
        {1, 1, "ImageSplashWalk"},
        {2, 1, "ImageSplashCycle"},
        {0, 1, "ImageSplashCar"},
        {3, 1, "ImageSplashCar"},
        {3, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplashImageName(c.walk, c.driveBy), c.image) << c.walk << "," << c.driveBy;
}

TEST(SplashLogo, OnlyTheAboutAndSplashWindowsChange)
{
    FakeMainWindow main;
    QPixmap walk(4, 4);
    walk.fill(Qt::green);
    main.pictures["ImageSplashWalk"] = walk;
    WriteMyProfileString("Options", "MWalk", "1");
    WriteMyProfileString("Options", "DriveBy", "1");

    for (const char *name : {"FormAbout", "formSplashForm", "FormOptions"}) {
        QWidget form;
        form.setObjectName(name);
        auto *image2 = new QLabel(&form);
        image2->setObjectName("Image2");
        DisplayLogoWithImage(&form);
        const bool changed = !image2->pixmap().isNull();
        // The label starts without a pixmap, so a non-null one means the call set it.
        EXPECT_EQ(changed, QString(name) != "FormOptions") << name;
        if (changed) {
            EXPECT_EQ(image2->pixmap().toImage(), walk.toImage());
        }
    }
}

} // namespace
