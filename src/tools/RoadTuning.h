#pragma once
// Road tuning: a page that knows the road network reorders the optimiser's
// points. The points go into the page element "frmContent_1" as the points
// text, "thisaction" := "calculate" starts the page, and its field
// "saveneworder" answers with the new position of every point, or "LEEG".

#include "Distances.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ServicesPageJobs;

// The points text of the tuning and ordering pages, lines joined by CR LF:
// "_____", the settings line (Options MWalk, MAvoidHighways, MAvoidTollRoads,
// each closed by "|"), one "lat|lng" line a location, "_____" and a final
// CR LF.
QString OptimizePointsText(const TLocationsArray &locations);

// The page's answer as new positions: entry i is the new position of the
// i-th point sent. Nothing for "LEEG" (any case) and for any answer that is
// not a permutation of 0..count-1.
std::optional<QList<int>> ReadNewPositions(const QString &answer, int count);

// How long the tuning waits for the page's answer: the setting
// Options/OptimizeWaitSeconds (default 60, at least 1), in milliseconds.
int RoadTuningWaitMs();

struct RoadTuningWait
{
    // True when the user cancels (Escape while the main window is in front);
    // asked once before the wait to clear an earlier press.
    std::function<bool()> cancelled;
    int timeoutMs = 60000;
    int pollMs = 100; // between two reads of the answer field
};

// TuneWithGoogleMaps: loads "Vexa_optwp" into job browser 1, hands it the
// points and waits for its answer with the event loop running and the main
// window's polling timers paused. Nothing when the page is missing, answers
// "LEEG" or no permutation, the user cancels or the wait runs out.
std::optional<QList<int>> TuneWithGoogleMaps(ServicesPageJobs &jobs, const TLocationsArray &locations,
                                             const RoadTuningWait &wait);
