#pragma once
// The marks of a route's points on the way: waypoint or destination still to
// visit, and visited. They work on the current document and the selection of
// the main window's point list, whose rows stand for the document's rows.
//
// A point's type is 1000 × avoid toll roads + 100 × avoid highways + base,
// the base its kind 0 to 4 plus 5 while its leg is skipped (PointLine.h).
// Visited bases are 1, 3, 6 and 8; bases still to visit 0, 2, 5 and 7. A
// point's icon is its base, less 5 when skipped; it is kept alike in the
// visible list and the document's lines and names.
//
// MarkW1's Tag hands a decision from a Shift-press on a mark button to the
// click that follows: 1 the click only shows the pressed kind on the mark
// buttons and items, 2 or more it releases them.

class QObject;
struct FormVexaState;
class Services;

// The selected points become waypoints (kind 0) or destinations (kind 2) to
// visit, each keeping its skip mark and avoid flags; every visited point from
// the first selected one to the end becomes one to visit again. One undo
// snapshot; the document is marked modified. One selected point tells the
// page "switch_<row>_<type>"; several repaint it once. A point already of the
// kind (icon) is not rewritten. Nothing without a document or selection.
void WaypointOrDestinationToVisit(FormVexaState &FormVexa, Services &services, int kind);

// A Shift-press on a mark button (MarkW1 or MarkB1 by its object name): the
// one selected point becomes the pressed kind first when it is the other
// kind to visit (as WaypointOrDestinationToVisit, with its own snapshot and
// page command), then it and every point before it are marked visited (a
// second snapshot; the page is not told). Points of kind 4 and visited ones
// stay as they are. With several selected points nothing changes and the
// click that follows releases both buttons.
void WaypointOrDestinationVisited(FormVexaState &FormVexa, Services &services, const QObject *pressedButton);
