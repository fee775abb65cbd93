/*
 * Runs the modal dialog that gets one road track from a hidden page. The constructor builds the
 * widgets and ends in FormCreate(), which starts Timer1. Timer1's single shot does the whole job
 * in one call: it prepares and loads the page, starts Timer2 and waits until
 * FormVexa_.TracksZoeken is 2. Timer2's polls, the Cancel button, Escape and closing the window
 * all act through that shared state, and Timer1Timer() alone then closes the dialog. The caller
 * reads the outcome from FormVexa, not from the dialog's result code.
 */
#include "TrackWindow.h"

#include "Browser.h"
#include "MapPageFiles.h"

#include "FormVexaState.h"
#include "PointLine.h"

#include "FormInTaal.h"
#include "MainWindowView.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Does not own the window, which lives on the stack of RunTrackWindow().
TFormCreateTracks *FormCreateTracks = nullptr;

TFormCreateTracks::TFormCreateTracks(FormVexaState &FormVexa, QWidget *parent)
    : QDialog(parent), FormVexa_(FormVexa)
{
    setObjectName(QStringLiteral("FormCreateTracks"));
    setWindowTitle(QStringLiteral("Route tracks"));
    // A fixed dialog without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = new QLabel(QStringLiteral("Creating route tracks..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormCreateTracks::Button1Click);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(Label1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1); // centred horizontally
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized. CEFWindowParent1 is not added
    // to the layout, so its 400 by 300 pixels do not count.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The browser lies outside the visible client area but is shown, so the
    // engine treats the page as visible and does not slow its timers down.
    CEFWindowParent1 = new BrowserWindowParent(this);
    CEFWindowParent1->setObjectName(QStringLiteral("CEFWindowParent1"));
    CEFWindowParent1->setGeometry(-2000, -2000, 400, 300);
    Chromium1 = new ChromiumBrowser(this);
    Chromium1->setObjectName(QStringLiteral("Chromium1"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A timer fires only from an event loop, so the work starts once the constructor has returned
    // and exec() is running.
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TFormCreateTracks::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    connect(Timer2, &QTimer::timeout, this, &TFormCreateTracks::Timer2Timer);

    // Must stay last: FormCreate() uses the browser and Timer1 made above.
    FormCreate();
}

TFormCreateTracks::~TFormCreateTracks()
{
    FormClose();
    // The page goes before its view and before the engine profile.
    delete Chromium1;
    // A deleted child leaves its parent's list, so QObject does not delete it a second time.
    Chromium1 = nullptr;
    if (FormCreateTracks == this)
        FormCreateTracks = nullptr;
}

void TFormCreateTracks::FormCreate()
{
    FormInTaal(this, false);
    // The size has to be settled before either placement call below.
    adjustSize();
    const MainWindowView *main = RegisteredMainWindowView();
    if (main && !main->isMinimized())
        CenterOnMainForm(this);
    else
        LocateOnDesktop(this, true);
    // The pause lasts as long as this object; FormClose() ends it by destroying it.
    pause_ = std::make_unique<ProcessMessagesPause>();
    setupChromiumBrowser(Chromium1, CEFWindowParent1, BrowserAlign::None, true, QString());
    Timer1->start();
}

void TFormCreateTracks::Timer1Timer()
{
    Timer1->stop();
    // A ProgressBar1Max of 12 gives a maximum of 10; 2 or less gives 0, which Qt shows as a busy
    // bar.
    ProgressBar1->setMaximum(std::max(0, FormVexa_.ProgressBar1Max - 2));
    bool finished = FormVexa_.TracksZoeken == 2 && FormVexa_.CancelCreatingTracks == 1; // cancelled already
    if (!finished) {
        const QString local = PrepareTrackPage(FormVexa_);
        // Without a page the run ends as after a timeout: no geometry, TracksZoeken at 2 and
        // CancelCreatingTracks left alone.
        if (local.isEmpty()) {
            ForgetRoadGeometry(FormVexa_, nullptr);
            FormVexa_.TracksZoeken = 2;
            finished = true;
        }
        if (!finished) {
            myLoadURL(local, Chromium1, CEFWindowParent1);
            // Has to be set before the wait below, or a 2 left from an earlier run would end it at
            // once.
            FormVexa_.TracksZoeken = 1;
            FormVexa_.HierOptellen = 0;
            Timer2->start();
            if (!WaitUntil([this] { return FormVexa_.TracksZoeken == 2; }, TrackWindowTimeoutMs)) {
                // The page stayed silent: no track, and the caller goes on
                // without one (nothing was cancelled).
                Timer2->stop();
                ForgetRoadGeometry(FormVexa_, nullptr);
                FormVexa_.TracksZoeken = 2;
            }
        }
    }
    // Needed on the Cancel path too, so that no poll runs after the wait; stopping a stopped timer
    // does nothing.
    Timer2->stop();
    FormClose();
    done(QDialog::Accepted);
}

void TFormCreateTracks::Timer2Timer()
{
    ++FormVexa_.HierOptellen;
    // TrackWindowPoll is a private base, so only code inside this class can pass the window on as
    // one.
    SearchForTracks(FormVexa_, *this);
}

// Only sets the flags; the wait in Timer1Timer() sees the 2 and closes the dialog.
void TFormCreateTracks::Button1Click()
{
    FormVexa_.CancelCreatingTracks = 1;
    FormVexa_.TracksZoeken = 2;
}

void TFormCreateTracks::reject()
{
    // Escape is the Cancel button; the wait loop closes the window.
    Button1Click();
}

void TFormCreateTracks::closeEvent(QCloseEvent *event)
{
    // Closing from the desktop counts as Cancel; the wait loop closes.
    Button1Click();
    event->ignore();
}

// May run twice, from Timer1Timer() and the destructor; the second reset finds nothing.
void TFormCreateTracks::FormClose()
{
    pause_.reset();
}

void TFormCreateTracks::SetTimer2(bool enabled)
{
    if (enabled)
        Timer2->start();
    else
        Timer2->stop();
}

void TFormCreateTracks::SetProgress(int position)
{
    // QProgressBar ignores a value outside its range, so with a maximum of 10 a position of 12 is
    // shown as 10.
    ProgressBar1->setValue(std::clamp(position, ProgressBar1->minimum(), ProgressBar1->maximum()));
    ProgressBar1->repaint();
}

void RunTrackWindow(FormVexaState &FormVexa, Services &)
{
    TFormCreateTracks window(FormVexa);
    FormCreateTracks = &window;
    window.exec();
    // Cleared while the window still exists, so nobody finds a pointer to a destroyed dialog.
    FormCreateTracks = nullptr;
}
