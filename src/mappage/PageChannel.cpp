#include "PageChannel.h"

#include "Browser.h"
#include "BrowserHost.h"
#include "Dialogs.h"
#include "Language.h"
#include "ProcessMessages.h"

#include <QPointer>
#include <QWebEngineScript>

#include <algorithm>
#include <optional>
#include <utility>

QStringList myMessageName;
QStringList myGetDataResult;

namespace {

const QLatin1String kWaiting("[dataresult]");
// "More than 5000 ms" after the message was posted.
constexpr int kReplyWaitMs = 5001;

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
    const QString script = ChannelMessageScript(write, myMessageName[k], elementName, kind,
                                                write ? ChannelContent(text) : QString());
    myGetDataResult[k] = kWaiting;
    browser->runJavaScript(script, QWebEngineScript::MainWorld);

    QPointer<ChromiumBrowser> alive(browser);
    ProcessMessagesPause pause;
    // A nested operation on the same element shares the slot: the first
    // answer ends both waits.
    if (!WaitUntil([&] { return myGetDataResult[k] != kWaiting || !alive; }, kReplyWaitMs) ||
        myGetDataResult[k] == kWaiting) {
        myGetDataResult[k].clear();
        return std::nullopt;
    }
    return myGetDataResult[k];
}

} // namespace

namespace {
// A byte the channel writes as it is: printable ASCII that neither a script
// string literal nor the percent decoding reads specially.
bool IsPlainInChannel(uchar b)
{
    return b >= 0x20 && b < 0x7F && b != '%' && b != '\\' && b != '"' && b != '\'' && b != '<' && b != '>' &&
           b != '&';
}

bool NeedsScriptEscape(char16_t u)
{
    return u == '\\' || u == '"' || u == '\'' || u == '<' || u == '>' || u == '&' || u < 0x20 ||
           u == 0x2028 || u == 0x2029;
}
} // namespace

QString ScriptString(const QString &text)
{
    // Most texts (every channel write: percent escapes only) need no escape
    // and are not copied.
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    if (std::none_of(chars, chars + text.size(), NeedsScriptEscape))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (NeedsScriptEscape(u))
            out += QString::asprintf("\\u%04x", unsigned(u));
        else
            out += c;
    }
    return out;
}

bool IsPageVerified(ChromiumBrowser *browser)
{
    if (StandIn)
        return browser != nullptr;
    return browser && browser->Tag > 0;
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

QString ChannelContent(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    qsizetype size = 0;
    for (const char c : bytes)
        size += IsPlainInChannel(uchar(c)) ? 1 : 3;
    QString out(size, Qt::Uninitialized);
    QChar *to = out.data();
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (IsPlainInChannel(b)) {
            *to++ = QLatin1Char(char(b));
        } else {
            *to++ = u'%';
            *to++ = QLatin1Char(hex[b >> 4]);
            *to++ = QLatin1Char(hex[b & 15]);
        }
    }
    return out;
}

QString ChannelMessageScript(bool write, const QString &messageID, const QString &elementName, int kind,
                             const QString &content)
{
    // The content is percent-encoded already; the rest are plain identifiers,
    // quoted safely all the same. Built in one buffer: the content of a large
    // point list is megabytes.
    const QString escaped = ScriptString(content);
    QString script;
    script.reserve(escaped.size() + 160);
    script += QLatin1String("window.postMessage({messageType: \"");
    script += QLatin1String(write ? "1" : "0");
    script += QLatin1String("\", messageID: \"");
    script += ScriptString(messageID);
    script += QLatin1String("\", field: \"");
    script += ScriptString(elementName);
    script += QLatin1String("\", value: \"");
    script += QLatin1String(kind == 0 ? "value" : "innerHTML");
    script += QLatin1String("\", content: \"");
    script += escaped;
    script += QLatin1String("\"});");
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
