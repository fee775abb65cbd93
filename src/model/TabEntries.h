#pragma once
// What the main window keeps per document tab beside the document itself: one
// record a tab number (entry 0 is never a tab's), grown when a tab is added
// and never shrunk, so a number always finds its entries. The members keep the
// names of the per-tab values they stand for. The document's name and ending
// are the document's own (TFormMaps::Identity).

#include "UndoActions.h"

#include <QString>

struct TTabEntries
{
    quint8 myDataGewijzigd = 0; // modified
    QString myGPXTracks;        // track text
    QString myElevationTracks;  // elevation data of the tracks
    QString myElevationWaypoints;
    TUndoActions myUndoActions; // emptied by the document window's close
    QString myGPIdataSND;       // sound data of a Garmin POI document
    QString myGPIdataSND_File;  // the file that sound came from
    int myGPIdataSND_Dist = 0;  // its alert distance
    QString myBMWPlaatje;       // picture of a motorcycle tour document

    // A map view to restore (centre and zoom as the page gave them); empty
    // when none is given. Consumed by the next repaint or options build.
    QString myLats, myLons, myZooms;
    // The view above is shown as it is by the next options build (a page
    // rebuilt after it was let go), not only after new options.
    bool myViewGiven = false;
    // The rebuild of the tab's page handed it the other tabs' routes with
    // its document: the page's first report of being drawn need not send
    // them again.
    bool myOtherRoutesHandedOver = false;
    QString NewFileContent; // the page data of the document (form "frmContent_1")
    QString theseTracks;    // the last "separatedtracks" text the page reported
};
