/*
 * Has a page job work out a new visiting order and reads it back as positions. TuneWithGoogleMaps
 * loads the page, fills in the text from OptimizePointsText, starts the calculation and polls a
 * field until it is filled, time runs out or the caller cancels. ReadNewPositions accepts only a
 * complete permutation, so a caller gets a usable order or nothing.
 */
#include "RoadTuning.h"

#include "ServicesPageJobs.h"

#include "ProcessMessages.h"
#include "Settings.h"

#include <QElapsedTimer>

#include <vector>

namespace {

const QString kOptions = QStringLiteral("Options");

} // namespace

QString OptimizePointsText(const TLocationsArray &locations)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("_____") + crlf;
    for (const char *key : {"MWalk", "MAvoidHighways", "MAvoidTollRoads"})
        text += QString::number(GetMyProfileInt(kOptions, QLatin1String(key), 0)) + u'|';
    text += crlf;
    for (const TLocation &location : locations)
        text += location.lat + u'|' + location.lng + crlf;
    return text + QStringLiteral("_____") + crlf;
}

std::optional<QList<int>> ReadNewPositions(const QString &answer, int count)
{
    const QString trimmed = answer.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(u"LEEG", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QStringList entries = trimmed.split(u',');
    if (entries.size() != count)
        return std::nullopt;
    QList<int> positions;
    positions.reserve(count);
    // With exactly count entries, all in range and none taken twice, every position occurs once.
    // For count 3, "2,0,1" passes and "2,0,2" fails at its third entry.
    std::vector<char> taken(count, 0);
    for (const QString &entry : entries) {
        bool ok = false;
        const int p = entry.trimmed().toInt(&ok);
        if (!ok || p < 0 || p >= count || taken[p])
            return std::nullopt;
        taken[p] = 1;
        positions.append(p);
    }
    return positions;
}

int RoadTuningWaitMs()
{
    // A setting of zero or less still waits one second; the default of 60 gives 60000 ms.
    return std::max(1, GetMyProfileInt(kOptions, QStringLiteral("OptimizeWaitSeconds"), 60)) * 1000;
}

std::optional<QList<int>> TuneWithGoogleMaps(ServicesPageJobs &jobs, const TLocationsArray &locations,
                                             const RoadTuningWait &wait)
{
    constexpr int kBrowser = 1;
    if (!jobs.LoadJobPage(kBrowser, QStringLiteral("Vexa_optwp")))
        return std::nullopt;
    jobs.SetJobForm(kBrowser, QStringLiteral("frmContent_1"), OptimizePointsText(locations));
    jobs.SetJobField(kBrowser, QStringLiteral("thisaction"), QStringLiteral("calculate"));

    if (wait.cancelled)
        wait.cancelled();
    ProcessMessagesPause pause;
    QElapsedTimer clock;
    clock.start();
    QString answer;
    for (;;) {
        if (wait.cancelled && wait.cancelled())
            return std::nullopt;
        answer = jobs.JobField(kBrowser, QStringLiteral("saveneworder"));
        // The field is read before the clock is checked, so an answer that arrives during the last
        // pause still counts. After a timeout the answer is empty, which ReadNewPositions turns
        // into nothing.
        if (!answer.isEmpty() || clock.elapsed() >= wait.timeoutMs)
            break;
        const qint64 until = clock.elapsed() + wait.pollMs;
        WaitUntil([&] { return clock.elapsed() >= until; }, wait.pollMs);
    }
    return ReadNewPositions(answer, int(locations.size()));
}
