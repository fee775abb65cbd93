#pragma once
// The route library window (TFormLibrary): the "Local" page lists the
// website's routes, the computer's route files and the navigator's files in
// one sortable list (RouteLibrary holds the rows and runs the commands),
// with type-to-search, open, copy to the navigator and remove. The other
// pages are browser pages made through the field-page factory.
//
// Shown modally by LibraryServices::ShowFormLibrary; LibActive is 1 from
// creation until the window closes.

#include "LibraryPreview.h"
#include "RouteLibrary.h"

#include <QDialog>

#include <array>
#include <memory>

struct FormVexaState;
class Services;
class FieldPage;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;

class TFormLibrary : public QDialog
{
public:
    TFormLibrary(FormVexaState &state, Services &services, QWidget *parent = nullptr);
    ~TFormLibrary() override;

    RouteLibrary library;
    LibraryPreview preview;

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4;
    QGroupBox *GroupBox1;
    std::array<QCheckBox *, 3> CheckBoxes;    // CheckBox1..3 (Tag 1..3)
    QPushButton *Button1, *Button2, *Button2a, *Button3;
    QLabel *lblWeb, *lblCom, *lblDev;
    QTreeWidget *ListView1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QWidget *Panel1;
    QLabel *Label1;
    QFrame *SearchPanel;
    QToolButton *SpeedButton22;
    QLineEdit *Edit1;
    QToolButton *UpDownUp, *UpDownDown;
    QFrame *PanelWaitOuter;
    QTimer *Timer1, *Timer2;
    // The description panel over the preview.
    QWidget *Panel2;
    QLabel *Label2;
    // The Open / Copy / Cancel panels of the website page (PanelDownload:
    // SpeedButton6..8) and of the routes page (PanelDownload2:
    // SpeedButton9..11), each with the question it asks about the route
    // (LabelDownload, LabelDownload2), and the address of the download
    // taken over.
    QFrame *PanelDownload, *PanelDownload2;
    QLabel *LabelDownload, *LabelDownload2;
    QToolButton *SpeedButton6, *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton10, *SpeedButton11;
    QString lblDownloadFile;
    QTimer *Timer3, *Timer4;
    // The chain page's message when its parts could not be had.
    QLabel *LabelChainMissing;
    // Timer2's tag: 1 while a chain route is fetched.
    int Timer2Tag = 0;
    // The hidden website page's address until the page is hidden.
    QString MyWebRoutes;

    // The page's browser of the preview (nullptr without a page factory).
    FieldPage *previewPage() const { return preview_.get(); }
    FieldPage *chainPage() const { return chain_.get(); }
    FieldPage *routesPage() const { return routesPreview_.get(); }
    FieldPage *websitePage() const { return website_.get(); }
    FieldPage *descriptionPage() const { return description_.get(); }

    // --- Commands, as the controls run them.
    void Timer1Timer();
    void Timer2Timer();
    void LoadFiles(int mode);
    // A navigator arrived or went: UseTomTom and UseGarmin anew, the device
    // source enabled while either is set, and the device rows listed anew.
    void DeviceChange();
    void CheckBoxClick(int tag);
    void Button2aClick();
    void ColumnClick(int column);
    void ListView1SelectItem();
    void Edit1Change();
    void UpDownClick(bool down);
    void SpeedButton22Click();
    void SpeedButton1Click(); // open, then close
    void SpeedButton2Click(); // copy to the navigator
    void SpeedButton3Click(); // remove
    void SpeedButton4Click(); // display the file on the preview map
    void SpeedButton5Click(); // the website route's description
    // A download started on the routes page (routesPage true) or the website
    // page: taken over and probed by Timer4 or Timer3, or ignored.
    void BeforeDownload(bool routesPage, const QString &address, const QString &suggestedName);
    void Timer3Timer();
    void Timer4Timer();
    void SpeedButton6Click(); // open the download
    void SpeedButton7Click(); // copy the download to the navigator
    void SpeedButton8Click(); // cancel
    void HideDownloadPanels();
    // One step of the chain page's fields.
    void ChainPoll();
    // The selected rows, in list order.
    QList<int> SelectedRows() const;
    // A character typed in the list starts a search.
    void StartSearch(const QString &character);
    void HideSearch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void EscapePressed();
    void done(int result) override;

private:
    // The places of the preview map and of a website route's description.
    struct PreviewHosts
    {
        QWidget *preview = nullptr;
        QWidget *description = nullptr;
    };
    // The steps of building the window.
    void CreateTabs();
    void CreateSourceBox();
    QWidget *CreateListPanel();
    QWidget *CreateButtonColumn();
    PreviewHosts CreatePreviewPanel();
    void CreateLocalPage(QWidget *listPanel, QWidget *buttonColumn);
    void CreateWaitPanelAndTimers();
    void CreateDownloadPanels();
    void CreateBrowserPages(const PreviewHosts &hosts);
    void SetStartingTexts(QWidget *buttonColumn);
    void TickSources();
    int OpeningPage();
    void DisableUnreachableSources();
    void ConnectControls();

    void ShowRows();
    void ShowCounts();
    void SetHeaderCaptions();
    void ShowPage(int index);
    void SetCommandButtons(bool open, bool display, bool copy, bool remove);
    void SelectOnly(int row);
    void SetUpPages();
    // The list as wide as its columns (the preview keeps a third of the
    // room), for an opening without the width of the last one.
    void OpenListToItsColumns();
    // The wait panel in the middle of the window.
    void ShowWaitPanel();
    void ProbeDownload(QTimer *timer);
    void ShowDownloadPanel(QFrame *panel, QWidget *area);
    bool FetchDownload(QString *file);
    bool FetchChainRoute(const QString &name, const QString &folder, const QString &ending, QString *file);
    void OpenChainRoute(const QString &name);

    FormVexaState &state_;
    Services &services_;
    std::unique_ptr<FieldPage> preview_, chain_, routesPreview_, website_, description_;
    QString pendingDownload_; // a download taken over, waiting for its probe
    std::array<QString, 4> headerNames_;
    bool openingLib_ = true;
    bool deletingFiles_ = false;
    bool routeShown_ = false;
    bool searchTextChanging_ = false;
    bool closed_ = false;
    QSplitter *splitter_ = nullptr;
    bool listWidthKept_ = false;    // the width of the last opening is used
    bool listWidthPending_ = false; // the list takes its columns' width at each resize
    bool columnsFitted_ = false; // the columns took their texts' widths once
};
