#pragma once
// The street-view window: a borderless window over the whole screen with an
// embedded browser on the local street-view page, which the opener builds
// from the page template and the place the map page asked for (the data
// folder's "SVData.txt"). A hint near the top says how to leave; Escape
// closes the window.

#include <QDialog>
#include <QPointer>
#include <QString>

class BrowserWindowParent;
class ChromiumBrowser;
class QFrame;
class QLabel;
class QShortcut;
class QTimer;
class Services;

// The marker the data go behind: the opening tag of the page's form
// "frmContent_1" (44 characters).
inline constexpr char kStreetViewMarker[] = "<form name=\"frmContent_1\" id=\"frmContent_1\">";

// The page with the data put right behind the first marker. The data come
// from a page, so "<" and ">" are dropped: they could close the page's data
// block and start markup of their own. A page without the marker stays as
// it is.
QString InsertStreetViewData(const QString &page, const QString &data);

class TFormStreetViewFullScreen : public QDialog
{
    Q_OBJECT
public:
    // FormCreate: the hint, the focus timer, and the browser on the local
    // page at pagePath, made at once. The window frees itself when closed.
    explicit TFormStreetViewFullScreen(const QString &pagePath, QWidget *parent = nullptr);
    ~TFormStreetViewFullScreen() override;

    // Takes the keyboard focus once, forgets an Escape pressed before, and
    // starts the Escape watch.
    void TimerFocusTimer();
    // Closes the window on Escape; hides the hint after 50 ticks.
    void TimerESCTimer();
    // The cancel key: closes the window.
    void Button1Click();

    QFrame *panelCloseFullScreen;
    QLabel *lblCloseFullScreen;
    QTimer *TimerFocus, *TimerESC;
    int TimerESCTag = 0; // ticks while the hint shows
    // Escape closes the window while it has the focus (from the focus timer
    // on; until then the browser had it).
    QShortcut *Button1;
    BrowserWindowParent *CEFWindowParent1;
    ChromiumBrowser *Chromium1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The one street-view window while it shows.
extern QPointer<TFormStreetViewFullScreen> FormStreetViewFullScreen;

// The opener: disables the main window, builds the local page from
// "SVData.txt" (read in the ANSI code page) and shows the window modally,
// then enables the main window again and deletes "SVData.txt", on every way
// out. A missing or unreadable file says so and shows no window.
void ShowStreetView(Services &services);
