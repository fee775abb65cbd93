#pragma once
// The Google Earth capture's switch and the thinning of a captured track.
// The capture watches the clipboard for placemarks copied in Google Earth;
// "Retrieving data" > Activate and Hold switch it on and off
// (Main/DataFromGE, shown in lblGetDataFromEarth's caption).

#include <QList>

struct FormVexaState;
class Services;

// Activate (on) or Hold: the check marks of the two items, Main/DataFromGE
// and lblGetDataFromEarth's caption; the last clipboard text seen (Memo2) is
// forgotten.
void SetEarthCapture(FormVexaState &FormVexa, Services &services, bool on);

// The candidates (indexes 0 … count−1) that a track keeps for a target of
// `target` points: every D-th candidate (D = count / target, rounded up), the
// last candidate always ending the list. With no more candidates than the
// target all are kept. A target below 1 counts as 1.
QList<int> ThinTrackCandidates(int count, int target);
