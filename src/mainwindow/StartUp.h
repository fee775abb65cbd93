#pragma once
// The one-time start-up of the main window: every step in its fixed order,
// as plain logic over the main-window state, the neighbouring services and
// two small interfaces, one to the window and one to the server probe. The
// window (FormVexa.h) implements its side; tests put stand-ins there.
//
// Start-up either leaves the window ready with its polling timers running,
// or shows the language editor instead, or ends the process. It never ends
// the process itself, with one exception (the server probe's own end when no
// server answers): it says so in its outcome and the caller ends.

#include "DataFolder.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class Services;
struct FormVexaState;

// The window's side of the start-up. Controls are named by their component
// names; a name the window does not have is ignored.
class StartUpWindow
{
public:
    virtual ~StartUpWindow() = default;

    // Menu items and buttons.
    virtual void setChecked(const QString &name, bool checked) = 0;
    virtual void setEnabled(const QString &name, bool enabled) = 0;
    // A speed button pressed (down) or released.
    virtual void setDown(const QString &name, bool down) = 0;

    // The hidden main browser and the advertising browser, without pages.
    virtual void prepareHiddenBrowsers() = 0;
    // Shows the proxy login window without waiting for it.
    virtual void showProxyLogin(const QString &address) = 0;
    // The tab strip drawn by the system (true) or by the window.
    virtual void setSimpleTabs(bool simple) = 0;
    // Translates the window into the current language.
    virtual void translate() = 0;
    // The application-wide error, modal and message handlers.
    virtual void installApplicationEvents() = 0;
    // The window parts that start with fixed values (shortcuts, hidden
    // edits, the year in the copyright notice).
    virtual void prepareControls(const QString &year) = 0;
    // Where the splitters stand as designed: the left of Splitter1 (the
    // list panel's width) and the top of Splitter2 (the point list's height).
    virtual int Splitter1Left() const = 0;
    virtual int Splitter2Top() const = 0;
    // The list panel: its width, the height of the point list and whether
    // the favourites panel shows.
    virtual void arrangeLists(int listWidth, int locationsHeight, bool showFavourites) = 0;
    // The main menu's icons, the track-colour icon in the colour given.
    virtual void prepareMenuImages(const QString &trackColour) = 0;
    virtual QString clipboardText() const = 0;
    // The hidden names browser on the local page given (empty: no page).
    virtual void prepareNamesBrowser(const QString &page) = 0;
    // The recent-files items of the File menu.
    virtual void ReadRecentFilesMenu() = 0;
    // The reset of the window to an empty document.
    virtual void ZetOmgevingOpNul(bool clearLists) = 0;
    // The logo, the search panel and the advertising button in place.
    virtual void arrangeLogoAndSearch() = 0;
    // The screen's work area.
    virtual QRect workArea() const = 0;
    // The window's normal bounds, moved onto the chosen monitor, and its
    // state.
    virtual void placeWindow(const QRect &bounds, bool maximised) = 0;
    // The automatic backup timer, started.
    virtual void startBackupTimer(int intervalMs, int tag) = 0;
    // Timer1, TimerCheckNavCloud, TimerReceiveData and TimerAdvertize.
    virtual void enablePollingTimers() = 0;
};

// The server probe and the server configuration file as the start-up runs
// them.
class ServerStartUp
{
public:
    virtual ~ServerStartUp() = default;
    // The built-in addresses of the map services.
    virtual void SetBuiltInMapDefaults(FormVexaState &state) = 0;
    // Finds the server base that answers and reads its configuration file.
    // When none answers the user is told and the process ends.
    virtual void ProbeAndConfigure(FormVexaState &state) = 0;
    // The map-name replacement of the configuration file (OpenStreetMap).
    virtual void ApplyMapNameReplacement(FormVexaState &state) = 0;
};

