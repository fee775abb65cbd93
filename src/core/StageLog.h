#pragma once
// Stage times for the benchmarks: with VEXA_STAGE_LOG=1 in the environment,
// StageLog writes one line "vexa-stage <milliseconds since the epoch> <what>"
// to standard error (bench/open_itn.sh reads them); otherwise it does
// nothing.

#include <QDateTime>
#include <QString>

#include <cstdio>

inline bool StageLogOn()
{
    static const bool on = qgetenv("VEXA_STAGE_LOG") == "1";
    return on;
}

// A stage at the time given (milliseconds since the epoch), for stages that a
// page timed itself.
inline void StageLogAt(qint64 when, const QString &what)
{
    if (StageLogOn())
        std::fprintf(stderr, "vexa-stage %lld %s\n", static_cast<long long>(when), qUtf8Printable(what));
}

inline void StageLog(const QString &what)
{
    StageLogAt(QDateTime::currentMSecsSinceEpoch(), what);
}
