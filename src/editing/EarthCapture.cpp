#include "EarthCapture.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Settings.h"

void SetEarthCapture(FormVexaState &F, Services &services, bool on)
{
    for (const auto &[item, checked] :
         {std::pair{"M_Waypoint_Retrieve_Activate", on}, std::pair{"M_Waypoint_Retrieve_Hold", !on}}) {
        if (QObject *action = services.MainWindow->Component(QLatin1String(item)))
            action->setProperty("checked", checked);
    }
    F.Memo2.clear();
    const QString value = on ? QStringLiteral("1") : QStringLiteral("0");
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("DataFromGE"), value);
    F.lblGetDataFromEarth.Caption = value;
}

QList<int> ThinTrackCandidates(int count, int target)
{
    QList<int> kept;
    if (count <= 0)
        return kept;
    // A track shorter than a kilometre has the target 0; it keeps its last
    // point, as a target of 1 does.
    target = qMax(1, target);
    kept.reserve(count);
    for (int i = 0; i < count; ++i)
        kept.append(i);
    if (count <= target)
        return kept;

    // The last candidate is remembered; each round drops it with the others
    // and it ends the list at last.
    const int last = count - 1;
    do {
        const int n = int(kept.size());
        int step = n / target;
        if (step * target < n)
            ++step;
        QList<bool> marked(n, false);
        int markedCount = 0;
        // Marking stops once a mark leaves exactly target + 1 candidates.
        for (int i = 1; i < n; ++i) {
            if (i % step == 0)
                continue;
            marked[i] = true;
            if (n - ++markedCount == target + 1)
                break;
        }
        marked[n - 1] = true;
        QList<int> rest;
        rest.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (!marked[i])
                rest.append(kept[i]);
        }
        kept = rest;
    } while (kept.size() > target + 1);
    kept.append(last);
    if (kept.size() == target + 1)
        kept.removeAt(kept.size() - 2);
    return kept;
}
