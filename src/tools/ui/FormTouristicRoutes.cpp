/*
 * Three panels laid over each other take the user through asking for a length, waiting for a
 * search and browsing the proposals. A search is two passes: BerekenRoutes fills the form of a job
 * page, Timer1Timer polls that page until it is ready and hands the results to MakeRoutes, and the
 * first pass then starts the second. After the second pass the results of both are converted,
 * filtered and drawn through DisplayRoute. Cancel can arrive while a step waits for a page, so the
 * steps copy search_ beforehand and stop when Abandoned reports that the number has moved on or
 * the window has closed.
 */
#include "FormTouristicRoutes.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlainText.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

const QString kTouristicOptions = QStringLiteral("Options");
// The routes page is asked whether it is ready soon after a search starts,
// then every tenth of a second: each look is a round trip to the page.
constexpr int kFirstPollMs = 10;
constexpr int kPollMs = 100;

QLabel *TouristicLabel(QWidget *parent, const char *name, const QString &text, int x, int y, int w = 260)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(x, y, w, 20);
    return label;
}

QPushButton *TouristicButton(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, y, 80, 26);
    return button;
}

} // namespace

TFormTouristicRoutes::TFormTouristicRoutes(FormVexaState &state, Services &services, TFormMaps &document,
                                           bool roundTrip, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), document_(document), roundTrip_(roundTrip)
{
    setObjectName(QStringLiteral("FormTouristicRoutes"));
    setWindowTitle(QStringLiteral("Create a touristic route"));
    // The lower bound of 1 keeps a stored 0 or negative number from ending the wait at once: 0
    // becomes 1000 ms, the default 120 becomes 120000 ms.
    ReadyWaitMs = std::max(1, GetMyProfileInt(kTouristicOptions, QStringLiteral("TouristicWaitSeconds"), 120)) * 1000;
    PageWaitMs =
        std::max(1, GetMyProfileInt(kTouristicOptions, QStringLiteral("TouristicPageWaitSeconds"), 30)) * 1000;
    miles_ = GetMyProfileInt(kTouristicOptions, QStringLiteral("MDisplayMiles"), 0) == 1;

    constexpr int width = 297, height = 141;
    Panel0 = new QWidget(this);
    Panel0->setObjectName(QStringLiteral("Panel0"));
    // The names of the document's points go into these two.
    Label3 = PlainTextLabel(TouristicLabel(Panel0, "Label3", QStringLiteral("First waypoint:"), 8, 8));
    lblName = PlainTextLabel(TouristicLabel(Panel0, "lblName", QString(), 8, 30, 280));
    Label4 = TouristicLabel(Panel0, "Label4", QStringLiteral("&Desired distance:"), 8, 56, 120);
    Edit1 = new QLineEdit(Panel0);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The validator limits what can be typed, but an empty field still gets through to text(), so
    // Button3Click checks the length again before it searches.
    Edit1->setValidator(new QIntValidator(0, 99999, Edit1));
    Edit1->setAlignment(Qt::AlignRight);
    Label5 = TouristicLabel(Panel0, "Label5", QString(), 0, 56, 60);
    CheckBox1 = new QCheckBox(QStringLiteral("&Try to find proper names for waypoints"), Panel0);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 82, 280, 20);
    Button3 = TouristicButton(Panel0, "Button3", QString(), width - 176, height - 34);
    Button4 = TouristicButton(Panel0, "Button4", QString(), width - 88, height - 34);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *searching = TouristicLabel(Panel1, "Label7", QStringLiteral("Searching. Please wait."), 8, 40, 280);
    searching->setAlignment(Qt::AlignCenter);
    Button5 = TouristicButton(Panel1, "Button5", QString(), width - 88, height - 34);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label1 = TouristicLabel(Panel2, "Label1", QStringLiteral("Use the scrollbar to display the available routes."),
                       8, 8, 280);
    Label2 = TouristicLabel(Panel2, "Label2", QStringLiteral("Click on 'OK' to accept the displayed route."), 8,
                       28, 280);
    Label6 = TouristicLabel(Panel2, "Label6", QStringLiteral("Distance:"), 8, 52, 70);
    lblDistance = TouristicLabel(Panel2, "lblDistance", QString(), 80, 52, 200);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel2);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(8, 78, width - 16, 18);
    // The bar stays at 0..0 until MakeRoutes knows how many proposals there are.
    ScrollBar1->setRange(0, 0);
    Button1 = TouristicButton(Panel2, "Button1", QStringLiteral("OK"), width - 176, height - 34);
    Button2 = TouristicButton(Panel2, "Button2", QStringLiteral("Cancel"), width - 88, height - 34);

    // FormInTaal has to run before the captions of Button1 and Button2 are copied below, so that
    // the buttons of the other two panels show the same words as these.
    FormInTaal(this, false);
    // Button1Click puts the accepted length here, so a window left without accepting a proposal
    // leaves 0 behind.
    state_.CurrentDistance = 0;
    Button3->setText(Button1->text());
    Button4->setText(Button2->text());
    Button5->setText(Button2->text());
    Label4->setBuddy(Edit1);
    Label4->resize(std::max(Label4->width(), Label4->sizeHint().width()), Label4->height());
    // The unit word of the main window's route length.
    const QString distance = state_.lblDistance.Caption;
    const qsizetype blank = distance.indexOf(u' ');
    // Everything after the first space counts as the unit: "123 km" gives "km". A caption without
    // a space is taken whole. DisplayRoute reads the unit back from this label.
    Label5->setText(blank >= 0 ? distance.mid(blank + 1) : distance);
    Edit1->clear();

    // With automatic numbering the caption starts with a number, which is cut off up to the first
    // space: "3 Station" becomes "Station", and a caption without a space becomes empty. A row
    // that does not exist also gives an empty name.
    auto pointName = [this](int i) {
        QString name = i < state_.ListView1.Count() ? state_.ListView1.Items(i).Caption : QString();
        if (state_.AutoNumbering.Tag > 0) {
            const qsizetype at = name.indexOf(u' ');
            name = at >= 0 ? name.mid(at + 1) : QString();
        }
        return name;
    };
    if (!roundTrip_) {
        Label3->setText(GetText(QStringLiteral("Strings"), QStringLiteral("S94"), QStringLiteral("From:")) +
                        u'\t' + pointName(0));
        lblName->setText(GetText(QStringLiteral("Strings"), QStringLiteral("S95"), QStringLiteral("To:")) +
                         u'\t' + pointName(1));
    } else {
        lblName->setText(pointName(0));
    }

    // All three panels fill the whole window, so ShowPanel must leave just one of them visible.
    setFixedSize(width, height);
    for (QWidget *panel : {Panel0, Panel1, Panel2})
        panel->setGeometry(0, 0, width, height);
    // The field follows the width Label4 got above, so a longer caption pushes it and the unit to
    // the right. With a width of 120 the field starts at 8 + 120 + 6 = 134 and the unit at 134 +
    // 60 + 6 = 200.
    Edit1->setGeometry(Label4->x() + Label4->width() + 6, 54, 60, 24);
    Label5->move(Edit1->x() + Edit1->width() + 6, 56);
    ShowPanel(Panel0);

    // The value 2, also used when nothing is stored, means that this window has no choice of its
    // own yet and follows MAutoRetrieve. Once a route is accepted, Button1Click stores 1 or 0 and
    // that value decides from then on.
    const int autoRetrieve2 = GetMyProfileInt(kTouristicOptions, QStringLiteral("MAutoRetrieve2"), 2);
    CheckBox1->setChecked(
        autoRetrieve2 == 1 ||
        (autoRetrieve2 == 2 && GetMyProfileInt(kTouristicOptions, QStringLiteral("MAutoRetrieve"), 1) == 1));

    connect(Button1, &QPushButton::clicked, this, &TFormTouristicRoutes::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormTouristicRoutes::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormTouristicRoutes::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormTouristicRoutes::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormTouristicRoutes::Button2Click);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TFormTouristicRoutes::ScrollBar1Change);
    Timer1 = new QTimer(this);
    // A single-shot timer cannot fire again while Timer1Timer is still waiting for the page; each
    // further look is started explicitly at the end of the one before.
    Timer1->setSingleShot(true);
    Timer1->setInterval(kFirstPollMs);
    connect(Timer1, &QTimer::timeout, this, &TFormTouristicRoutes::Timer1Timer);
    TimerBrowsers = new QTimer(this);
    TimerBrowsers->setSingleShot(true);
    TimerBrowsers->setInterval(10);
    connect(TimerBrowsers, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });
    TimerBrowsers->start();
}

