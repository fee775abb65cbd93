/*
 * Sets up a frameless window of no size with two browsers, each given its own view, and takes them
 * down again when the window closes.
 */
#include "FormBrowsers.h"

#include "Browser.h"

#include <QCloseEvent>

TFormBrowsers *FormBrowsers = nullptr;

TFormBrowsers::TFormBrowsers(QWidget *parent) : QWidget(parent)
{
    setObjectName("FormBrowsers");
    CEFWindowParent1 = new BrowserWindowParent(this);
    CEFWindowParent1->setObjectName("CEFWindowParent1");
    CEFWindowParent2 = new BrowserWindowParent(this);
    CEFWindowParent2->setObjectName("CEFWindowParent2");
    Chromium1 = new ChromiumBrowser(this);
    Chromium1->setObjectName("Chromium1");
    Chromium2 = new ChromiumBrowser(this);
    Chromium2->setObjectName("Chromium2");
    FormCreate();
}

TFormBrowsers::~TFormBrowsers()
{
    // The pages go before their views and before the engine profile.
    delete Chromium1;
    delete Chromium2;
    // Another window may have taken the global over by now, so it is cleared only while it still
    // points here.
    if (FormBrowsers == this)
        FormBrowsers = nullptr;
}

void TFormBrowsers::FormCreate()
{
    setWindowFlag(Qt::FramelessWindowHint);
    resize(0, 0);
    setupChromiumBrowser(Chromium1, CEFWindowParent1, BrowserAlign::None, false, QString());
    setupChromiumBrowser(Chromium2, CEFWindowParent2, BrowserAlign::None, false, QString());
}

void TFormBrowsers::FormClose()
{
    // Qt looks at this attribute once the close event has been accepted, so it is set before the
    // event goes on.
    setAttribute(Qt::WA_DeleteOnClose);
}

void TFormBrowsers::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}
