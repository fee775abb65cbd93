#pragma once
// The Preferences dialog's pages as the program fills them: the map list of
// the data folder ("Vexa_ShowMap.vxa", read leniently), the Garmin
// waypoint-limits dialog, and the file types and the Google Earth repair of
// the desktop (DesktopFileTypes.h). The main window sets it on the
// Preferences service (PreferencesServices::SetPages).

#include "DesktopFileTypes.h"
#include "OptionsPages.h"

class PreferencesPages : public OptionsPages
{
public:
    // program: the executable the file types open (the running one when empty).
    explicit PreferencesPages(const QString &program = QString());

    void LoadMapList() override;
    QStringList MapLines() override { return mapLines_; }
    void ShowGarminLimits(TFormOptions &options) override;

    bool FileTypesAvailable() override { return fileTypes_.Available(); }
    QList<bool> RegisteredFileTypes() override { return fileTypes_.Registered(); }
    void RegisterFileTypes(const QList<bool> &boxes) override { fileTypes_.Register(boxes); }
    // Google Earth found again (asking the user when needed) and its
    // launcher made the default for KML and KMZ files; M33 on success, M32
    // otherwise. Never in portable mode: the stick's program is no
    // computer's own.
    void RepairGoogleEarth(Services &services) override;

private:
    QStringList mapLines_;
    DesktopFileTypes fileTypes_;
};
