#pragma once
// The split window (TFormSplitRoute): the current route cut into parts of at
// most the maximum of points, side by side with horizontal scrolling; "<"
// and ">" move points between neighbouring parts, and under every part
// stands its distance, estimated first and then by road from the distance
// page in job browser 1. OK hands the parts to the split command through
// NieuweInhoud and NieuweInhoudAantalItems; Cancel and the close box leave
// them empty. The window never changes the document.

#include "SplitRoute.h"

#include <QDialog>
#include <QList>

#include <memory>

struct FormVexaState;
class Services;
class TFormMaps;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;

// The controls of one part, made at run time.
struct TSplitList
{
    QWidget *Panel1_ = nullptr;
    QLabel *Label1_ = nullptr; // distance
    QLabel *Label2_ = nullptr; // part number
    QListWidget *ListView2_ = nullptr;
    QToolButton *SpeedButton1_ = nullptr; // "<"
    QToolButton *SpeedButton2_ = nullptr; // ">"
};

class TFormSplitRoute : public QDialog
{
public:
    TFormSplitRoute(FormVexaState &state, Services &services, TFormMaps &document, QWidget *parent = nullptr);
    ~TFormSplitRoute() override;

    static constexpr int kPartWidth = 317;
    static constexpr int kPartHeight = 293;
    static constexpr int kButtonsHeight = 59;

    QWidget *PanelButtons;
    QLabel *Label2;
    QPushButton *Button1, *Button2;
    QScrollArea *ScrollBox;
    QLabel *Image1;
    QTimer *Timer1, *TimerScrollBar;
    QList<TSplitList> MyLists;

    const TSplitModel &Model() const { return *model_; }
    int UseCurrentMaxWaypoints() const { return model_->Maximum(); }
    bool UseMiles() const { return useMiles_; }
    int NuStoppen = 0;
    // How often a refused action beeped.
    int Beeps = 0;
    // The distance wait: Options/SplitDistanceWaitSeconds (default 60, at
    // least 1) and the time between two reads of the reply.
    int DistanceWaitMs = 60000;
    int PollMs = 100;
    // How the last distance wait ended.
    enum class WaitEnd { None, Reply, Empty, Stopped, TimedOut, NoPage } LastWait = WaitEnd::None;

    // Asks the distance page for the road lengths and takes them over;
    // Timer1 runs it once after the window was made.
    void DefineNewDistances();
    void DisplayDistance(int part);

    void Button1Click(); // OK
    void Button2Click(); // Cancel
    void SpeedButton1_Click(int part);
    void SpeedButton2_Click(int part);
    // A row clicked or its selection changed (row -1: beside the rows).
    void ListView2_Click(int part, int row);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void CreateSplitList(int index);
    void RemoveSplitList(int index);
    void FillPart(int part);
    void Refresh();
    void Beep();
    void TimerScrollBarTimer();
    // Ends the window's pause of the main window's polling timers, once.
    void ResumePolling();

    FormVexaState &state_;
    Services &services_;
    TFormMaps &document_;
    std::unique_ptr<TSplitModel> model_;
    QWidget *partsBox_ = nullptr;
    bool useMiles_ = false;
    QString unit_;
    bool arrowsShown_ = false;
    int arrowTicks_ = 0;
    int baseHeight_ = 0;
    bool guard_ = false;
    bool paused_ = false;
    bool waiting_ = false; // the distance wait runs
    bool escaped_ = false; // Escape ended it
};
