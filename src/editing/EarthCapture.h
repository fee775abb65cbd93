#pragma once
// The Google Earth capture's switch and the thinning of a captured track.
// The capture watches the clipboard for placemarks copied in Google Earth;
// "Retrieving data" > Activate and Hold switch it on and off
// (Main/DataFromGE, shown in lblGetDataFromEarth's caption).

#include <QList>
#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;

// What the capture sees of the desktop. Tests install their own.
class EarthCaptureEnvironment
{
public:
    virtual ~EarthCaptureEnvironment() = default;
    // Google Earth runs: a process of this user whose executable name begins
    // with "googleearth" or "google-earth" (other programs' windows cannot be
    // listed on every desktop).
    virtual bool GoogleEarthRunning();
    virtual QString clipboardText();
    virtual void clearClipboard();
    virtual bool mainWindowMinimized();
};
// Installs the environment (nullptr: the desktop's own); the caller keeps it.
void SetEarthCaptureEnvironment(EarthCaptureEnvironment *environment);

// The process search of GoogleEarthRunning over a /proc-like folder: a
// numbered folder owned by userId whose "comm" (or "exe" link) names such a
// program.
bool GoogleEarthRunningIn(const QString &procRoot, uint userId);

// Activate (on) or Hold: the check marks of the two items, Main/DataFromGE
// and lblGetDataFromEarth's caption; the last clipboard text seen (Memo2) is
// forgotten.
void SetEarthCapture(FormVexaState &FormVexa, Services &services, bool on);

// The candidates (indexes 0 … count−1) that a track keeps for a target of
// `target` points: every D-th candidate (D = count / target, rounded up), the
// last candidate always ending the list. With no more candidates than the
// target all are kept. A target below 1 counts as 1.
QList<int> ThinTrackCandidates(int count, int target);

// The point line ("lon|lat|name|0|") of one copied placemark (the text
// inside its tag): name, then <coordinates> "lon,lat[,alt]" or <longitude>
// and <latitude>. The name is decoded, "|" becomes "_", an empty name
// Strings/S32. False when the position is no pair of decimal numbers.
bool CapturedPlacemarkLine(const QString &placemark, QString *line);

// The point lines of every point placemark of a KML text, in order; the
// reading stops at a placemark whose coordinates hold no comma, and a
// placemark whose coordinates are not numbers is left out.
QStringList CapturedPlacemarkLines(const QString &kml);

// The candidate point lines of the track text's points ("WayPoint" names,
// type 0), thinned to one a whole kilometre of the track (at most 1000),
// the last point always kept. Points that are no coordinates are left out.
QStringList CapturedTrackLines(const QString &trackText);

// Adds every placemark of the KML text in FormVexa.Memo2, or the thinned
// points of its track, as the list question or the settings place them (in
// order or reversed). False when nothing was done (the question cancelled).
bool LeesAllesIn(FormVexaState &FormVexa, Services &services, bool useTracks);

// One step of the capture from the housekeeping tick: new KML text on the
// clipboard while Google Earth runs becomes points of the current document.
void LeesDezeIn(FormVexaState &FormVexa, Services &services);
