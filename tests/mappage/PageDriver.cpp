/*
 * Runs a page in a real web view and talks to it through messages, turning the browser engine's
 * asynchronous replies into calls that return a result. Writes and reads both go through exchange,
 * which posts a message into the page and looks for the answer among the console lines that
 * ConsolePage collects. Loads, scripts and exchanges all block in waitFor, which keeps processing
 * events, because the engine's signals and callbacks arrive through the event loop.
 */
#include "PageDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

class ConsolePage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList lines;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                  const QString &) override
    {
        lines << message;
    }
};

PageDriver::PageDriver() : m_profile(std::make_unique<QWebEngineProfile>())
{
    // The page uses the profile, so it has to be destroyed before it.
    m_page = new ConsolePage(m_profile.get(), this);
    // Pages are local files that ask the local test server for routes.
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    m_view = std::make_unique<QWebEngineView>();
    m_view->setPage(m_page);
    m_view->resize(800, 600);
    m_view->show();
}

PageDriver::~PageDriver()
{
    // The view goes first, then the page, and m_profile last as a member. Left to its QObject
    // parent, the page would be deleted only after the members, and so after its profile.
    m_view.reset();
    delete m_page;
}

bool PageDriver::load(const QString &file)
{
    bool finished = false, ok = false;
    auto connection = QObject::connect(m_page, &QWebEnginePage::loadFinished, [&](bool success) {
        finished = true;
        ok = success;
    });
    m_page->load(QUrl::fromLocalFile(file));
    const bool done = waitFor([&] { return finished; }, 60000);
    // The lambda refers to local variables, so the connection must not outlive this call.
    QObject::disconnect(connection);
    return done && ok;
}

bool PageDriver::discardAndShowAgain()
{
    // The program lets go a page some time after its tab was hidden: the
    // page has heard that it is hidden.
    m_view->hide();
    if (!waitFor([&] { return eval("document.visibilityState").toString() == "hidden"; }))
        return false;
    m_page->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    // The engine can refuse the change, for instance for a visible page, so the state is read
    // back.
    if (m_page->lifecycleState() != QWebEnginePage::LifecycleState::Discarded)
        return false;
    bool finished = false, ok = false;
    // Connected before the view is shown, since showing it can already start the reload.
    auto connection = QObject::connect(m_page, &QWebEnginePage::loadFinished, [&](bool success) {
        finished = true;
        ok = success;
    });
    m_view->show();
    if (m_page->lifecycleState() == QWebEnginePage::LifecycleState::Discarded)
        m_page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    const bool done = waitFor([&] { return finished; }, 60000);
    QObject::disconnect(connection);
    return done && ok;
}

QString PageDriver::Encode(const QString &text)
{
    QString out;
    // The cast keeps bytes from 0x80 up from becoming negative numbers: "é" gives "%C3%A9".
    for (const char c : text.toUtf8())
        out += QString("%%1").arg(static_cast<unsigned char>(c), 2, 16, QChar('0')).toUpper();
    return out;
}

QString PageDriver::exchange(const QString &name, const QString &type, const QString &kind,
                             const QString &content, bool *answered)
{
    const QString pair = "1*" + name + "*";
    int k = 0;
    // An id begins with its own index in m_ids, so a name keeps one id for good: the first name
    // "a" gets "0*1*a*", a second name "b" gets "1*1*b*".
    while (k < m_ids.size() && m_ids[k] != QString::number(k) + "*" + pair)
        ++k;
    if (k == m_ids.size())
        m_ids << QString::number(k) + "*" + pair;
    const QString id = m_ids[k];
    const QString script = "window.postMessage({messageType: \"" + type + "\", messageID: \"" + id +
                           "\", field: \"" + name + "\", value: \"" + kind + "\", content: \"" + content +
                           "\"});";
    // Ids are reused, so only lines added after this point can count as the answer.
    const qsizetype seen = m_page->lines.size();
    m_page->runJavaScript(script);
    qsizetype at = -1;
    const bool ok = waitFor(
        [&] {
            for (qsizetype i = seen; i < m_page->lines.size(); ++i)
                if (m_page->lines[i].startsWith(id)) {
                    at = i;
                    return true;
                }
            return false;
        },
        30000);
    if (answered)
        *answered = ok;
    if (!ok)
        return {};
    // Taking the line out keeps answers from showing up in otherConsoleLines.
    m_lastAnswer = m_page->lines.takeAt(at);
    return m_lastAnswer.mid(id.size());
}

bool PageDriver::write(const QString &name, const QString &text, bool form)
{
    bool answered = false;
    exchange(name, "1", form ? "innerHTML" : "value", Encode(text), &answered);
    return answered;
}

QString PageDriver::read(const QString &name, bool form, bool *answered)
{
    return exchange(name, "0", form ? "innerHTML" : "value", QString(), answered);
}

QVariant PageDriver::eval(const QString &script)
{
    bool done = false;
    QVariant result;
    m_page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    waitFor([&] { return done; });
    return result;
}

bool PageDriver::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The timer only wakes the wait up to look at the condition again.
    QTimer wake;
    wake.start(10);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool PageDriver::waitForField(const QString &name, const QString &value, int timeoutMs)
{
    // Each read waits for its own answer, and the deadline is looked at only between reads.
    return waitFor([&] { return read(name) == value; }, timeoutMs);
}

QStringList PageDriver::otherConsoleLines() const
{
    return m_page->lines;
}
