#pragma once
// A timer that keeps a window in step with the program's state, which is
// plain data without change notices. It ticks at its interval, but calls its
// handlers only when something happened since its last call that may have
// changed that state: input, another timer, a queued call (a network answer,
// a page's message), a window event. An idle program does no refresh work.
//
// Drawing and the refresh timers' own ticks do not count as something
// happening, so refreshes do not keep each other awake. A state change made
// by one refresh is shown by another after the next event of the program
// (its housekeeping tick at the latest).

#include <QTimer>

class RefreshTimer : public QTimer
{
    Q_OBJECT
public:
    explicit RefreshTimer(QObject *parent = nullptr);

signals:
    // The tick that found something new.
    void refresh();

private:
    quint64 seen_ = ~quint64(0);
};

// The ticks of timer (a QTimer, or any object with timer events) only record
// (the window's place, say) and never change what a window shows: they do not
// count as something happening.
void MarkQuietTimer(QObject *timer);
