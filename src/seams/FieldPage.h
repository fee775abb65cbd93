#pragma once
// Browser pages for the windows of the subsystems above the map pages (the
// route library, the preferences, the online services), which cannot reach
// the browser bridge themselves. A field page is a browser view that the
// window places where it wants (or keeps hidden), loads an address into, and
// talks to through the fields of the page, as to every page of the program.
//
// The browser bridge provides the real pages by registering a factory (the
// main window does so at start); tests register a stand-in. Without a
// factory no page can be made and the windows show an empty place instead.

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

class FieldPage
{
public:
    virtual ~FieldPage() = default;
    // The page's view, a child of the host it was made in; the window puts
    // it into its layout. Hidden pages keep it out of sight.
    virtual QWidget *view() = 0;
    // Shows a local file (a full path) or a web address; false when the
    // page cannot show it.
    virtual bool load(const QString &address) = 0;
    // Writes the field; false when the page is not ready or did not answer in
    // time. An empty text clears the field.
    virtual bool mySetFieldValue(const QString &fieldName, const QString &text) = 0;
    // The field's value; empty when the page is not ready or did not answer in
    // time.
    virtual QString myGetFieldValue(const QString &fieldName) = 0;

    // Printing. The handler runs when the page asks to be printed (its
    // window.print()); the page does not print by itself. print lays the
    // page out on the printer and calls done with the outcome when it has
    // finished; false (and no call) when this page cannot print.
    virtual void setPrintRequestedHandler(std::function<void()> handler) { (void)handler; }
    virtual bool print(QPrinter *printer, std::function<void(bool ok)> done)
    {
        (void)printer;
        (void)done;
        return false;
    }

    // --- Downloads the page starts. The engine never keeps one: each is
    // stopped before anything is written, and the handler (when set) gets
    // the address and the file name the page suggests; the window fetches
    // the file itself when it wants it.
    using DownloadHandler = std::function<void(const QString &address, const QString &suggestedName)>;
    virtual void setDownloadRequestedHandler(DownloadHandler handler) { (void)handler; }

    // Loading. Whether the page has its document by now, so that its fields
    // can answer; a window that reads fields right after load() waits for
    // it. And whether the loaded page declares a field: a page from outside
    // (a server's message) may lack one, which is no fault of the program's
    // pages, so such a window asks before it reads. Pages that cannot tell
    // say yes.
    virtual bool loaded() { return true; }
    virtual bool hasField(const QString &fieldName)
    {
        (void)fieldName;
        return true;
    }
};

// What a window asks for.
struct FieldPageRequest
{
    // The component name of the view (a language file may name it).
    QString name;
    // Shown in the window (true) or a hidden page that only answers fields.
    bool visible = true;
    // The template "<page>.html" of the data folder whose local copy the page
    // shows at once; empty: the page starts blank.
    QString page;
    // A page of a web site: its links to web addresses are followed inside
    // the page (the program's own pages never lead elsewhere).
    bool followsWebLinks = false;
    // What the page shows, as plain text, in place of a web address that
    // gives no page (the server answers with an error or not at all); empty:
    // the engine's own error page.
    QString unavailableText;
};

// Makes a page whose view lives in host; nullptr when no page can be made.
using FieldPageFactory = std::function<std::unique_ptr<FieldPage>(QWidget *host, const FieldPageRequest &request)>;

// An empty factory unregisters.
void RegisterFieldPageFactory(FieldPageFactory factory);
// Whether a factory is registered (pages can be made).
bool CanCreateFieldPages();
// A new page from the registered factory; nullptr without one or without a
// host.
std::unique_ptr<FieldPage> CreateFieldPage(QWidget *host, const FieldPageRequest &request);
