#pragma once
// Translating the open windows again: the main window, the map search window
// and every document window, into the active language. The Preferences ask
// for it when they close, since they may have shown the windows in another
// language for a moment, or made a new one active. The main window registers
// the translator; without one nothing happens.

#include <functional>

// An empty translator unregisters.
void RegisterWindowTranslator(std::function<void()> translator);
void TranslateOpenWindows();
