#include "PageChannel.h"

#include "Browser.h"
#include "BrowserHost.h"
#include "Dialogs.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <QPointer>
#include <QWebEngineScript>

#include <algorithm>
#include <optional>
#include <utility>

QStringList myMessageName;
QStringList myGetDataResult;

namespace {

const QLatin1String kWaiting("[dataresult]");

// How long a page may take to answer a message: "more than 5000 ms" after
// it was posted, unless Options/PageReplyWaitMs says otherwise (read once).
int ReplyWaitMs()
{
    static const int ms = [] {
        const int set = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("PageReplyWaitMs"), 5001);
        return set > 0 ? set : 5001;
    }();
    return ms;
}

// The page can answer no more: it is gone, or its render process is.
bool PageGone(const QPointer<ChromiumBrowser> &page)
{
    return !page || page->processGone();
}

// Posts the message and waits for its answer; returns the slot's text, or
// nothing when the page cannot take messages or has not answered in time.
PageChannelStandIn *StandIn = nullptr;

std::optional<QString> Exchange(ChromiumBrowser *browser, const QString &elementName, int kind, bool write,
                                const QString &text)
{
    if (StandIn)
        return StandIn->exchange(browser, elementName, kind, write, text);
    if (!IsHtmlLoaded(browser, 0))
        return std::nullopt;
    if (!IsFieldPresent(elementName, myFullHTMLs.value(browser->Tag))) {
        PrepRestartAfterBrowserError(elementName);
        return std::nullopt;
    }
    const int k = createMyID(elementName, browser->Tag);
    const QString script =
        ChannelMessageScript(write, myMessageName[k], elementName, kind, write ? text : QString());
    myGetDataResult[k] = kWaiting;
    browser->runJavaScript(script, QWebEngineScript::MainWorld);

    QPointer<ChromiumBrowser> alive(browser);
    ProcessMessagesPause pause;
    // A nested operation on the same element shares the slot: the first
    // answer ends both waits.
    if (!WaitUntil([&] { return myGetDataResult[k] != kWaiting || PageGone(alive); }, ReplyWaitMs()) ||
        myGetDataResult[k] == kWaiting) {
        myGetDataResult[k].clear();
        return std::nullopt;
    }
    return myGetDataResult[k];
}

} // namespace

namespace {
bool NeedsScriptEscape(char16_t u)
{
    return u == '\\' || u == '"' || u == '\'' || u == '<' || u == '>' || u == '&' || u < 0x20 ||
           u == 0x2028 || u == 0x2029;
}

// One message statement; escapedText is the text escaped already.
void AppendChannelMessage(QString &script, bool write, const QString &messageID, const QString &elementName,
                          int kind, const QString &escapedText)
{
    script += QLatin1String("window.postMessage({messageType: \"");
    script += QLatin1String(write ? "1" : "0");
    script += QLatin1String("\", messageID: \"");
    script += ScriptString(messageID);
    script += QLatin1String("\", field: \"");
    script += ScriptString(elementName);
    script += QLatin1String("\", value: \"");
    script += QLatin1String(kind == 0 ? "value" : "innerHTML");
    script += QLatin1String("\", encoding: \"text\", content: \"");
    script += escapedText;
    script += QLatin1String("\"});");
}
} // namespace

