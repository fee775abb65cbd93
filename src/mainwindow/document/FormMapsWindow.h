#pragma once
// The document window of a tab: a borderless widget filling its tab sheet
// that owns the tab's document (TFormMaps) and shows its map page in an
// embedded browser, with the top bar, the tool bars, the wait panel and the
// covers around it. The logic lives in DocumentWindow.h and DocumentTabs.h;
// the window calls it and shows the document's controls on every tick of
// TimerHideBrowser. Components carry their names as objectName, so language
// files and other parts find them.

#include "TFormMaps.h"

#include <QPixmap>
#include <QWidget>

class BrowserWindowParent;
class ChromiumBrowser;
class DocumentTabs;
struct MapSearchPanelWidgets;
struct MapToolBarWidgets;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class Services;
struct FormVexaState;

class TFormMapsWindow : public QWidget
{
    Q_OBJECT
public:
    // Creates the window for the tab inside the sheet: FormCreate.
    TFormMapsWindow(FormVexaState &state, Services &services, DocumentTabs &tabs, int tabNumber,
                    QWidget *sheet);
    ~TFormMapsWindow() override;

    TFormMaps &Document() { return document_; }

    // Hides the window and frees its browser (the close handler).
    void FreeBrowser();
    // Shows the document's controls on the widgets.
    void ShowDocument();
    // Answers the page's own report of "mapLoaded" or "panelWait", trying
    // again shortly while the program cannot answer it yet.
    void AnswerPageReport(const QString &field, int attempt);
    // Pops up one of the map's menus ("PopupMenuRightMouseClick",
    // "PopupMenuPermanentRoute") at a screen position, its items as the
    // document says.
    void PopupMapMenu(const QString &menuName, const QPoint &at);

    // Handlers.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Chromium1DocumentAvailableInMainFrame();
    void SizeTimerTimer();
    void TimerPanelWaitTimer();
    void TimerHideBrowserTimer();
    void Button1Click();
    void Button2Click();

    QTimer *SizeTimer, *TimerPanelWait, *TimerHideBrowser;

    // New tip of the View menu: the page waits for a double click that places
    // the tip; the hint panel says so and TimerNewTip (Tag 0) keeps it beside
    // the pointer, which starts over the map.
    void NewTip();
    // Ends the mode here: the timer stops with Tag 0 and the panel hides.
    void EndNewTipMode();
    QTimer *TimerNewTip;

    // The elevation panel (FormMapsElevation.cpp): open and close, the
    // display and zoom choices, a click in the profile (the press that began
    // it is in myElevX, myElevY), the drag of the strip along its top edge
    // and the settling of the dragged height, and saving the profile.
    void btnElevationClick();
    void CheckBox1Click();
    void CheckBox1aClick();
    void CheckBox2Click();
    void imgElevationMouseDown(int x, int y);
    void imgElevationClick();
    void lblSplitterMouseDown();
    void lblSplitterMouseMove(int y);
    void lblSplitterMouseUp();
    void TimerSplitSafelyTimer();
    void SpeedButtonSaveElevationImageClick();
    QTimer *TimerSplitSafely;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    // Its steps, in the order the widgets are made (which is their tab order).
    void CreateTopBar();
    void CreatePopupMenus();
    void CreateLeftBarAndBrowser();
    void CreateMapPanels();
    void CreateRoundTripPanel();
    void CreateCovers();
    void ConnectWindowCommands();
    void CreateTimers();
    // The map tool bars, zoom bar, date and search panels and the map menus
    // (FormMapsToolBar.cpp): made once, shown from the document.
    void CreateMapToolBar();
    // Its steps, in the order the widgets are made (which is their tab order).
    void CreateLeftToolBar();
    void CreateCalculationButtons();
    int LayOutResultButtons();
    void ConnectTopBarTabMenu();
    void CreateDateButtons(int x);
    void CreateDatePanel();
    void CreateMapChoice();
    void CreateZoomBar();
    MapSearchPanelWidgets CreateSearchPanel();
    void ConnectSearchPanel(const MapSearchPanelWidgets &panel);
    void CreateMapMenu();
    void CreateRouteMenu();
    void ConnectNewTipPanel();
    void ShowToolBarStartState();
    void ShowMapToolBar();
    // The travel-mode image's cursor as the document holds it.
    void ShowRideCursor(QWidget *image);
    // Ends the new-tip mode here and tells the planning tools.
    void StopNewTipHere();
    MapToolBarWidgets *toolBar_ = nullptr;
    void FormResize();
    void PanelWaitResize();
    // Translates the window and sets the texts that follow from others.
    void Translate();
    void CreateElevationPanel();
    // Places the panel: open, along the bottom with elevationHeight_; closed,
    // as its button at the bottom centre of the map.
    void PlaceElevationPanel();
    // The check boxes and the save button along the bottom of the open
    // panel; full also gives each box the width of its caption.
    void ElevationBoxRow(bool full);
    // Shows the document's elevation state on the panel's widgets.
    void ShowElevation();
    void ShowRuler();
    // Gives back the hourglass that opening set, once.
    void RestoreElevationCursor();
    // The height of the main window's work area (its list splitter).
    int WorkAreaHeight() const;
    QFrame *Panel(QWidget *parent, const char *name);
    QLabel *Label(QWidget *parent, const char *name, const QString &text = QString());
    QToolButton *Button(QWidget *parent, const char *name, const QString &hint);

    FormVexaState &state_;
    Services &services_;
    DocumentTabs &tabs_;
    TFormMaps document_;
    int sizeTag_ = 0; // SizeTimer's Tag: the map size to write

    QFrame *Panel1, *PanelButtonsOnTop, *PanelDate2, *PanelButtonsOnLeft, *PanelMap, *PanelZoom, *PanelRuler;
    QFrame *PanelWait, *PanelHideBrowser, *PanelHideBrowser2, *PanelElevation, *SpeedButtonSearch;
    QFrame *SearchPanel, *PanelNewTip, *panelTouristicRoute, *pnlTR0, *pnlTR1, *pnlTR2, *PanelProgressBar;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton19;
    QList<QToolButton *> ResultButtons; // SpeedButton7 to SpeedButton14
    QProgressBar *ProgressBarWP;
    QMenu *PopupMenuRightMouseClick, *PopupMenuPermanentRoute;
    QAction *M_PopRoute_Name, *M_PopRoute_Video;
    QLabel *lblClickOnMap, *lblSpeed, *lblRemTime, *ImageLogoWait, *LabelWait, *LabelMapSize, *Label8,
        *Label9, *Image5;
    QPushButton *Button2, *Button3, *Button4;
    BrowserWindowParent *CEFWindowParent1 = nullptr;
    ChromiumBrowser *Chromium1 = nullptr;

    QToolButton *btnElevation, *SpeedButtonSaveElevationImage;
    QLabel *imgElevation, *lblSplitter, *PanelElevationCaption;
    QCheckBox *CheckBox1, *CheckBox1a, *CheckBox2;
    QPixmap imgElevArrowUp, imgElevArrowDown;
    int elevationHeight_ = 0;          // the open panel's height
    int lblSplitterTag_ = 0;           // 1 while the strip is dragged
    qint64 shownElevationPicture_ = 0; // the cache key of the picture on imgElevation
    bool elevationHourglass_ = false;  // opening set the hourglass, not yet given back
    bool elevationPressed_ = false;    // a press on the profile waits for its release
    bool elevationLaidOut_ = false;    // the map gave up the open panel's height
};

// Where the last press on a profile was, in the profile's own pixels (shared
// by all document windows; only the one under the mouse writes them).
extern int myElevX, myElevY;
