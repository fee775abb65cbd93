#pragma once
// The Help menu and the state of the TomTom and Interphone menus as they drop
// down: the on-line help, the reset of the installation, and which navigator
// items are shown and enabled. The menu states are computed as plain tables
// (MenuState) from the main-window state, then applied to the window's items
// by component name; items whose command is not built stay disabled.
//
// The reset keeps the user's files: the route and POI files of the data
// folder and the map key are copied into "VexaTmp/" beside it, the window
// closes without asking, and as the close handler's last step the data folder
// and the settings store are moved aside under dated names (nothing is
// deleted) and the program starts again with "/GoOn". That first start brings
// the files and the key back. Nothing is downloaded or run and no
// administrator right is needed.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class ControlStateView;
class QObject;
class Services;
struct FormVexaState;

// What a drop-down changes: visibility, enabled state and caption by
// component name; items not named keep what they have.
struct MenuState
{
    QMap<QString, bool> visible;
    QMap<QString, bool> enabled;
    QMap<QString, QString> caption;
};

// Applies the state to the view's items; an item is enabled only when its
// command is built.
void ApplyMenuState(const MenuState &menu, ControlStateView &view);

// The Help menu: Update on, Support on; in portable mode Reset off and Update
// on only for an installation on a USB stick (usbStickInstallation).
MenuState HelpMenuState(bool portable, bool usbStickInstallation);

// What the TomTom menu's state depends on.
struct TomTomMenuFacts
{
    int garminMode = 0;        // CurrentGarminMode
    int nav4Only = 0;          // Main/Nav4Only
    bool garminChosen = false; // a current Garmin (lblGarmin's caption)
    bool document = false;     // a document window exists
    bool poiDocument = false;  // the document is a POI list
    bool pointsInList = false; // the main window's point list has points
    bool preview = false;      // the document is a tourist-information preview
};
TomTomMenuFacts TomTomFactsOf(const FormVexaState &state, int garminMode, int nav4Only);
MenuState TomTomMenuState(const TomTomMenuFacts &facts);

// The Interphone menu: the device-select caption copied, the other captions
// in the intercom's wording ("Open" with "Ctrl+Alt+O" in the shortcut
// column), Copy enabled only for an open route document.
MenuState InterphoneMenuState(const QString &deviceSelectCaption, bool documentShown, bool poiDocument);

// The on-line help of a language: website base + "help6/" + the language
// name with its accents folded, lower-cased and percent-encoded + "/".
QString HelpPageAddress(const QString &websiteBase, const QString &language);
// The configured help address with its first "XXX" replaced by the language
// code; a link without "XXX" is used as it stands.
QString ConfiguredHelpAddress(const QString &link, const QString &languageCode);

// The files of the data folder itself that a reset keeps (route and POI
// files by extension), plain files only.
QStringList FilesKeptByReset(const QString &dataFolder);

// The close handler's last step of a reset: the data folder and the settings
// file are renamed beside themselves with ".reset-" and the time appended
// (a name already taken gets a number). False, moving what it could, when a
// rename fails.
bool MoveAsideForReset(const QString &dataFolder, const QString &settingsFile, const QDateTime &now);

class HelpMenus
{
public:
    HelpMenus(FormVexaState &state, Services &services, ControlStateView &view);

    void M_HelpClick(QObject *sender);
    void M_Help_GoogleTomTomClick(QObject *sender);
    // True when the reset is under way and the window is to close now.
    bool M_Help_ResetClick(QObject *sender);
    void M_TomTomClick(QObject *sender);
    void M_InterphoneClick(QObject *sender);

    // For tests: the executable whose mount point decides the USB-stick test.
    QString executable;

private:
    FormVexaState &state_;
    Services &services_;
    ControlStateView &view_;
};

// Called from the close handler: when the window closes for a reset, moves
// the data folder and settings aside and starts the program again with
// "/GoOn" (restart; the real one starts the executable).
void FinishResetOnClose(const FormVexaState &state,
                        const std::function<bool(const QStringList &arguments)> &restart);
