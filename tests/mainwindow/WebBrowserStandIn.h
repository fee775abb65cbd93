#pragma once
// Takes the addresses the program hands to the user's web browser, so that a
// test sees them and no browser starts.

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

class WebBrowserStandIn : public QObject
{
    Q_OBJECT
public:
    WebBrowserStandIn()
    {
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("https", this, "open");
    }
    ~WebBrowserStandIn() override
    {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QStringList opened;
public slots:
    void open(const QUrl &address) { opened << address.toString(); }
};
