#include "RefreshTimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

// Idle, a refresh timer calls its handler once and then no more, however
// often it ticks and whatever other refresh timers or quiet timers run;
// something that happens (here a posted event) brings one more call.
TEST(RefreshTimer, RefreshesOnlyAfterSomethingHappened)
{
    QTimer recorder;
    MarkQuietTimer(&recorder);
    recorder.start(5);
    RefreshTimer first, second;
    int firstCalls = 0, secondCalls = 0;
    QObject::connect(&first, &RefreshTimer::refresh, [&] { ++firstCalls; });
    QObject::connect(&second, &RefreshTimer::refresh, [&] { ++secondCalls; });
    int ticks = 0;
    QObject::connect(&first, &QTimer::timeout, [&] { ++ticks; });
    for (RefreshTimer *timer : {&first, &second}) {
        timer->setInterval(5);
        timer->start();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 40; }, 30000));
    EXPECT_GE(firstCalls, 1);
    EXPECT_LE(firstCalls, 2) << "an idle program refreshes nothing";
    EXPECT_LE(secondCalls, 2);

    const int before = firstCalls;
    QObject receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstCalls > before; }, 30000));
}
