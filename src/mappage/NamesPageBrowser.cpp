/*
 * Runs the names page in an off-screen browser and passes field texts to and from it. The factory
 * makes the local page copy first and builds the browser from it; field access works only once
 * that page has loaded.
 */
#include "NamesPageBrowser.h"

#include "Browser.h"
#include "MapPageFiles.h"
#include "PageChannel.h"

#include "FormVexaState.h"

#include "TextFiles.h"

#include <QPointer>
#include <QWidget>

namespace {

class BrowserNamesPage final : public NamesPage
{
public:
    BrowserNamesPage(QWidget *host, const QString &page)
    {
        parent_ = new BrowserWindowParent(host);
        parent_->setObjectName(QStringLiteral("CEFWindowParent1"));
        parent_->setGeometry(-2000, -2000, 400, 300);
        browser_ = new ChromiumBrowser(parent_);
        browser_->setObjectName(QStringLiteral("Chromium1"));
        setupChromiumBrowser(browser_, parent_, BrowserAlign::None, true, page);
    }
    ~BrowserNamesPage() override
    {
        // The page goes before its view.
        delete browser_.data();
        delete parent_.data();
    }

    bool mySetFieldValue(const QString &fieldName, const QString &text) override
    {
        return ready() && ::mySetFieldValue(browser_, fieldName, text);
    }
    // An empty result can mean an empty field or a page that is not loaded yet.
    QString myGetFieldValue(const QString &fieldName) override
    {
        return ready() ? ::myGetFieldValue(browser_, fieldName) : QString();
    }

private:
    bool ready() { return browser_ && IsHtmlLoaded(browser_); }

    // Qt clears these pointers if the widgets are destroyed first, so the destructor then deletes
    // null, which does nothing, and ready() turns false.
    QPointer<BrowserWindowParent> parent_;
    QPointer<ChromiumBrowser> browser_;
};

} // namespace

NamesPageFactory BrowserNamesPageFactory(const FormVexaState &FormVexa)
{
    // FormVexa is captured by reference and must outlive the returned factory.
    return [&FormVexa](QWidget *host) -> std::unique_ptr<NamesPage> {
        if (!host)
            return nullptr;
        QString page;
        try {
            page = Vexa_file_local(FormVexa, QStringLiteral("Vexa_names"));
        } catch (const FileError &) {
            return nullptr;
        }
        return std::make_unique<BrowserNamesPage>(host, page);
    };
}
