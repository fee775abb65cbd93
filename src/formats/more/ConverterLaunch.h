#pragma once
// Reduces the active document with the converter program "trailpress": the
// document goes out as GPX 1.0 ("trailpress_tmp.gpx" in the data folder),
// the converter thins it to the count and writes "trailpress_tmp.itn" beside
// it, and that itinerary comes back as the document. The surviving points
// take their old names again (the first old point, searching forward, within
// 1000 in both point-line coordinates, that is 0.01 degree) and their notes
// (a note whose point had the same display name and lies less than 1000 m
// away; each note goes to one point only). Every type becomes a waypoint,
// the last point the destination.
//
// The converter is the installed one: "trailpress" beside the program, or in
// the build tree's converter folder; never a program of the data folder,
// which downloads fill. It starts with the argument list [input, count], no
// shell. The wait ends when it exits, at the latest after Options/
// ConverterWait seconds (default 120), when it is killed. Without output the
// launch fails and the document is as it was. Both temporary files are
// removed on every way out, and an old output is removed before the start,
// so a stale file is never read.

#include <QString>

struct FormVexaState;
class Services;

class ConverterLaunch
{
public:
    ConverterLaunch(FormVexaState &state, Services &services);

    // Aantal: the most points the document keeps. Expanding leaves the
    // names and the refresh to a caller that renumbers and redraws itself.
    // FromWeb (a track text of a web page as input) is not built: no part
    // of the program passes it, and it answers false. True when the
    // converter ran and its output became the document.
    bool TRAILPRESS(int Aantal, bool FromWeb, bool Expanding);

    // The converter to start; empty: the installed one. Tests set it.
    QString program;

private:
    FormVexaState &state_;
    Services &services_;
};

// The installed converter for the program at exePath; empty when none.
QString InstalledConverter(const QString &exePath);