TFormTouristicRoutes::~TFormTouristicRoutes() = default;

void TFormTouristicRoutes::Beep()
{
    ++Beeps;
    QApplication::beep();
}

void TFormTouristicRoutes::ShowPanel(QWidget *panel)
{
    for (QWidget *p : {Panel0, Panel1, Panel2})
        p->setVisible(p == panel);
    // Enter presses the shown panel's OK: the search on the length, the
    // acceptance of a proposal; while searching it does nothing.
    Button3->setDefault(panel == Panel0);
    Button1->setDefault(panel == Panel2);
    if (panel == Panel1)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Only the outcome Search leaves the first panel. A clamped length is written back into the field
// and selected, but the search does not start by itself: the user sees the changed number and has
// to press the button again.
void TFormTouristicRoutes::Button3Click()
{
    const TLengthCheck check = CheckTouristicLength(Edit1->text(), miles_);
    if (check.outcome != TLengthCheck::Search) {
        Beep();
        if (check.outcome == TLengthCheck::Clamped)
            Edit1->setText(QString::number(check.value));
        Edit1->selectAll();
        Edit1->setFocus();
        return;
    }
    ShowPanel(Panel1);
    // repaint draws the waiting panel immediately, before BerekenRoutes starts its calls to the
    // page.
    repaint();
    BerekenRoutes(0);
}

// Pass 0 uses job browser 1 and pass 1 uses job browser 2. The method returns once the form is
// filled and the timer runs; the results come in through Timer1Timer.
void TFormTouristicRoutes::BerekenRoutes(int pass)
{
    pass_ = pass;
    const int search = search_;
    const int browser = pass == 0 ? 1 : 2;
    ServicesPageJobs &jobs = *services_.PageJobs;
    // Each write waits for the page's answer while the window stays usable:
    // a search left meanwhile writes no more, and a page that cannot be
    // loaded or asked finds nothing at once rather than after every field.
    bool asked = jobs.LoadJobPage(browser, state_.UseOSM == 1 ? QStringLiteral("Vexa_routes_OSM")
                                                               : QStringLiteral("Vexa_routes_GOO"));
    // The typed number is in the user's unit and is turned into kilometres here. Both passes
    // derive their own target from it through PassTarget, and FilterProposals later measures
    // against this unchanged length.
    desiredKm_ = DesiredKilometres(Edit1->text().trimmed().toInt(), miles_);
    // The caption holds fields separated by '|', and the page gets the second one before the
    // first: "A|B|name" is sent as the converted B, a comma and the converted A.
    auto position = [this](int row) {
        const QString line =
            row < document_.ListView1.Count() ? document_.ListView1.Items(row).Caption : QString();
        return TomTom2Google(line.section(u'|', 1, 1).trimmed()) + u',' +
               TomTom2Google(line.section(u'|', 0, 0).trimmed());
    };
    QList<std::pair<QString, QString>> fields{
        {QStringLiteral("distance"), QString::number(PassTarget(desiredKm_, pass))},
        {QStringLiteral("travelmode"),
         QString::number(GetMyProfileInt(kTouristicOptions, QStringLiteral("MWalk"), 0))},
        {QStringLiteral("starthere"), position(0)}};
    if (!roundTrip_)
        fields.append({QStringLiteral("endhere"), position(1)});
    // The action goes last in the list, so the page already holds the length and the positions
    // when it is written.
    fields.append({QStringLiteral("thisaction"), roundTrip_ ? QStringLiteral("1") : QStringLiteral("2")});
    for (const auto &[field, text] : std::as_const(fields)) {
        if (!asked || Abandoned(search))
            break;
        asked = jobs.SetJobField(browser, field, text);
    }
    // This test comes before the one on asked: a search the user has left must end silently, even
    // if the page failed as well, and not bring up the question of NothingFound.
    if (Abandoned(search))
        return;
    if (!asked)
        return NothingFound();
    // The clock starts after the page has loaded and its fields are written, so ReadyWaitMs
    // measures only the wait for the page's answer.
    passClock_.start();
    Timer1->start(kFirstPollMs);
}

void TFormTouristicRoutes::Timer1Timer()
{
    const int search = search_;
    if (Abandoned(search))
        return;
    const int browser = pass_ == 0 ? 1 : 2;
    ServicesPageJobs &jobs = *services_.PageJobs;
    const bool ready = jobs.JobField(browser, QStringLiteral("ready")).trimmed() == u"1";
    // Asking the page may have let Cancel through, so the answer is looked at only if the search
    // is still the current one.
    if (Abandoned(search))
        return;
    if (!ready) {
        // The time limit is tested only when the page is not ready, so an answer found at the last
        // look still counts even if the limit has passed by then.
        if (passClock_.elapsed() >= ReadyWaitMs) {
            // The page never reported: nothing found for this search.
            NothingFound();
            return;
        }
        // The page takes seconds to route: look again at a calmer pace.
        Timer1->start(kPollMs);
        return;
    }
    // The flag is emptied before the results are read, so a "1" that has been dealt with does not
    // stay behind in the page.
    jobs.SetJobField(browser, QStringLiteral("ready"), QString());
    const QString results = jobs.JobForm(browser, QStringLiteral("frmResults"));
    if (Abandoned(search))
        return;
    MakeRoutes(results);
    if (pass_ == 0 && !Abandoned(search))
        BerekenRoutes(1);
}

// Pass 0 starts a new collection, adds its proposals and returns. Pass 1 adds to the same
// collection and then handles both together, so an empty first pass is no failure as long as the
// second one brings something.
void TFormTouristicRoutes::MakeRoutes(const QString &results)
{
    if (pass_ == 0)
        collected_.clear();
    collected_ += SplitProposals(results);
    if (pass_ == 0)
        return;
    if (collected_.isEmpty())
        return NothingFound();
    QList<TProposal> converted;
    converted.reserve(collected_.size());
    for (const QString &track : std::as_const(collected_))
        converted.append(ConvertRoute(track));
    proposals_ = FilterProposals(converted, desiredKm_);
    if (proposals_.isEmpty())
        return NothingFound();

    // Drawing waits for the document's page; Cancel meanwhile leaves the
    // results unshown.
    const int search = search_;
    // Setting a scroll bar to the value it already has sends no valueChanged, so at 0 the first
    // proposal is drawn directly. From another position, left over from an earlier search,
    // setValue(0) draws it through ScrollBar1Change.
    if (ScrollBar1->value() == 0)
        DisplayRoute(0);
    else
        ScrollBar1->setValue(0);
    if (Abandoned(search))
        return;
    // The maximum is the last index, so five proposals give 0..4. The bar already stands at 0
    // here, so the new range does not move it or cause a second drawing.
    ScrollBar1->setMaximum(int(proposals_.size()) - 1);
    ShowPanel(Panel2);
    ScrollBar1->setEnabled(proposals_.size() >= 2);
    if (ScrollBar1->isEnabled())
        ScrollBar1->setFocus();
}

void TFormTouristicRoutes::NothingFound()
{
    Timer1->stop();
    if (closed_)
        return;
    const int answer =
        myMessageBox(GetText(QStringLiteral("Questions"), QStringLiteral("Q34"),
                             QStringLiteral("No touristic routes found for this area!\r\n\r\nRetry?")),
                     MsgBox::YesNo | MsgBox::IconQuestion);
    // A Yes is only noted in Tag for the caller; this window closes after either answer and does
    // not search again itself.
    if (answer == MsgBox::IdYes)
        state_.lblAbort.Tag = 2;
    close();
}

void TFormTouristicRoutes::ScrollBar1Change(int position)
{
    DisplayRoute(position);
}

// The result is also false for an index outside the list and for a search left during the wait. In
// those cases SelectedDistance and lblDistance keep the values they had.
bool TFormTouristicRoutes::DisplayRoute(int i)
{
    if (i < 0 || i >= proposals_.size())
        return false;
    // Cancel or the window's end meanwhile ends the wait; the proposals may
    // be gone then.
    const int search = search_;
    bool ready;
    {
        ProcessMessagesPause pause;
        ready = WaitUntil(
            [this, search] { return Abandoned(search) || services_.MapPage->MapPageLoaded(&document_); },
            PageWaitMs);
    }
    if (!ready || Abandoned(search) || i >= proposals_.size())
        return false;
    SelectedDistance = ShownLength(proposals_[i].metres, miles_);
    lblDistance->setText(QString::number(SelectedDistance) + u' ' + Label5->text());
    // The points are put in the form before the action that shows them.
    services_.MapPage->SetPageForm(&document_, QStringLiteral("frmTouristicRoutes"), proposals_[i].points);
    services_.MapPage->SetPageField(&document_, QStringLiteral("thisaction"), QStringLiteral("showTR"));
    return true;
}

void TFormTouristicRoutes::Button1Click()
{
    const int shown = ScrollBar1->value();
    if (shown < 0 || shown >= proposals_.size())
        return;
    state_.lblAbort.Tag = 0;
    ShowPanel(Panel1);
    state_.selectedRoute = SelectedRouteText(proposals_[shown].points);
    hide();
    state_.findNames = CheckBox1->isChecked() ? 1 : 0;
    // Without a stored MaxWayPoints the current maximum of the main window is used.
    state_.RememMaxAantalW =
        GetMyProfileInt(kTouristicOptions, QStringLiteral("MaxWayPoints"), state_.CurrentMaxWayPoints);
    document_.lblCalc.Tag = 1;
    state_.CurrentDistance = SelectedDistance;
    services_.MapPage->SetPageField(&document_, QStringLiteral("thisaction"), QStringLiteral("hideTR"));
    WriteMyProfileString(kTouristicOptions, QStringLiteral("MAutoRetrieve2"),
                         CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    close();
}

// Serves Cancel both while searching and while browsing. The window stays open with the typed
// length selected, ready for another search.
void TFormTouristicRoutes::Button2Click()
{
    // Answers of the search that was left come too late to count.
    ++search_;
    Timer1->stop();
    services_.MapPage->SetPageField(&document_, QStringLiteral("thisaction"), QStringLiteral("hideTR"));
    proposals_.clear();
    collected_.clear();
    ShowPanel(Panel0);
    Edit1->selectAll();
    Edit1->setFocus();
}

void TFormTouristicRoutes::Button4Click()
{
    close();
}

// Both reject and closeEvent come here, and QDialog::closeEvent itself calls reject for a visible
// window, so closed_ makes sure the ending is carried out once.
void TFormTouristicRoutes::Finish()
{
    if (closed_)
        return;
    closed_ = true;
    ++search_;
    Timer1->stop();
    services_.MapPage->SetPageField(&document_, QStringLiteral("busyTouristicRoutes"), QString());
}

void TFormTouristicRoutes::reject()
{
    Finish();
    QDialog::reject();
}

void TFormTouristicRoutes::closeEvent(QCloseEvent *event)
{
    Finish();
    QDialog::closeEvent(event);
}
