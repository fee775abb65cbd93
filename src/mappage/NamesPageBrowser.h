#pragma once
// The names page in a browser of its own: the local copy of "Vexa_names" in
// a browser that lies outside its host's visible area but is shown, so that
// the engine treats the page as visible and does not slow its timers down.

#include "NamesPage.h"

struct FormVexaState;

// The factory that CreateNamesPage uses in the program: each names page gets
// its own browser, loaded from a fresh local copy of the template.
NamesPageFactory BrowserNamesPageFactory(const FormVexaState &FormVexa);
