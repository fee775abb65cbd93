#pragma once
// Changed preferences reach the open map pages: every document is marked as
// needing new options (its lblNewOptions Tag 1) and the current one applies
// them at once; the others apply them when their tab is shown.

struct FormVexaState;
class Services;
class TFormMaps;

// Brings the current document and its page up to date with the settings:
// default point names in the current language, avoid flags dropped from
// documents that cannot store them, other tabs' routes shown or hidden, the
// page redrawn (keeping its view with the document's own options, else with
// the new options and the travel-mode image), the map size, the OpenStreetMap
// mark and the elevation panel. A document whose map could not be loaded is
// left as it is; a page that gives no view is not redrawn.
void ApplyNewOptionsNow(FormVexaState &FormVexa, Services &services);

// A page rebuilt from its document gets the options in force with its
// hand-over: a document due new options (lblNewOptions Tag 1, its map
// loaded) takes the rest of them around that hand-over instead, its page
// drawn once. Before: what changes its data and its travel-mode image;
// after (the document current): the other routes, the map size, the
// OpenStreetMap mark, the elevation panel.
bool NewOptionsDue(const TFormMaps &form);
void TakeNewOptionsBeforeHandOver(FormVexaState &FormVexa, TFormMaps &form);
void TakeNewOptionsAfterHandOver(FormVexaState &FormVexa, Services &services, TFormMaps &form);
