#include "FieldPageBrowser.h"

#include "Browser.h"
#include "MapPageFiles.h"
#include "PageChannel.h"

#include "FormVexaState.h"

#include "TextFiles.h"

#include <QPointer>
#include <QWidget>

namespace {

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
        setupChromiumBrowser(browser_, parent_, BrowserAlign::None, true, address);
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

private:
    bool ready() { return browser_ && browser_->hasDocument() && IsHtmlLoaded(browser_); }

    QPointer<BrowserWindowParent> parent_;
    QPointer<ChromiumBrowser> browser_;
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