QString ScriptString(const QString &text)
{
    // Most texts need no escape and are not copied; the others are written
    // in one pass into a buffer of their final size (a point list of a large
    // file is megabytes, a line break on every line).
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = chars + text.size();
    qsizetype size = 0;
    for (const char16_t *c = chars; c != end; ++c)
        size += !NeedsScriptEscape(*c) ? 1 : (*c == '\r' || *c == '\n' || *c == '\t') ? 2 : 6;
    if (size == text.size())
        return text;
    static const char hex[] = "0123456789abcdef";
    QString out(size, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (const char16_t *c = chars; c != end; ++c) {
        const char16_t u = *c;
        if (!NeedsScriptEscape(u)) {
            *to++ = u;
            continue;
        }
        *to++ = u'\\';
        if (u == '\r' || u == '\n' || u == '\t') {
            *to++ = u == '\r' ? u'r' : u == '\n' ? u'n' : u't';
            continue;
        }
        *to++ = u'u';
        for (int shift = 12; shift >= 0; shift -= 4)
            *to++ = char16_t(hex[(u >> shift) & 15]);
    }
    return out;
}

std::optional<QString> TracksOfPageLetGo(ChromiumBrowser *browser)
{
    if (StandIn || !browser || !browser->letGone())
        return std::nullopt;
    return browser->leftTracks;
}

bool IsPageVerified(ChromiumBrowser *browser)
{
    if (StandIn)
        return browser != nullptr;
    return browser && browser->Tag > 0;
}

int PageMapLoadedReports(ChromiumBrowser *browser)
{
    if (!browser)
        return -1;
    return StandIn ? 0 : browser->mapLoadedReports();
}

int PageChangeReports(ChromiumBrowser *browser)
{
    return browser && !StandIn ? browser->changeReports() : -1;
}

bool PageReportedMapLoadedSinceHandOver(ChromiumBrowser *browser)
{
    return browser && !StandIn && browser->mapLoadedReports() > browser->mapLoadedHandedOver;
}

void MarkPageHandedOver(ChromiumBrowser *browser, int reports)
{
    if (browser && !StandIn)
        browser->mapLoadedHandedOver = reports;
}

PageChannelStandIn *InstallPageChannelStandIn(PageChannelStandIn *standIn)
{
    return std::exchange(StandIn, standIn);
}

QString myURLEncode(const QString &text)
{
    // Unreserved characters too: every byte is written as an escape (one pass;
    // a point list of a large file is megabytes).
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out(bytes.size() * 3, Qt::Uninitialized);
    QChar *to = out.data();
    for (const char c : bytes) {
        const uchar b = uchar(c);
        *to++ = u'%';
        *to++ = QLatin1Char(hex[b >> 4]);
        *to++ = QLatin1Char(hex[b & 15]);
    }
    return out;
}

QString ChannelMessageScript(bool write, const QString &messageID, const QString &elementName, int kind,
                             const QString &text)
{
    // The text goes as it is, escaped as a string literal; the rest are plain
    // identifiers, quoted safely all the same. Built in one buffer: the text
    // of a large point list is megabytes.
    const QString escaped = ScriptString(text);
    QString script;
    script.reserve(escaped.size() + 180);
    AppendChannelMessage(script, write, messageID, elementName, kind, escaped);
    return script;
}

int createMyID(const QString &elementName, int browserNumber)
{
    const QString pair = QString::number(browserNumber) + u'*' + elementName + u'*';
    int index = -1;
    for (int k = 0; k < myMessageName.size(); ++k) {
        if (myMessageName[k] == QString::number(k) + u'*' + pair) {
            index = k;
            break;
        }
    }
    if (index < 0) {
        index = int(myMessageName.size());
        myMessageName.append(QString::number(index) + u'*' + pair);
    }
    while (myGetDataResult.size() < myMessageName.size())
        myGetDataResult.append(QString());
    return index;
}

bool IsFieldPresent(const QString &elementName, const QString &pageText)
{
    const QString quoted = u'"' + elementName + u'"';
    for (const char *spacing : {"name=", "name= ", "name = ", "name ="}) {
        if (pageText.contains(QLatin1String(spacing) + quoted))
            return true;
    }
    return false;
}

int MatchConsoleReply(const QString &consoleText, QString *reply)
{
    for (int k = 0; k < myMessageName.size(); ++k) {
        if (!consoleText.startsWith(myMessageName[k]))
            continue;
        qsizetype at = -1;
        for (int star = 0; star < 3; ++star)
            at = consoleText.indexOf(u'*', at + 1);
        *reply = consoleText.mid(at + 1);
        return k;
    }
    return -1;
}

bool TMyChromium::myConsoleMessage(ChromiumBrowser *, const QString &message)
{
    QString reply;
    const int k = MatchConsoleReply(message, &reply);
    if (k < 0)
        return false;
    myGetDataResult[k] = reply;
    return true;
}

QString myGetData2(ChromiumBrowser *browser, const QString &elementName, int kind)
{
    return Exchange(browser, elementName, kind, false, QString()).value_or(QString());
}

bool mySetData2(ChromiumBrowser *browser, const QString &elementName, const QString &text, int kind)
{
    return Exchange(browser, elementName, kind, true, text).has_value();
}

QString myGetFieldValue(ChromiumBrowser *browser, const QString &fieldName)
{
    return myGetData2(browser, fieldName, 0);
}

std::optional<QString> myTryGetFieldValue(ChromiumBrowser *browser, const QString &fieldName)
{
    return Exchange(browser, fieldName, 0, false, QString());
}

QString myGetFormValue(ChromiumBrowser *browser, const QString &formName)
{
    return myGetData2(browser, formName, 1);
}

bool mySetFieldValue(ChromiumBrowser *browser, const QString &fieldName, const QString &text)
{
    return mySetData2(browser, fieldName, text, 0);
}

bool mySetFormValue(ChromiumBrowser *browser, const QString &formName, const QString &text)
{
    return mySetData2(browser, formName, text, 1);
}

bool mySetValues(ChromiumBrowser *browser, const QList<ChannelWrite> &writes)
{
    bool all = true;
    if (StandIn) {
        for (const ChannelWrite &w : writes)
            all = Exchange(browser, w.name, w.kind, true, w.text).has_value() && all;
        return all;
    }
    if (!IsHtmlLoaded(browser, 0))
        return false;
    // Every write is a message of its own, answered on its own; all of them
    // go into the page with one script, and the answers are awaited together.
    QList<int> waiting;
    QString script;
    for (const ChannelWrite &w : writes) {
        if (!IsFieldPresent(w.name, myFullHTMLs.value(browser->Tag))) {
            PrepRestartAfterBrowserError(w.name);
            all = false;
            continue;
        }
        const int k = createMyID(w.name, browser->Tag);
        waiting.append(k);
        const QString escaped = ScriptString(w.text);
        script.reserve(script.size() + escaped.size() + 180);
        AppendChannelMessage(script, true, myMessageName[k], w.name, w.kind, escaped);
        myGetDataResult[k] = kWaiting;
    }
    if (waiting.isEmpty())
        return all;
    browser->runJavaScript(script, QWebEngineScript::MainWorld);

    QPointer<ChromiumBrowser> alive(browser);
    ProcessMessagesPause pause;
    const auto answered = [&] {
        return std::none_of(waiting.cbegin(), waiting.cend(),
                            [](int k) { return myGetDataResult[k] == kWaiting; });
    };
    WaitUntil([&] { return PageGone(alive) || answered(); }, ReplyWaitMs());
    for (const int k : std::as_const(waiting)) {
        if (myGetDataResult[k] == kWaiting) {
            myGetDataResult[k].clear();
            all = false;
        }
    }
    return all;
}

namespace {
bool g_restartOffered = false;
} // namespace

void PrepRestartAfterBrowserError(const QString &)
{
    // Set before asking: the question runs the event loop, and channel
    // operations started meanwhile must not ask again.
    if (g_restartOffered)
        return;
    g_restartOffered = true;
    const int answer = myMessageBox(
        GetText(
            "Messages", "M80",
            "Due to an internal error Vexa cannot continue and must be restarted.____On reopening Vexa "
            "will also attempt to reopen all currently open files.____Click 'Yes' to restart Vexa.__Click "
            "'No' to close Vexa."),
        MsgBox::YesNo | MsgBox::IconInformation);
    CurrentBrowserHost()->restartAfterBrowserError(answer == MsgBox::IdYes);
}
