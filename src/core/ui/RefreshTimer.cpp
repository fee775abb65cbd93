#include "RefreshTimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>

namespace {

quint64 g_activity = 0;
constexpr char kQuiet[] = "vexaQuietTicks";

// Ticks that change nothing a window shows: the refresh timers' own, those of
// timers marked quiet, and the browser engine's work scheduler, which ticks
// while its pages are idle (what a page's work changes reaches the program as
// a queued call or through the page event pump's tick).
bool QuietTicks(const QObject *timer)
{
    return qobject_cast<const RefreshTimer *>(timer) || timer->property(kQuiet).toBool() ||
           qstrcmp(timer->metaObject()->className(), "QWebEngineMessagePumpScheduler") == 0;
}

// Sees every event of the application; counts those that may change state.
class ActivityWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::LayoutRequest:
            break;
        case QEvent::Timer:
            if (!QuietTicks(receiver))
                ++g_activity;
            break;
        default:
            ++g_activity;
            break;
        }
        return false;
    }
};

void WatchActivity()
{
    static QObject *watch = nullptr;
    QCoreApplication *application = QCoreApplication::instance();
    if (watch || !application)
        return;
    watch = new ActivityWatch(application);
    application->installEventFilter(watch);
    // The application ends before a later one may start (tests): the watch
    // goes with it.
    QObject::connect(watch, &QObject::destroyed, [] { watch = nullptr; });
}

} // namespace

RefreshTimer::RefreshTimer(QObject *parent) : QTimer(parent)
{
    WatchActivity();
    connect(this, &QTimer::timeout, this, [this] {
        if (seen_ == g_activity)
            return;
        seen_ = g_activity;
        emit refresh();
    });
}

void MarkQuietTimer(QObject *timer)
{
    timer->setProperty(kQuiet, true);
}
