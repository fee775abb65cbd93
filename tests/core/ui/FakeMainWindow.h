#pragma once
// A main window for tests of the window helpers: its geometry, open document
// and pictures are whatever the test sets. Registered while it lives.

#include "MainWindowView.h"

#include <QMap>

struct FakeMainWindow : MainWindowView
{
    QRect frame{100, 50, 800, 600};
    QRect pageControl{0, 60, 800, 500};
    bool minimized = false;
    bool documentOpen = true;
    QMap<QString, QPixmap> pictures;

    FakeMainWindow() { RegisterMainWindowView(this); }
    ~FakeMainWindow() override { RegisterMainWindowView(nullptr); }

    QRect frameRect() const override { return frame; }
    bool isMinimized() const override { return minimized; }
    bool hasCurrentFormMaps() const override { return documentOpen; }
    QRect pageControlRect() const override { return pageControl; }
    QPixmap picture(const QString &imageName) const override { return pictures.value(imageName); }
};
