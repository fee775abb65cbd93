#pragma once
// The document window of a tab: a borderless widget filling its tab sheet
// that owns the tab's document (TFormMaps) and shows its map page in an
// embedded browser, with the top bar, the tool bars, the wait panel and the
// covers around it. The logic lives in DocumentWindow.h and DocumentTabs.h;
// the window calls it and shows the document's controls on every tick of
// TimerHideBrowser. Components carry their names as objectName, so language
// files and other parts find them.

#include "TFormMaps.h"

#include <QWidget>

class BrowserWindowParent;
class ChromiumBrowser;
class DocumentTabs;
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void FormResize();
    void PanelWaitResize();
    // Translates the window and sets the texts that follow from others.
    void Translate();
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
        *Image5;
    QPushButton *Button2, *Button3, *Button4;
    BrowserWindowParent *CEFWindowParent1 = nullptr;
    ChromiumBrowser *Chromium1 = nullptr;
};
