#pragma once
// The moment files are stamped with. Every time written into a GPX file is
// UTC with "Z", whatever the local zone; tests fix the clock so that a
// written file can be compared byte for byte.

#include <QDateTime>
#include <QString>

#include <functional>

// The current moment (from the fixed clock while one is set).
QDateTime CurrentUtcTime();

// Replaces the system clock; an empty function restores it.
void SetUtcClock(std::function<QDateTime()> clock);

// The moment in UTC as "YYYY-MM-DDThh:mm:ssZ" (four-digit year, two digits
// for the others).
QString GpxTimeStamp(const QDateTime &moment);
// The same for the current moment.
QString GpxTimeStamp();
