#pragma once
// The track window "Route tracks": a small fixed dialog that computes the
// road track of a point list on a hidden track page. It writes the request
// into the provider's track page, loads the local copy into a browser kept
// outside its visible area (shown, so the page's timers run at full speed),
// polls the page every 10 ms and closes once the page has reported, the user
// pressed Cancel, or the page stayed silent for TrackWindowTimeoutMs. The
// main window's polling timers are paused from its creation to its close.

#include "RouteTracks.h"

#include "ProcessMessages.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class BrowserWindowParent;

class TFormCreateTracks : public QDialog, private TrackWindowPoll
{
    Q_OBJECT
public:
    TFormCreateTracks(FormVexaState &FormVexa, QWidget *parent = nullptr);
    ~TFormCreateTracks() override;

    QLabel *Label1 = nullptr;
    QLabel *Image1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Button1 = nullptr;
    ChromiumBrowser *Chromium1 = nullptr;
    BrowserWindowParent *CEFWindowParent1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;

    void Button1Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormCreate();
    void Timer1Timer();
    void Timer2Timer();
    void FormClose();

    ChromiumBrowser *TrackPage() override { return Chromium1; }
    void SetTimer2(bool enabled) override;
    void SetProgress(int position) override;

    FormVexaState &FormVexa_;
    std::unique_ptr<ProcessMessagesPause> pause_;
};

// The instance while it exists.
extern TFormCreateTracks *FormCreateTracks;

// Shows the track window modally for FormVexa.TrackData2Use.
void RunTrackWindow(FormVexaState &FormVexa, Services &services);
