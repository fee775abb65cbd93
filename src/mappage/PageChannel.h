#pragma once
// The field channel to page scripts: everything the program tells a page or
// learns from it goes through named hidden elements of the page (input fields
// by value, forms by inner HTML). Each operation posts one script message into
// the page and waits, with the event loop running, until the page answers on
// its console or 5000 ms have passed.
//
// The page's side of the contract: answer each message with one console line
// that begins with its messageID; for a read the element's value or inner
// HTML follows directly; a write is applied before its answer. A write's
// message carries the text itself in "content" (its "encoding" is "text").

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ChromiumBrowser;

// Answers the channel in place of the pages: the code that reads and writes
// pages runs without the engine in tests that install one.
class PageChannelStandIn
{
public:
    virtual ~PageChannelStandIn() = default;
    // A read (write false) or a write of an element, kind 0 a field and 1 a
    // form; the page's answer, or nothing when it does not answer.
    virtual std::optional<QString> exchange(ChromiumBrowser *browser, const QString &elementName, int kind,
                                            bool write, const QString &text) = 0;
};
// Installs a stand-in (nullptr: the pages answer again); returns the one it
// replaces. The caller keeps ownership.
PageChannelStandIn *InstallPageChannelStandIn(PageChannelStandIn *standIn);

// One entry a pair of verified browser and element name: "<k>*<browser>*<name>*".
// Entries are made on first use and never change; the table only grows.
extern QStringList myMessageName;
// The reply slot of each entry: "[dataresult]" while a request waits, the
// page's reply once it came, empty after a time-out.
extern QStringList myGetDataResult;

// Reads a field's value / a form's inner HTML; empty when unavailable.
QString myGetFieldValue(ChromiumBrowser *browser, const QString &fieldName);
// The same read, telling a page that did not answer in time (nothing) from
// an empty field.
std::optional<QString> myTryGetFieldValue(ChromiumBrowser *browser, const QString &fieldName);
QString myGetFormValue(ChromiumBrowser *browser, const QString &formName);
// Writes a field's value / a form's inner HTML; true when the page
// acknowledged within 5000 ms.
bool mySetFieldValue(ChromiumBrowser *browser, const QString &fieldName, const QString &text);
bool mySetFormValue(ChromiumBrowser *browser, const QString &formName, const QString &text);

// One write of several: an element, its kind (0 a field, 1 a form) and the text.
struct ChannelWrite
{
    QString name;
    int kind = 0;
    QString text;
};
// Writes several elements, in order, with one script: the writes are posted
// together and their answers awaited together (a hand-over does not pay a
// round trip a write). The names must differ. True when the page
// acknowledged every write within 5000 ms.
bool mySetValues(ChromiumBrowser *browser, const QList<ChannelWrite> &writes);

// kind 0 = field (value), 1 = form (innerHTML).
QString myGetData2(ChromiumBrowser *browser, const QString &elementName, int kind);
bool mySetData2(ChromiumBrowser *browser, const QString &elementName, const QString &text, int kind);

// The entry index for an element of a browser, made when new.
int createMyID(const QString &elementName, int browserNumber);
// True when the page text declares the element: name="x" in one of the four
// spacings around "=" (case-sensitive).
bool IsFieldPresent(const QString &elementName, const QString &pageText);
// True when the browser's page is verified (its Tag above 0); with a
// stand-in installed, every page it answers for (any browser but nullptr).
bool IsPageVerified(ChromiumBrowser *browser);
// The route the page of a tab not shown showed when its tab was left, when
// the page has been let go since ("separatedtracks" cannot be read from it);
// nullopt while the page can be asked (always with a stand-in installed).
std::optional<QString> TracksOfPageLetGo(ChromiumBrowser *browser);

// How often the browser's page reported "mapLoaded" on its console; -1
// without a browser, 0 with a stand-in installed (its pages are no browsers).
int PageMapLoadedReports(ChromiumBrowser *browser);
// How often the browser's page said that it changed a value the page event
// pump reads (ChromiumBrowser::changeReports); -1 when that cannot be known
// (no browser, or a stand-in answers for the pages).
int PageChangeReports(ChromiumBrowser *browser);
// True when the page reported "mapLoaded" after the reports counted at the
// last hand-over (MarkPageHandedOver): its field is set without asking it.
bool PageReportedMapLoadedSinceHandOver(ChromiumBrowser *browser);
void MarkPageHandedOver(ChromiumBrowser *browser, int reports);

// A text as the inside of a script string literal in either quote: the
// backslash, both quotes, "<", ">", "&", control characters and the two line
// separators become escapes (\r, \n and \t for line breaks and tabs, \uXXXX
// for the others), so the literal can neither end early nor end the script
// element of a page it is written into.
QString ScriptString(const QString &text);
// Every UTF-8 byte of the text as "%" and two upper-case hexadecimal digits.
QString myURLEncode(const QString &text);
// The script statement that posts one channel message. A write carries its
// text itself, escaped as a string literal (encoding "text"): the page takes
// it as it is, with no decoding (a large point list is megabytes).
QString ChannelMessageScript(bool write, const QString &messageID, const QString &elementName, int kind,
                             const QString &text);
// The entry a console line answers, or -1; *reply gets the text after the
// entry's third "*".
int MatchConsoleReply(const QString &consoleText, QString *reply);

// The restart offer after a page lacked an element the program needs. The
// first call of the run asks whether to restart and hands the answer to the
// host; every later call (also while the question is open) does nothing.
// text is not shown.
void PrepRestartAfterBrowserError(const QString &text);
