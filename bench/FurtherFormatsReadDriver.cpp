// Reads one file of a further format headless into a document, as opening it
// in a tab would, without a window: an OziExplorer route (".rte", or else a
// Navigon route text), handheld route (".rt2"), track (".plt"), a PCX5 or
// OziExplorer waypoint file (".wpt", ".trk"), a Navigon freshroute, a Marco
// Polo route (".bcr"), a Medion tour (".xml"), a CoPilot trip (".trp"), a
// Garmin CSV POI file (".csv"), a planner database (".gdb", ".mps": its
// tracks when it has any, else its routes, else its waypoints; the first name
// the list window offers), a KML file (".kml": its track points when it has
// a track, else its placemarks; ".kmz" the KML file it holds) or a Garmin POI
// file (".gpi").
//
//   vexa_bench_more_read FILE [--lines|--all]
//
// Prints the number of points read and the milliseconds the reading took,
// with --lines every point line and name after it (to check that a faster
// reader reads the same points). A KML track is thinned to a limit as it is
// read; --all keeps every point, as the reading for an overlay route does,
// so that the benchmarks can check the number read against GPSBabel's. Used
// by bench/formats_read.sh, bench/formats_peer.sh and bench/growth.sh.
//
// The readers are called straight, not through the formats' service, so the
// driver links (and loads at start) only the code that reading needs. The
// lean driver leaves KMZ archives to a driver of its own built from this
// file, vexa_bench_kmz_read: the archive library (and the cryptography
// library it loads, some 1.8 MiB resident at the start) is then loaded only
// by the read that needs it.
#include "FormatFrame.h"
#include "GarminCsv.h"
#include "GarminDatabase.h"
#include "GpiReader.h"
#include "KmlReader.h"
#include "NavigonFiles.h"
#include "OziExplorerFiles.h"
#include "PcxFiles.h"
#include "ProgramRouteFiles.h"

#include "FormVexaState.h"
#include "Services.h"
#include "ServicesRouteFiles.h"

#include "DriverStart.h"
#include "AppGlobals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

// The import windows as a user answers them: tracks, else routes, else
// waypoints; the first name offered.
class FirstChoice final : public ServicesRouteFiles
{
public:
    explicit FirstChoice(FormVexaState &state) : state_(state) {}
    void ShowFormImportGPX(const TImportChoice &choice) override
    {
        state_.ImportTrackPoints = choice.trackPoints;
        state_.ImportRoutePoints = !choice.trackPoints && choice.routePoints;
        state_.ImportFavorites = !choice.trackPoints && !choice.routePoints;
    }
    void ShowFormImportTracksGDB(const QString &, const QStringList &names, bool) override
    {
        if (!names.isEmpty())
            state_.GeselecteerdeTracks = state_.GeselecteerdeRoute = names.first();
    }

private:
    FormVexaState &state_;
};

} // namespace

int main(int argc, char **argv)
{
    DriverStart<QCoreApplication> start(argc, argv);
    const bool lines = argc == 3 && QByteArrayView(argv[2]) == "--lines";
    const bool all = argc == 3 && QByteArrayView(argv[2]) == "--all";
    if (argc != 2 && !lines && !all) {
        std::fprintf(stderr, "usage: %s FILE [--lines|--all]\n", argv[0]);
        return 2;
    }
    FormVexaState state;
    state.CreatingFixedRoutes = all ? 1 : 0;
    Services services;
    services.RouteFiles.replace(std::make_unique<FirstChoice>(state));
    FormatFrame frame{state, services, {}};
    TFormMaps doc(1);
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // A KMZ archive is unpacked beside the data folder's files, here beside the file.
    PadDocCaption = QFileInfo(file).absolutePath() + u'/';
    const QString ending = file.right(4).toLower();
    TListView &L1 = doc.ListView1, &L2 = doc.ListView2;
    bool read = false;
    QElapsedTimer clock;
    clock.start();
    if (ending == u".rte")
        read = ImportOZI(frame, file, L1, L2, &doc) || ImportNavigonRTE(frame, file, L1, L2, &doc);
    else if (ending == u".rt2")
        read = ImportOZI_CE(frame, file, L1, L2, &doc);
    else if (ending == u".plt")
        read = ImportOZI_PLT(frame, file, L1, L2, &doc);
    else if (file.endsWith(QLatin1String(".freshroute"), Qt::CaseInsensitive))
        read = ImportNavigonFreshroute(frame, file, L1, L2, &doc);
    else if (ending == u".bcr")
        read = ImportBCR(frame, file, L1, L2, &doc);
    else if (ending == u".xml")
        read = ImportXML(frame, file, L1, L2, &doc);
    else if (ending == u".trp")
        read = ImportTRP(frame, file, L1, L2, &doc);
    else if (ending == u".csv")
        read = ImportCSV(frame, file, L1, L2, &doc);
    else if (ending == u".kml")
        read = ImportKML(frame, file, L1, L2, &doc) == 1;
#ifdef VEXA_BENCH_WITHOUT_KMZ
    else if (ending == u".kmz") {
        std::fprintf(stderr, "a KMZ archive is read by vexa_bench_kmz_read\n");
        return 2;
    }
#else
    else if (ending == u".kmz")
        read = ImportKMZ(frame, file, L1, L2, &doc) == 1;
#endif
    else if (ending == u".gpi")
        read = ImportGPI(frame, file, L1, L2, &doc);
    else if (ending == u".gdb" || ending == u".mps")
        read = ImportGarmin(frame, file, false, QString(), QString(), L1, L2, &doc);
    else
        read = ImportPCX(frame, file, L1, L2, &doc);
    std::printf("%d points in %lld ms\n", doc.ListView1.Count(), clock.elapsed());
    for (int i = 0; lines && i < doc.ListView1.Count(); ++i)
        std::printf("%s\t%s\t%d\n", qUtf8Printable(doc.ListView1.Items(i).Caption),
                    qUtf8Printable(doc.ListView2.Items(i).Caption), doc.ListView1.Items(i).ImageIndex);
    return read ? 0 : 1;
}
