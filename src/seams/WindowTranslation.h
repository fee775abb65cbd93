#pragma once
// Translating the open windows again: the main window, every document window
// and the other windows that stay open beside them (the map search window),
// into the active language. The Preferences ask for it when they close, since
// they may have shown the windows in another language for a moment, or made
// a new one active. The main window registers the main translator, the
// subsystems one for each of their lasting windows; without any nothing
// happens.

#include <QString>

#include <functional>

// An empty translator unregisters.
void RegisterWindowTranslator(std::function<void()> translator);
// A further translator under a key of its own (the window's name); an empty
// one unregisters that key.
void RegisterWindowTranslator(const QString &key, std::function<void()> translator);
// The main translator first, then the others in the order of their keys.
void TranslateOpenWindows();
