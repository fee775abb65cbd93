#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <utility>

// A timer of a window with the Tag it carries as state. A pause of the
// polling (a nested message pump) stops it and starts it again afterwards;
// a timer that ran keeps its rhythm across the pause, so waits that pause
// and resume more often than its interval never starve its ticks.
class TTimer : public QTimer
{
    Q_OBJECT
public:
    explicit TTimer(QObject *parent = nullptr) : QTimer(parent)
    {
        // After a shortened first interval the regular one applies again.
        connect(this, &QTimer::timeout, this, [this] {
            if (regular_ >= 0)
                setInterval(std::exchange(regular_, -1));
        });
    }
    int Tag = 0;

    // A running timer ticks at once (on the next pass of the event loop) and
    // keeps its interval from there; a stopped or paused one is left alone.
    void tickSoon()
    {
        if (!isActive())
            return;
        if (regular_ < 0)
            regular_ = interval();
        setInterval(0);
        start();
    }

    // Stops the timer, remembering what was left of its running interval.
    void pause()
    {
        left_ = isActive() ? remainingTime() : -1;
        paused_.start();
        stop();
    }
    // Starts the timer again: one that ran ticks when it would have ticked
    // without the pause (at once when that moment has passed); one that was
    // stopped starts a full interval.
    void resume()
    {
        const int regular = regular_ >= 0 ? regular_ : interval();
        const qint64 due = left_ < 0 ? regular : qMax<qint64>(0, left_ - paused_.elapsed());
        left_ = -1;
        if (due >= regular) {
            regular_ = -1;
            setInterval(regular);
        } else {
            regular_ = regular;
            setInterval(int(due));
        }
        start();
    }

protected:
    // A tick that comes while the timer's own handler still runs (it waits
    // in a nested event loop) is left out: no handler re-enters itself. The
    // next tick comes in its rhythm; a single shot started again meanwhile
    // still runs, once the handler has returned.
    void timerEvent(QTimerEvent *event) override
    {
        if (ticking_)
            return;
        ticking_ = true;
        const QPointer<TTimer> alive(this);
        QTimer::timerEvent(event);
        if (alive)
            ticking_ = false;
    }

private:
    bool ticking_ = false;
    int regular_ = -1; // the interval to return to after a shortened one
    qint64 left_ = -1;
    QElapsedTimer paused_;
};
