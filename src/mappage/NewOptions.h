#pragma once
// Changed preferences reach the open map pages: every document is marked as
// needing new options (its lblNewOptions Tag 1) and the current one applies
// them at once; the others apply them when their tab is shown.

struct FormVexaState;
class Services;

// Brings the current document and its page up to date with the settings:
// default point names in the current language, avoid flags dropped from
// documents that cannot store them, other tabs' routes shown or hidden, the
// page redrawn (keeping its view with the document's own options, else with
// the new options and the travel-mode image), the map size, the OpenStreetMap
// mark and the elevation panel. A document whose map could not be loaded is
// left as it is; a page that gives no view is not redrawn.
void ApplyNewOptionsNow(FormVexaState &FormVexa, Services &services);
