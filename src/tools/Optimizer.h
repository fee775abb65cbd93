#pragma once
// The waypoint-order optimiser's computing core: the document's point lines
// become locations, local heuristics order them on great-circle distances in
// whole metres (a nearest-neighbour route, or the shorter of two round-trip
// constructions), isolated points move next to their nearest neighbours,
// sliding windows of seven are tuned by trying every order, an optional road
// tuning may reorder the whole, and the result comes back as point lines.
//
// Modes: 1 a route from the start (the end is free), 2 a round trip from the
// start to a different end, 3 a round trip back to the start (the result
// holds the start again as its last point).
//
// Deterministic: ties go to the lowest index and only strict improvements
// replace a choice. The builders loop, bounded by the number of points.

#include "Distances.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The choice of the Optimise dialog, shared with the entry and the optimiser.
struct TOptimizeSettings
{
    int OptimizeMode = 0;   // 0 cancelled, 1 route, 2 round trip to another end, 3 back to the start
    int OptimizeStart = -1; // row of the start
    int OptimizeEnd = -1;   // row of the end; -1 for a route
    int FastOptimize = 0;   // 1: the local path only
    QString OptimizeStartS, OptimizeEndS;
    QString LastLocation; // the end point's name without its numbering prefix
};

// A point line as the optimiser reads it: the coordinates in decimal degrees
// (shift moves both by that many 1/100000 degree), name and kind as they
// stand. Does not check the coordinates.
TLocation LocationOfRow(const QString &row, int shift = 0);
// True when both coordinates of the point line are numbers.
bool PointLineReadable(const QString &row);
// The point line of a location with the given kind: "lng|lat|name|kind|",
// the coordinates in whole 1/100000 degree.
QString LocationLine(const TLocation &location, const QString &kind);

// The order with the i-th entry moved to positions[i]; nothing unless the
// positions are a permutation of 0..size-1.
std::optional<QList<int>> MoveToPositions(const QList<int> &order, const QList<int> &positions);

class TOptimizer
{
public:
    // Read by DoOptimize: the end is tracked by its row (OptimizeEnd); the name
    // (LastLocation) is the fallback when the row is unknown.
    int OptimizeStart = -1;
    int OptimizeEnd = -1;
    QString LastLocation;

    // The road tuning, given the current order: the answer's new position of
    // every location (a permutation of 0..m-1), or nothing when it has none.
    std::function<std::optional<QList<int>>(const TLocationsArray &)> RoadTuning;
    // Keeps the event loop running during long searches; called at most every
    // PumpIntervalMs of wall time.
    std::function<void()> Pump;
    int PumpIntervalMs = 50;
    // The nearest-point searches measure only the points of a latitude band
    // that can still win; off, they measure every point. Both give the same
    // tours (the test compares them).
    bool LatitudeBands = true;

    // With NewMode only oldLocations is built (myLocations is the same array;
    // in mode 3 with the start shifted by 1e-5 degree as the last location)
    // and nothing is returned. Otherwise the result lines, "lng|lat|name|kind|"
    // with kind "2" for the last and "0" for the others. Throws
    // std::invalid_argument for coordinates that are no numbers.
    QStringList DoOptimize(int BeginMet, const QStringList &rows, int Modus, bool NewMode);

    // Reads the rows as DoOptimize does (locations, distances, empty state),
    // so that the steps below can run on their own.
    void PrepareLocations(int BeginMet, const QStringList &rows, int Modus);

    // The steps, on the state DoOptimize builds (indexes of oldLocations).
    void OptimizeRoute(int VanHier, int skipLast);
    void OptimizeRoundTrip(int VanHier, int NaarHier);
    void OptimizeRoundTripOld(int VanHier, int NaarHier);
    void UseNearWaypoints(int VanHier, int Modus);
    void TuneOptimize();
    // The best order of the window of up to 7 positions of order from StartHere.
    QList<int> ChangeArrayFromHere(int StartHere, const QList<int> &order);

    TLocationsArray oldLocations;
    TLocationsArray myLocations; // the result order, filled by DoOptimize
    // The current order as indexes of oldLocations; -1 for a slot not filled.
    QList<int> myOrder;
    // The orders the two round-trip constructions gave (after the neighbour
    // relocation) and how many window orders the last window search measured.
    QList<int> FirstTrip, SecondTrip;
    int WindowOrdersMeasured = 0;

    // Whole-metre distance of two locations of oldLocations.
    qint32 Distance(int a, int b) const { return GetDistanceBetween(readings_[a], readings_[b]); }
    // CountDistances of an order, summed without overflow.
    qint64 OrderLength(const QList<int> &order) const;

private:
    void BuildLocations(int BeginMet, const QStringList &rows, int Modus);
    void StartRoundTrip(int start, int end);
    void MaybePump();
    // The unplaced index nearest to (farthest from, with farthest) `from`,
    // among the input rows but `not1` and `not2`; -1 when none.
    int Nearest(int from, int not1, int not2, bool farthest = false) const;
    void Place(int index);
    void ClearPlaced();
    void SwapEndToLast();
    QStringList ResultLines();
    // The order of all locations by latitude (ties by index) and each one's
    // place in it, for searches that measure only the candidates a latitude
    // band leaves; off when a latitude lies beyond the poles.
    void SortByLatitude();
    // The nearest and second nearest position of every position of myOrder
    // (ties to the lowest position), as UseNearWaypoints needs them.
    void NearestPositions(std::vector<int> &nearest, std::vector<int> &second);

    // The permutation search of one window (slots of the window), as rotations.
    void rotrec(int depth, int length, std::vector<int> &window, int first);
    static void rotate(std::vector<int> &window, int depth);
    bool CompareLocations(const std::vector<int> &window, int first) const;

    int n_ = 0; // input rows
    int m_ = 0; // locations (n, or n + 1 in mode 3)
    int mode_ = 1;
    std::vector<TLocationReading> readings_;
    std::vector<int> byLatitude_;  // location indexes by latitude
    std::vector<int> latitudeRank_; // place of each location in byLatitude_
    bool latitudeBands_ = false;
    std::vector<int> textClass_; // equal texts (lat, lng, name, kind) share a class
    std::vector<char> placed_;   // oudeorde: true once placed
    std::vector<int> unplaced_;  // the unplaced input rows, ascending
    QList<int> nieuweorde_;
    std::vector<int> triporde_;
    // The window under search.
    std::vector<int> windowItems_;
    qint32 windowDistance_[7][7] = {};
    qint64 MinDeelAfstand_ = -1;
    std::vector<int> RememArray_;
    QElapsedTimer sincePump_;
};
