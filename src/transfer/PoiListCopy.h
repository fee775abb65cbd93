#pragma once
// The branches of the copy command that do not take its route path: a POI
// list goes to a TomTom or a Garmin as a POI file, any document to a
// motorcycle navigator as a tour, a route to an intercom's navigator as a KML
// file; and the route mailed to the Garmin phone app. No branch creates a
// folder on the device or changes the document's modified state.

struct CopyRun;

class PoiListCopy
{
public:
    explicit PoiListCopy(CopyRun &run) : run_(run) {}

    void BmwTour();
    void IntercomRoute();
    void PoiList();
    // The staging file mailed to the address the Garmin app reads.
    void MailToGarminApp();

private:
    bool refusePoiList();
    CopyRun &run_;
};
