#pragma once
// The navigator menu's route-track commands: the current route's road track
// put on the attached TomTom as a trail of points of interest, and the
// choice of the trail's colour (Options/TrackTTColor).

#include <QString>

class QObject;
struct FormVexaState;
class Services;

class PoiTrailCommand
{
public:
    PoiTrailCommand(FormVexaState &state, Services &services);

    // Thins and fills the document's track (or its straight legs when it
    // is off road), writes the five trail files, their icons and the
    // start-and-end file into the data folder's "TomTom/" and copies them
    // to the map folder of a drive or handheld or into the POI store of a
    // network navigator. A cloud account, the phone app and the motorcycle
    // navigator are handed over to the route copy with the same sender.
    // Every way out removes the staging files, closes the busy window and
    // takes back a name it gave the document.
    void M_TomTom_Tracks_CopyClick(QObject *sender) { CopyTrail(sender, QString()); }
    // The same onto the navigator of a token already found (the route copy
    // hands a network navigator's route over with it); an empty token
    // searches the navigator first.
    void CopyTrail(QObject *sender, const QString &foundToken);

    // Lets the user choose the trail colour and paints the menu's picture.
    void M_TomTom_Tracks_ColorClick(QObject *sender);

private:
    FormVexaState &state_;
    Services &services_;
};
