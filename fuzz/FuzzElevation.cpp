// The elevation profile: the texts a map page reports (elevations, its
// separated track, its leg distances) and the document's point lines, drawn
// into the three pictures. Input lines: elevations, "separatedtracks" (track
// mode when not empty), "distances_elevation", then one point line a line.
#include "FuzzSupport.h"

#include "ElevationProfile.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    FuzzFolder();
    // The labels need the font database of a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_elevation";
    static char *argv[] = {name, nullptr};
    // Kept to the end of the process: destroying it among the other statics
    // at exit would outlive the font database it owns.
    static QGuiApplication *application = new QGuiApplication(argc, argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n');
    ElevationProfileInput input;
    input.elevations = lines.value(0);
    input.separatedTracks = lines.value(1);
    input.trackMode = !input.separatedTracks.isEmpty();
    input.distancesElevation = lines.value(2);
    input.pointLines = lines.mid(3);
    input.miles = size % 2 == 1;
    input.brightness = int(size % 13) - 1;
    DrawElevationProfile(input);
    return 0;
}
