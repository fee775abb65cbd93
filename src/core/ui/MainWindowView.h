#pragma once
// What the foundation's window helpers need to know about the main window.
// The main window registers itself once it exists; until then (and in tests
// that register a stand-in) the helpers ask whatever is registered.

#include <QPixmap>
#include <QRect>
#include <QString>

class MainWindowView
{
public:
    virtual ~MainWindowView() = default;

    // The window's frame on the desktop: left, top, width and height.
    virtual QRect frameRect() const = 0;
    virtual bool isMinimized() const = 0;
    // A document window is active (CurrentFormMaps is set).
    virtual bool hasCurrentFormMaps() const = 0;
    // The tab control PageControl1 that holds the maps: its left and top
    // within the main window, its width and height.
    virtual QRect pageControlRect() const = 0;
    // The picture of one of the main window's hidden images
    // ("ImageSplashWalk", "ImageSplashCycle", "ImageSplashCar").
    virtual QPixmap picture(const QString &imageName) const = 0;
};

// nullptr unregisters. The caller keeps ownership.
void RegisterMainWindowView(MainWindowView *view);
MainWindowView *RegisteredMainWindowView();
