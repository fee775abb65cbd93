#pragma once
// Reading the places of a web-map link that a KML file holds instead of
// placemarks (ImportKML answered 2 and left the file's text in
// OnthoudInhoud) into the document that is being opened.
//
// The link (between "<href>" and "</href>") is downloaded, http and https
// only, at most 20 MB, into "myPois.html" in the data folder, which is read
// and deleted at once; the page is only searched as text (WebMapPage.h),
// never shown or run. Encoded route lines are decoded by the names page
// (fields "routeline", "routeresult", "thisaction3"); each wait for it ends
// after Options/RouteLineWait milliseconds (default 30000) like an empty
// decoding. Route-line points are thinned by the reduce command and named by
// the point word (Strings/S69 "Point Of Interest" with Options/StartWithPOI
// 1, else Strings/S32 "WayPoint") and their number.
//
// An empty link and a page with nothing to read (and no direction link) give
// M22; a download that fails is told with the link and why, and leaves the
// lists empty. Once a route line is not decoded in time, the further lines
// of the page are not waited for. Lists left empty make the opening fail.

class TFormMaps;
class TListView;
struct FormatFrame;

// L1 and L2 are the lists of CurrentFormMaps (the document being opened).
void GetWayPointsFromLink(FormatFrame &frame, TListView &L1, TListView &L2, TFormMaps *FormIndex);
