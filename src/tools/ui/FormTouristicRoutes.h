#pragma once
// The touristic window (TFormTouristicRoutes): a desired length becomes
// proposals for a scenic loop from the document's first point (or a route
// from its first to its second point). The routes page runs twice in the
// job browsers, 10 % under and over the length; the proposals near the
// length are shown one at a time on the document's map, and the accepted one
// goes back to the main window (selectedRoute, RememMaxAantalW,
// CurrentDistance, findNames, lblAbort's Tag 0). No proposal asks whether to
// retry (Tag 2).

#include "TouristicRoutes.h"

#include <QDialog>
#include <QElapsedTimer>

struct FormVexaState;
class Services;
class TFormMaps;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

class TFormTouristicRoutes : public QDialog
{
public:
    TFormTouristicRoutes(FormVexaState &state, Services &services, TFormMaps &document, bool roundTrip,
                         QWidget *parent = nullptr);
    ~TFormTouristicRoutes() override;

    QWidget *Panel0, *Panel1, *Panel2;
    QLabel *Label3, *lblName, *Label4, *Label5;
    QLineEdit *Edit1;
    QCheckBox *CheckBox1;
    QPushButton *Button3, *Button4;
    // Panel1 (the search): Cancel goes back to the length.
    QPushButton *Button5;
    QLabel *Label1, *Label2, *Label6, *lblDistance;
    QScrollBar *ScrollBar1;
    QPushButton *Button1, *Button2;
    QTimer *Timer1, *TimerBrowsers;

    // The proposals kept, in the order shown; the raw ones while collected.
    QList<TProposal> Proposals() const { return proposals_; }
    int SelectedDistance = 0;
    int Pass() const { return pass_; }
    // How often a refused entry beeped.
    int Beeps = 0;
    // The wait for a pass's "ready": Options/TouristicWaitSeconds (default
    // 120, at least 1); the wait for the document's page before a proposal
    // is drawn: Options/TouristicPageWaitSeconds (default 30, at least 1).
    int ReadyWaitMs = 120000;
    int PageWaitMs = 30000;

    void Button1Click(); // accept the shown proposal
    void Button2Click(); // back to the length
    void Button3Click(); // start the search
    void Button4Click(); // cancel
    void ScrollBar1Change(int position);
    void BerekenRoutes(int pass);
    // The proposals of a pass's results text.
    void MakeRoutes(const QString &results);
    // Shows proposal i on the document's map; false when the page did not
    // come in time (nothing is drawn).
    bool DisplayRoute(int i);

    // Escape ends the window as its close box does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Timer1Timer();
    // The window has ended: the search stops and the document's page is told.
    void Finish();
    // True once the search of that number was left (Cancel, a new search or
    // the window's end): a wait or a page answer of it ends there.
    bool Abandoned(int search) const { return closed_ || search != search_; }
    void NothingFound();
    void Beep();
    void ShowPanel(QWidget *panel);
    bool Miles() const { return miles_; }

    FormVexaState &state_;
    Services &services_;
    TFormMaps &document_;
    bool roundTrip_;
    bool miles_ = false;
    int pass_ = 0;
    double desiredKm_ = 0;
    QStringList collected_;
    QList<TProposal> proposals_;
    QElapsedTimer passClock_;
    bool closed_ = false;
    // The number of the current search; Cancel and the window's end count on.
    int search_ = 0;
};
