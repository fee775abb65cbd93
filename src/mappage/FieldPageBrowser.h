#pragma once
// Field pages (src/seams/FieldPage.h) in browsers of their own, for the
// windows of the subsystems above the map pages.

#include "FieldPage.h"

struct FormVexaState;

// The factory that CreateFieldPage uses in the program: each page gets its
// own browser; a requested template is shown from a fresh local copy.
FieldPageFactory BrowserFieldPageFactory(const FormVexaState &FormVexa);
