#pragma once
// Runs a script in a page for a test and waits for its result.

#include "ProcessMessages.h"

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
