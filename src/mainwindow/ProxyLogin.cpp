/*
 * Answers a proxy's request for a log-on and provides a hidden window that loads one address in an
 * embedded browser, where such a request can come up. The log-on is shared by all askers for the
 * length of the run, so the user is normally asked once. The window's constructor starts the
 * browser and a short timer; the timer's handler then waits for the page to finish or the time to
 * run out, and closes the window. The caller follows the outcome through the ready variable it
 * passed in.
 */
#include "ProxyLogin.h"

#include "Browser.h"

#include "Dialogs.h"
#include "ProcessMessages.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QWebEngineSettings>

#include <optional>
#include <set>

// Becomes null by itself when the window is deleted, which happens on closing.
QPointer<TFormProxyLogin> FormProxyLogin;

namespace {

struct Credentials
{
    QString user;
    QString password;
};

// This run's log-on; never written anywhere.
std::optional<Credentials> &Stored()
{
    // Empty until the user has entered a log-on, and again after ForgetProxyCredentials.
    static std::optional<Credentials> credentials;
    return credentials;
}

// Askers that were given the stored log-on already.
std::set<const void *> &Answered()
{
    // The pointers serve only as identities; they are compared and never followed.
    static std::set<const void *> askers;
    return askers;
}

// Returns nothing when the dialog is cancelled. Fields left empty and confirmed with OK still
// count as an answer.
std::optional<Credentials> AskUser(const QString &proxyHost)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FormProxyCredentials"));
    dialog.setWindowTitle(QCoreApplication::applicationName());
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(new QLabel(
        QStringLiteral("The proxy server %1 asks for your user name and password.").arg(proxyHost)));
    auto *user = new QLineEdit(&dialog);
    user->setObjectName(QStringLiteral("EditUser"));
    auto *password = new QLineEdit(&dialog);
    password->setObjectName(QStringLiteral("EditPassword"));
    password->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("User name:"), user);
    layout->addRow(QStringLiteral("Password:"), password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (CurrentDialogSeam()->execModal(&dialog, dialog.objectName()) != QDialog::Accepted)
        return std::nullopt;
    return Credentials{user->text(), password->text()};
}

} // namespace

// With nothing stored, asker A brings up the dialog and its answer is kept. Asker B then gets the
// same log-on without a dialog. If A asks again, the log-on it was given did not get it through,
// so the user is asked anew and the new answer replaces the old.
bool AnswerProxyAuthentication(QAuthenticator *authenticator, const QString &proxyHost, const void *askerId)
{
    if (!authenticator)
        return false;
    if (!Stored() || Answered().count(askerId)) {
        std::optional<Credentials> asked = AskUser(proxyHost);
        // Returning before the assignment keeps an earlier stored log-on when the user cancels.
        if (!asked)
            return false;
        Stored() = std::move(asked);
    }
    Answered().insert(askerId);
    authenticator->setUser(Stored()->user);
    authenticator->setPassword(Stored()->password);
    return true;
}

void ForgetProxyCredentials()
{
    // Both are cleared together. An asker left in the set would bring up the dialog again even
    // when another had just supplied a new log-on.
    Stored().reset();
    Answered().clear();
}

// ready is the caller's variable, held by reference, and must outlive the window. It is 0 from
// here on and becomes 1 when the load has ended.
TFormProxyLogin::TFormProxyLogin(const QString &address, quint8 &ready, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ready_(ready)
{
    setObjectName(QStringLiteral("FormProxyLogin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QCoreApplication::applicationName());
    resize(246, 165);
    ready_ = 0;

    CEFWindowParent1 = new BrowserWindowParent(this);
    CEFWindowParent1->setObjectName(QStringLiteral("CEFWindowParent1"));
    CEFWindowParent1->resize(217, 109);
    Chromium1 = new ChromiumBrowser(this);
    Chromium1->setObjectName(QStringLiteral("Chromium1"));
    Chromium1->settings()->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    Chromium1->DefaultUrl = address;
    // Both signals are connected before createBrowser, so that nothing from a load it starts is
    // missed.
    connect(Chromium1, &QWebEnginePage::loadFinished, this,
            &TFormProxyLogin::Chromium1DocumentAvailableInMainFrame);
    connect(Chromium1, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl &, QAuthenticator *authenticator, const QString &proxyHost) {
                if (!AnswerProxyAuthentication(authenticator, proxyHost, Chromium1))
                    *authenticator = QAuthenticator(); // cancelled: the load fails
            });
    Chromium1->createBrowser(CEFWindowParent1);

    // The browser's host stands alone in the middle of the screen while the
    // window itself stays out of sight.
    CEFWindowParent1->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        CEFWindowParent1->move((area.width() - CEFWindowParent1->width()) / 2,
                               (area.height() - CEFWindowParent1->height()) / 2);
    }
    MoveOffScreen(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The short delay lets the constructor return and the event loop run before Timer1Timer begins
    // its wait.
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TFormProxyLogin::Timer1Timer);
    Timer1->start();
}

TFormProxyLogin::~TFormProxyLogin()
{
    // The host became a window of its own; it goes with this one.
    CEFWindowParent1->setPage(nullptr);
    delete CEFWindowParent1;
}

void TFormProxyLogin::Timer1Timer()
{
    Timer1->stop();
    CEFWindowParent1->hide();
    // Events run during the wait, so the window may be deleted meanwhile. alive is therefore
    // tested before ready_ is read and again before close. If the time runs out, the window closes
    // with ready_ still 0.
    QPointer<TFormProxyLogin> alive(this);
    WaitUntil([&] { return !alive || ready_ == 1; }, kProxyLoginWaitMs);
    if (alive)
        close();
}

// Bound to loadFinished without its success flag, so a failed load also sets ready_ and ends the
// wait.
void TFormProxyLogin::Chromium1DocumentAvailableInMainFrame()
{
    MoveOffScreen(CEFWindowParent1);
    CEFWindowParent1->hide();
    ready_ = 1;
}

void TFormProxyLogin::MoveOffScreen(QWidget *widget)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect all = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    // Places the widget 100 pixels beyond the lower right corner of the primary screen: at 1920 by
    // 1080 that is 2020, 1180.
    widget->move(all.width() + 100, all.height() + 100);
}
