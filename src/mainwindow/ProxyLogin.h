#pragma once
// The proxy login window: when the start-up's connectivity test is answered
// "401" or "407" (a proxy wants a log-on), this window loads that test page
// once in a browser, so that the log-on happens, and closes itself as soon as
// the page's document is there, or after kProxyLoginWaitMs.
//
// The user's proxy name and password are asked in a dialog of their own and
// kept in memory for this run only: never in the settings, never in a log.

#include <QPointer>
#include <QString>
#include <QWidget>

class BrowserWindowParent;
class ChromiumBrowser;
class QAuthenticator;
class QTimer;

// The longest wait for the page.
inline constexpr int kProxyLoginWaitMs = 60000;

// Answers a proxy's request for a log-on. The name and password of this run
// are given once per asker (askerId: e.g. the page); when the proxy asks the
// same asker again (it refused them), or none were given yet, the user is
// asked. False when the user cancelled: the request then goes unanswered.
bool AnswerProxyAuthentication(QAuthenticator *authenticator, const QString &proxyHost, const void *askerId);

// Forgets the name and password of this run.
void ForgetProxyCredentials();

class TFormProxyLogin : public QWidget
{
    Q_OBJECT
public:
    // ready: BrowserProxyReady, set to 1 once the page has a document.
    TFormProxyLogin(const QString &address, quint8 &ready, QWidget *parent = nullptr);
    ~TFormProxyLogin() override;

    BrowserWindowParent *CEFWindowParent1;
    ChromiumBrowser *Chromium1;
    QTimer *Timer1;

private:
    void Timer1Timer();
    void Chromium1DocumentAvailableInMainFrame();
    void MoveOffScreen(QWidget *widget);

    quint8 &ready_;
};

// The one proxy login window while it exists.
extern QPointer<TFormProxyLogin> FormProxyLogin;
