#pragma once
// The busy window: an hourglass, a "Busy..." text, a progress bar and an
// optional Cancel button, shown while long work runs on the user-interface
// thread. It does not block: the caller shows it, updates it while it works
// and pumps events, polls Button1->Tag for Cancel, and closes it. The window
// frees itself when closed, so callers that pump events keep it in a
// QPointer.
//
// Unless HideCancelButton is set when it is made, the window also carries a
// hidden names page that GetName asks for the name of a place.

#include "FormVexaState.h" // FormBusyActive

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <memory>

class NamesPage;
class QLabel;
class QProgressBar;
class QTimer;

// FormBusyActive (FormVexaState.h) is 1 while a busy window exists.
// Set before making a busy window: no progress bar and no names page.
extern bool HideCancelButton;
// The names page's answer; "[dataresult]" while one is awaited.
extern QString MijnNaam;

class TFormBusy : public QWidget
{
    Q_OBJECT
public:
    // A push button that remembers whether it was clicked.
    class TagButton : public QPushButton
    {
    public:
        using QPushButton::QPushButton;
        int Tag = 0;
    };

    explicit TFormBusy(QWidget *parent = nullptr);
    ~TFormBusy() override;

    // The name of the place at the integer-form position (degrees times
    // 100000), or defaultName when the page finds none ("NEWPOINT"), gives no
    // answer within NameTimeoutMs, the user clicks Cancel, or there is no
    // names page.
    QString GetName(const QString &lat, const QString &lon, const QString &defaultName);

    // How long GetName waits for one name.
    int NameTimeoutMs = 15000;

    QLabel *Image1;
    QLabel *Label1;
    QProgressBar *ProgressBar1;
    TagButton *Button1; // Tag 1 once the user cancelled
    QProgressBar *ProgressBar2;
    QWidget *CEFWindowParent1; // hosts the hidden names page, out of sight
    QTimer *TimerData;
    std::unique_ptr<NamesPage> Chromium1;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Button1Click();
    void TimerDataTimer();

    bool active_ = false;            // counted in FormBusyActive
    int lookups_ = 0;                // GetName calls on the stack
    bool deleteAfterLookup_ = false; // closed during a look-up: freed once it ends
};

// The busy window last opened by ShowBusyMsg.
extern QPointer<TFormBusy> busyForm;

// true opens a busy window without Cancel and progress bar into busyForm;
// false closes it. A window opened with a text (what the work does, in
// place of "Busy...") is painted before this returns, since the work that
// follows may not let it paint itself: events other than the user's are
// taken until it shows, at most Options/BusyShowMs (500) milliseconds.
void ShowBusyMsg(bool show, const QString &text = QString());

// Shows busyForm's progress bar at position of maximum; a maximum of 0 or
// less makes it a running bar for work whose length is not known.
void SetBusyProgress(int position, int maximum);
