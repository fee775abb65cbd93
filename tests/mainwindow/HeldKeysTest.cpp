// Keys pressed while the program is busy wait, and the test channel says a
// key was pressed only once it has gone in: a test that waits for that word
// then finds the key's command done, however busy the program was.
#include "ErrorOutput.h"
#include "HeldKeys.h"
#include "TestKeys.h"

#include <QApplication>
#include <QEventLoop>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(HeldKeys, ATestKeyPressedWhileBusyIsReportedOnceItsCommandRan)
{
    QWidget window;
    window.setObjectName("FormVexa");
    int saves = 0;
    auto *save = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), &window);
    QObject::connect(save, &QShortcut::activated, [&saves] {
        ++saves;
        std::fprintf(stderr, "saved\n");
        std::fflush(stderr);
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    HoldKeysOf(&window);

    const QByteArray output = ErrorOutputOf([&] {
        // A handler that waits (as for a map page's answer); the key comes
        // in while it waits.
        QTimer::singleShot(0, &window, [] {
            QEventLoop busy;
            QTimer::singleShot(0, [] { PressTestKeys("key Ctrl+S"); });
            QTimer::singleShot(0, &busy, &QEventLoop::quit);
            busy.exec();
        });
        QTest::qWaitFor([&] { return saves > 0; }, 30000);
        QApplication::processEvents();
    });
    HoldKeysOf(nullptr);
    EXPECT_EQ(saves, 1) << output.data();
    const qsizetype saved = output.indexOf("saved\n");
    const qsizetype pressed = output.indexOf(": key Ctrl+S\n");
    ASSERT_GE(pressed, 0) << output.data();
    EXPECT_LT(saved, pressed) << output.data();
}

} // namespace