// The configured server bases (ServerConfig.h).
class ConfiguredServer : public ServerStartUp
{
public:
    void SetBuiltInMapDefaults(FormVexaState &state) override;
    void ProbeAndConfigure(FormVexaState &state) override;
    void ApplyMapNameReplacement(FormVexaState &state) override;
};

// What the start-up takes from the process and the machine.
struct StartUpEnvironment
{
    QStringList arguments; // the program path and the arguments
    QString exePath;
    PortableProbe portable;
    QString sharedDataFolder; // the installation's shared data files
    QString localeName;       // the user's locale ("ja_JP"); empty: English
    QString userName;
    int year = 2000;
    // Another instance shows the language editor.
    std::function<bool()> languageEditorOpenElsewhere;
    // Starts the executable again with the arguments; false when it did not start.
    std::function<bool(const QStringList &)> startNewInstance;

    // This process on this machine.
    static StartUpEnvironment ForThisProcess();
};

struct StartUpOutcome
{
    enum Kind {
        Running,        // the window is ready and its timers run
        LanguageEditor, // the language editor shows instead; no timer runs
        End,            // the process ends with exitCode
    };
    Kind kind = Running;
    int exitCode = 0;
};

// Runs the whole start-up. An error inside a step is reported and ends the
// process (exit code 1). The data server's tips and overlays are left for
// after the window (StartDownloadsDue, StartDownloads in Housekeeping.h).
StartUpOutcome FormCreate(FormVexaState &state, Services &services, StartUpWindow &window,
                          ServerStartUp &server, const StartUpEnvironment &environment);

// --- Single steps, for their own tests

// The language name for a locale name ("de_DE", "ja-JP"); "English" for
// every code the table does not know and for an empty name.
QString LanguageForLocale(const QString &localeName);

// The window bounds and state of the settings (Main/WindowState and the
// normal bounds), for the work area given.
struct WindowPlacementPlan
{
    QRect bounds;
    bool maximised = false;
    bool operator==(const WindowPlacementPlan &) const = default;
};
WindowPlacementPlan PlanWindowPlacement(const QRect &workArea);

// The checked copy-mode items from the copy-mode settings.
void ApplyCopyModes(StartUpWindow &window);

// The map provider of the first start. Returns Running when the start-up
// goes on, End when the process ends (exitCode 0) — after starting a new
// instance with "/GoOn" and the file of the command line (commandLine, as
// CommandLineText read it) when a choice was made.
StartUpOutcome ChooseMapProvider(FormVexaState &state, Services &services, ServerStartUp &server,
                                 const StartUpEnvironment &environment, const QString &commandLine);

// The take-over of the installation's shared files after a version change.
// version: the program's complete version text; developerBuild: the marker
// file of a developer's build lies beside the executable.
void AndereVersieOverzetten(FormVexaState &state, const QString &version, const QString &sharedFolder,
                            bool developerBuild);

// The marker file of a developer's build, beside the executable: its version
// text does not trigger a take-over.
inline constexpr char kDeveloperBuildMarker[] = "VexaDeveloperBuild.dat";

// The language editor of a process marks that process for its whole life,
// so that a later start refuses to run beside it.
bool LanguageEditorRunsElsewhere();
void MarkLanguageEditor();

// Starts program with the arguments, only when it names an existing
// executable file; never through a shell. For programs named by a setting
// (Google Earth) and for the program itself.
bool StartNamedProgram(const QString &program, const QStringList &arguments);

// True for an absolute http or https address with a host: the only kind of
// address from the server configuration file that goes to the web browser.
bool IsWebAddress(const QString &address);
// Opens such an address in the user's web browser; false, opening nothing,
// for any other text.
bool OpenWebAddress(const QString &address);
// Opens a "mailto:" link with an address in the user's mail program; false,
// opening nothing, for any other text.
bool OpenMailLink(const QString &link);
// Opens an ordinary file of this computer with the desktop's program for its
// kind; false, opening nothing, for anything that is no such file.
bool OpenLocalFile(const QString &path);
