#pragma once
// The Preferences dialog's pages as the program fills them: the map list of
// the data folder ("Vexa_ShowMap.vxa", read leniently) and the Garmin
// waypoint-limits dialog. The main window sets it on the Preferences
// service (PreferencesServices::SetPages).

#include "OptionsPages.h"

class PreferencesPages : public OptionsPages
{
public:
    void LoadMapList() override;
    QStringList MapLines() override { return mapLines_; }
    void ShowGarminLimits(TFormOptions &options) override;

private:
    QStringList mapLines_;
};
