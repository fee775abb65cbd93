/*
 * Shows a modal busy window after a delay and takes it down again. ShowWaitSign starts a
 * single-shot timer or shows at once, Show builds the window, and HideWaitSign stops the timer and
 * closes the window if one is up. The button, Escape and a close from the window system lead to
 * Cancel, which asks the waiting commands to stop but leaves the window open until HideWaitSign
 * runs.
 */
#include "WaitSign.h"

#include "Language.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int kDefaultDelayMs = 500; // Options/BusySignMs

} // namespace

WaitSignWindow::WaitSignWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("FormWait");
    // Closing also deletes the window, which is why WaitSign holds it in a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Vexa");
    setWindowModality(Qt::ApplicationModal);
    setCursor(Qt::WaitCursor);
    resize(320, 96);

    auto *image = new QLabel(this);
    image->setObjectName("Image1");
    image->setGeometry(12, 12, 32, 32);
    image->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(52, 12, 256, 32);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setText(GetText("Strings", "S87", "Busy..."));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(19, 50, 282, 10);
    ProgressBar1->setTextVisible(false);
    // Qt draws a bar with the range 0 to 0 as a running busy indicator.
    ProgressBar1->setRange(0, 0);

    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    Button1->setText(GetText("FormLijstVraag", "Button2", "Cancel"));
    Button1->setCursor(Qt::ArrowCursor);
    Button1->adjustSize();
    // At least 75 wide and centred: a 75 wide button in the 320 wide window starts at (320 - 75) /
    // 2 = 122.
    Button1->setGeometry((width() - qMax(75, Button1->width())) / 2, 64, qMax(75, Button1->width()), 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &WaitSignWindow::Cancel);

    CenterOnMainFormOrScreen(this);
}

void WaitSignWindow::Cancel()
{
    // The disabled button also records that cancelling was asked; closeEvent and keyPressEvent
    // test it before they cancel again.
    Button1->setEnabled(false);
    CancelCommandWaits();
}

void WaitSignWindow::closeEvent(QCloseEvent *event)
{
    // The window system's close: the user wants out, as with Cancel. The
    // sign itself goes once the commands have given up.
    if (event->spontaneous()) {
        event->ignore();
        if (Button1->isEnabled())
            Cancel();
        return;
    }
    // The close() of HideWaitSign is not spontaneous and gets through here.
    QWidget::closeEvent(event);
}

void WaitSignWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (Button1->isEnabled())
            Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

WaitSign::WaitSign()
{
    delay_.setSingleShot(true);
    QObject::connect(&delay_, &QTimer::timeout, [this] { Show(); });
    RegisterWaitSign(this);
}

WaitSign::~WaitSign()
{
    RegisterWaitSign(nullptr);
    delete window_.data();
}

void WaitSign::ShowWaitSign()
{
    const int delay =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("BusySignMs"), kDefaultDelayMs);
    if (delay <= 0)
        Show();
    else
        delay_.start(delay);
}

void WaitSign::Show()
{
    // A window already up is kept, and without a QApplication no widget may be created.
    if (window_ || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    window_ = new WaitSignWindow;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void WaitSign::HideWaitSign()
{
    delay_.stop();
    if (!window_)
        return;
    // Read before the close, which changes the active window.
    const bool hadKeyboard = window_->isActiveWindow() || !QApplication::activeWindow();
    window_->close();
    // Qt defers the deletion after a close, so the pointer is cleared by hand; otherwise a Show
    // before the deletion would take the old window for a live one.
    window_ = nullptr;
    if (hadKeyboard)
        KeyboardToMainWindow();
}

bool WaitSign::WaitSignShowing() const
{
    return window_ && window_->isVisible();
}

WaitSignWindow *WaitSign::window() const
{
    return window_;
}
