#pragma once
// "Add from picture location...": the GPS position of a photo the user picks
// goes to the map page, which places the point there ("addFromPic_"); the
// edit comes back through the page event pump. Dialog/AddLocFromPic keeps the
// folder of the last photo that had a position.

struct FormVexaState;
class Services;

// False when nothing was sent to the page (no document, Cancel, a file that
// is no picture or a photo without a position, the last two with M22).
bool AddPointFromPhoto(FormVexaState &FormVexa, Services &services);
