#pragma once
// Touristic round trips without a window: the desired length and its two
// search passes, the proposals of the routes page, their conversion and
// length, the filter around the desired length and the accepted track.

#include <QList>
#include <QString>
#include <QStringList>

// The length entry: 10 at least, at most 300 (miles) or 500 (km).
int TouristicMinimum();
int TouristicMaximum(bool miles);

// What the OK of the length entry does with the typed text.
struct TLengthCheck
{
    enum Outcome { Empty, Clamped, Search } outcome = Empty; // Empty and Clamped beep
    int value = 0;                                           // Clamped: the nearest limit; Search: the length
};
TLengthCheck CheckTouristicLength(const QString &text, bool miles);

// The desired length in km (D): the entered value, times 1.609344 in miles.
double DesiredKilometres(int entered, bool miles);
// The target of a pass in whole km: d - d div 10 (pass 0) or d + d div 10
// (pass 1), d being D rounded (halves to even).
int PassTarget(double desiredKm, int pass);

// The proposals of a "frmResults" text: every text before a "*****"; what
// follows the last one is ignored.
QStringList SplitProposals(const QString &results);

// One proposal as the window keeps it: its points "lat,lng" with five
// decimals joined by "|" (empty with fewer than two points or a point that
// is no pair of numbers) and its length in metres along the great circles.
struct TProposal
{
    QString points;
    qint64 metres = 0;
};
TProposal ConvertRoute(const QString &track);

// Drops, keeping the order of the rest, the empty proposals and those longer
// than round(1.5 D) km or shorter than round(0.66 D) km (a length on a bound
// stays).
QList<TProposal> FilterProposals(const QList<TProposal> &proposals, double desiredKm);

// The shown length: metres in miles or km, rounded (halves to even).
int ShownLength(qint64 metres, bool miles);

// The accepted proposal as the track text the main window lays points on:
// every point in parentheses, joined by ",", closed by "_".
QString SelectedRouteText(const QString &points);
