#pragma once
// Runs a script in a page for a test and waits for its result; reads the
// pixels of a picture as the page draws it.

#include "ProcessMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QVariant>
#include <QWebEnginePage>
#include <gtest/gtest.h>

// The script's result; the test fails when none came within the wait.
inline QVariant RunScript(QWebEnginePage *page, const QString &script, int timeoutMs = 30000)
{
    bool done = false;
    QVariant result;
    page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; }, timeoutMs)) << script.toStdString();
    return result;
}

// The colours of pixels of the picture at the address (relative to the page,
// as a marker's image is) as the page draws it, each "r,g,b,a"; one text
// "error" when the page cannot load the picture.
inline QStringList PixelsOnPage(QWebEnginePage *page, const QString &address, const QList<QPoint> &points)
{
    QJsonArray xy;
    for (const QPoint &p : points)
        xy.append(QJsonArray{p.x(), p.y()});
    RunScript(page, "window.__pixels = null; (function () { var i = new Image();"
                    "i.onload = function () { var c = document.createElement('canvas');"
                    "c.width = i.naturalWidth; c.height = i.naturalHeight;"
                    "var g = c.getContext('2d'); g.drawImage(i, 0, 0);"
                    "window.__pixels = " +
                        QString::fromUtf8(QJsonDocument(xy).toJson(QJsonDocument::Compact)) +
                        ".map(function (p) { return Array.prototype.join.call("
                        "g.getImageData(p[0], p[1], 1, 1).data, ','); }); };"
                        "i.onerror = function () { window.__pixels = ['error']; }; i.src = " +
                        QString::fromUtf8(QJsonDocument(QJsonArray{address}).toJson(QJsonDocument::Compact))
                            .mid(1)
                            .chopped(1) +
                        "; })()");
    QVariant pixels;
    EXPECT_TRUE(WaitUntil(
        [&] {
            pixels = RunScript(page, "window.__pixels");
            return pixels.isValid() && !pixels.isNull();
        },
        30000));
    return pixels.toStringList();
}
