/*
 * Holds one unowned pointer; the latest registration replaces the one before.
 */
#include "MainWindowView.h"

namespace {
MainWindowView *g_view = nullptr;
}

void RegisterMainWindowView(MainWindowView *view)
{
    g_view = view;
}

MainWindowView *RegisteredMainWindowView()
{
    return g_view;
}
