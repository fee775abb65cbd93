#pragma once
// The hidden job window whose two browsers the route tools use for page work
// in the background. Its users create it, show it, load pages with myLoadURL,
// talk to them through the field channel and close it when the job ends;
// closing frees it.

#include <QWidget>

class ChromiumBrowser;
class BrowserWindowParent;

class TFormBrowsers : public QWidget
{
    Q_OBJECT
public:
    explicit TFormBrowsers(QWidget *parent = nullptr);
    ~TFormBrowsers() override;

    ChromiumBrowser *Chromium1 = nullptr;
    ChromiumBrowser *Chromium2 = nullptr;
    BrowserWindowParent *CEFWindowParent1 = nullptr;
    BrowserWindowParent *CEFWindowParent2 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormClose();
};

extern TFormBrowsers *FormBrowsers;
