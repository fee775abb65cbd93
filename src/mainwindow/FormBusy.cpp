#include "FormBusy.h"

#include "Coordinates.h"
#include "Dialogs.h"
#include "Language.h"
#include "NamesPage.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QWindow>

bool HideCancelButton = false;
QString MijnNaam;
QPointer<TFormBusy> busyForm;

namespace {
const QString Awaiting = QStringLiteral("[dataresult]");

// Set on a busy window hidden for a question.
const char *const SteppedAside = "vexaSteppedAside";

// No busy window stands behind a question: each shown one is hidden when the
// question comes. Once it is answered a window whose Cancel button shows
// comes back (its work takes events to watch that button, so it paints);
// the others stay hidden until their work closes them, since work that takes
// no events would leave them standing empty.
void BusyWindowsMakeWayForQuestion(bool asking)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *busy = qobject_cast<TFormBusy *>(window);
        if (!busy)
            continue;
        if (asking && busy->isVisible()) {
            busy->setProperty(SteppedAside, true);
            busy->hide();
        } else if (!asking && busy->property(SteppedAside).toBool()) {
            busy->setProperty(SteppedAside, false);
            if (!busy->Button1->isHidden())
                busy->show();
        }
    }
}
} // namespace

TFormBusy::TFormBusy(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("FormBusy");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Vexa");
    setCursor(Qt::WaitCursor);
    resize(320, 88);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(12, 12, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(52, 12, 256, 32);
    Label1->setAlignment(Qt::AlignCenter);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(19, 56, 282, 17);
    ProgressBar1->setTextVisible(false);

    Button1 = new TagButton(this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(122, 56, 75, 25);
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, &TFormBusy::Button1Click);

    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName("ProgressBar2");
    ProgressBar2->setGeometry(19, 78, 282, 17);
    ProgressBar2->setTextVisible(false);
    ProgressBar2->hide();

    CEFWindowParent1 = new QWidget(this);
    CEFWindowParent1->setObjectName("CEFWindowParent1");
    CEFWindowParent1->setGeometry(-2000, -2000, 100, 100);

    TimerData = new QTimer(this);
    TimerData->setObjectName("TimerData");
    TimerData->setInterval(10);
    connect(TimerData, &QTimer::timeout, this, &TFormBusy::TimerDataTimer);

    static const bool makesWay = (SetQuestionHandler(BusyWindowsMakeWayForQuestion), true);
    (void)makesWay;

    // FormCreate
    FormBusyActive = 1;
    active_ = true;
    CenterOnMainFormOrScreen(this);
    Label1->setText(GetText("Strings", "S87", "Busy..."));
    Button1->setText(GetText("FormLijstVraag", "Button2", "Cancel"));
    if (HideCancelButton)
        ProgressBar1->hide();
    else
        Chromium1 = CreateNamesPage(CEFWindowParent1);
}

TFormBusy::~TFormBusy()
{
    // Freed without a close (with its owner, say): no busy window remains.
    if (active_)
        FormBusyActive = 0;
}

void TFormBusy::closeEvent(QCloseEvent *event)
{
    // The window has no close button; a close asked by the window system
    // (Alt+F4) is refused, the user's way out is Cancel.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    FormBusyActive = 0;
    active_ = false;
    if (lookups_ > 0) {
        // The names page is still answering a question further down the
        // stack; the window goes once that question is done.
        setAttribute(Qt::WA_DeleteOnClose, false);
        deleteAfterLookup_ = true;
    }
    event->accept();
}

void TFormBusy::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && Button1->isVisible() && Button1->isEnabled()) {
        Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormBusy::Button1Click()
{
    Button1->Tag = 1;
}

QString TFormBusy::GetName(const QString &lat, const QString &lon, const QString &defaultName)
{
    if (!Chromium1)
        return defaultName;
    ++lookups_;
    Chromium1->mySetFieldValue("namedetails", QString::number(GetMyProfileInt("Options", "NameDetails", 0)));
    Chromium1->mySetFieldValue("thiscontent", "");
    Chromium1->mySetFieldValue("thisaction", TomTom2Google(lat) + "," + TomTom2Google(lon));
    MijnNaam = Awaiting;
    {
        ProcessMessagesPause pause;
        TimerData->start();
        // A page that never answers, or a user who cancels, ends the wait.
        WaitUntil([this] { return MijnNaam != Awaiting || Button1->Tag == 1; }, NameTimeoutMs);
        TimerData->stop();
    }
    if (MijnNaam == Awaiting || MijnNaam == QLatin1String("NEWPOINT"))
        MijnNaam = defaultName;
    if (--lookups_ == 0 && deleteAfterLookup_)
        deleteLater();
    return MijnNaam;
}

void TFormBusy::TimerDataTimer()
{
    TimerData->stop();
    ++lookups_;
    const QString content = Chromium1->myGetFieldValue("thiscontent");
    if (!content.isEmpty()) {
        Chromium1->mySetFieldValue("thiscontent", "");
        MijnNaam = content;
    } else if (MijnNaam == Awaiting) {
        TimerData->start();
    }
    if (--lookups_ == 0 && deleteAfterLookup_)
        deleteLater();
}

void ShowBusyMsg(bool show, const QString &text)
{
    if (show) {
        if (busyForm)
            busyForm->close();
        HideCancelButton = true;
        busyForm = new TFormBusy;
        if (!text.isEmpty())
            busyForm->Label1->setText(text);
        busyForm->show();
        // The window system shows a new window only once it is mapped: until
        // then a repaint draws nothing, and the work that follows may pump no
        // events, which would leave an empty window standing. A window that
        // says what the work does waits for that (no user input is taken
        // meanwhile); the plain one is shown without waiting.
        const int bound = text.isEmpty()
                              ? 0
                              : GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("BusyShowMs"), 500);
        QElapsedTimer waited;
        waited.start();
        while (bound > 0 && busyForm && busyForm->windowHandle() && !busyForm->windowHandle()->isExposed() &&
               waited.elapsed() < bound) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(5);
        }
        if (busyForm)
            busyForm->repaint();
    } else {
        const bool hadKeyboard = busyForm && (busyForm->isActiveWindow() || !QApplication::activeWindow());
        if (busyForm)
            busyForm->close();
        HideCancelButton = false;
        if (hadKeyboard)
            KeyboardToMainWindow();
    }
}

void SetBusyProgress(int position, int maximum)
{
    if (!busyForm)
        return;
    QProgressBar *bar = busyForm->ProgressBar1;
    if (maximum <= 0) {
        bar->setRange(0, 0);
    } else {
        bar->setRange(0, maximum);
        bar->setValue(qBound(0, position, maximum));
    }
    bar->show();
}
