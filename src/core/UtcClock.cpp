/*
 * Writes moments as UTC text, taking the current one from a replaceable function and from the
 * system clock while that function is empty.
 */
#include "UtcClock.h"

namespace {
std::function<QDateTime()> &Clock()
{
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime CurrentUtcTime()
{
    return Clock() ? Clock()() : QDateTime::currentDateTimeUtc();
}

void SetUtcClock(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

QString GpxTimeStamp(const QDateTime &moment)
{
    const QDateTime utc = moment.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    return QString::number(d.year()).rightJustified(4, u'0') + u'-' + two(d.month()) + u'-' + two(d.day()) +
           u'T' + two(t.hour()) + u':' + two(t.minute()) + u':' + two(t.second()) + u'Z';
}

QString GpxTimeStamp()
{
    return GpxTimeStamp(CurrentUtcTime());
}
