#include "FieldPageBrowser.h"

#include "Browser.h"
#include "MapPageFiles.h"
#include "PageChannel.h"

#include "FormVexaState.h"

#include "TextFiles.h"

#include "SafeFile.h"

#include <QPointer>
#include <QPrinter>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <utility>

namespace {

// Whether a load of a web address ended without the page: an error answer
// of the server (its status 400 or more) or none at all. A load broken off
// (another load took its place, a download) is no such ending.
bool GaveNoPage(const QWebEngineLoadingInfo &loading)
{
    constexpr int kAborted = -3; // the engine's code for a load broken off
    if (loading.status() != QWebEngineLoadingInfo::LoadFailedStatus ||
        (loading.url().scheme() != u"http" && loading.url().scheme() != u"https"))
        return false;
    switch (loading.errorDomain()) {
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return loading.errorCode() >= 400;
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::CertificateErrorDomain:
    case QWebEngineLoadingInfo::HttpErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return loading.errorCode() != kAborted;
    default:
        return false;
    }
}

class BrowserFieldPage final : public FieldPage
{
public:
    BrowserFieldPage(QWidget *host, const FieldPageRequest &request, const QString &address)
    {
        parent_ = new BrowserWindowParent(host);
        parent_->setObjectName(request.name.isEmpty() ? QStringLiteral("CEFWindowParent") : request.name);
        browser_ = new ChromiumBrowser(parent_);
        browser_->setObjectName(parent_->objectName() + QStringLiteral("Browser"));
        if (!request.visible) {
            // Out of the host's visible area but shown, so that the engine
            // does not slow the page's timers down.
            parent_->setGeometry(-2000, -2000, 400, 300);
        }
        browser_->setFollowsWebLinks(request.followsWebLinks);
        setupChromiumBrowser(browser_, parent_, BrowserAlign::None, true, address);
        QObject::connect(parent_, &QWebEngineView::printRequested, parent_, [this] {
            if (printRequested_)
                printRequested_();
        });
        // Every download of this page stops here, before the engine writes
        // anything; the window hears of it through its handler.
        QObject::connect(browser_->profile(), &QWebEngineProfile::downloadRequested, parent_,
                         [this](QWebEngineDownloadRequest *download) {
                             if (!download || download->page() != browser_.data())
                                 return;
                             const QString address = download->url().toString(QUrl::FullyEncoded);
                             const QString name = download->suggestedFileName();
                             download->cancel();
                             if (downloadRequested_)
                                 downloadRequested_(address, name);
                         });
        QObject::connect(parent_, &QWebEngineView::printFinished, parent_, [this](bool ok) {
            if (auto done = std::exchange(printDone_, {}))
                done(ok);
        });
        // A web address that gives no page shows the window's own short
        // message instead of the server's raw error or the engine's.
        if (!request.unavailableText.isEmpty()) {
            const QString message = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                                                   "<body style=\"font: 13px Verdana, Arial, sans-serif; "
                                                   "margin: 24px\"><p id=\"vexaUnavailable\">") +
                                    request.unavailableText.toHtmlEscaped() + QStringLiteral("</p></body></html>");
            QObject::connect(browser_, &QWebEnginePage::loadingChanged, parent_,
                             [this, message](const QWebEngineLoadingInfo &loading) {
                                 if (browser_ && GaveNoPage(loading))
                                     browser_->setHtml(message);
                             });
        }
    }
    ~BrowserFieldPage() override
    {
        // The page goes before its view.
        delete browser_.data();
        delete parent_.data();
    }

    QWidget *view() override { return parent_; }
    bool load(const QString &address) override
    {
        if (!browser_ || address.isEmpty())
            return false;
        myLoadURL(address, browser_, parent_);
        return true;
    }
    bool mySetFieldValue(const QString &fieldName, const QString &text) override
    {
        return ready() && ::mySetFieldValue(browser_, fieldName, text);
    }
    QString myGetFieldValue(const QString &fieldName) override
    {
        return ready() ? ::myGetFieldValue(browser_, fieldName) : QString();
    }

    bool loaded() override { return browser_ && browser_->hasDocument(); }
    bool hasField(const QString &fieldName) override
    {
        return ready() && IsFieldPresent(fieldName, myFullHTMLs.value(browser_->Tag));
    }

    void setPrintRequestedHandler(std::function<void()> handler) override { printRequested_ = std::move(handler); }
    void setDownloadRequestedHandler(DownloadHandler handler) override { downloadRequested_ = std::move(handler); }
    bool print(QPrinter *printer, std::function<void(bool ok)> done) override
    {
        // One print at a time: the engine refuses a second while one runs.
        if (!parent_ || !printer || printDone_)
            return false;
        // Printing into a PDF file keeps the page's text and lines as they
        // are (a printer gets pictures of the pages); the file is written
        // whole once the engine has made it.
        if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
            const QString file = printer->outputFileName();
            QPointer<BrowserWindowParent> view = parent_;
            parent_->printToPdf(
                [view, file, done = std::move(done)](const QByteArray &pdf) {
                    const bool ok = !pdf.isEmpty() &&
                                    platform::WriteFileAtomically(file, pdf, platform::NewFile::Document);
                    if (view)
                        done(ok);
                },
                printer->pageLayout(), printer->pageRanges());
            return true;
        }
        printDone_ = std::move(done);
        parent_->print(printer);
        return true;
    }

private:
    bool ready() { return browser_ && browser_->hasDocument() && IsHtmlLoaded(browser_); }

    QPointer<BrowserWindowParent> parent_;
    QPointer<ChromiumBrowser> browser_;
    std::function<void()> printRequested_;
    std::function<void(bool)> printDone_;
    DownloadHandler downloadRequested_;
};

} // namespace

FieldPageFactory BrowserFieldPageFactory(const FormVexaState &FormVexa)
{
    return [&FormVexa](QWidget *host, const FieldPageRequest &request) -> std::unique_ptr<FieldPage> {
        if (!host)
            return nullptr;
        QString address;
        if (!request.page.isEmpty()) {
            try {
                address = Vexa_file_local(FormVexa, request.page);
            } catch (const FileError &) {
                // A missing template leaves the page blank.
            }
        }
        return std::make_unique<BrowserFieldPage>(host, request, address);
    };
}
