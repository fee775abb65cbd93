#pragma once
// Translation of a whole window into the current language, by the names of
// its components: every widget and action that a language file can name
// carries that name as its objectName, the window its own component name
// ("FormVexa", "FormOptions", "FormMaps_3" ...).

class QWidget;

// Translates the captions and hints of the window's components, looked up in
// the window's section of the language file (key = component name, hints
// under component name + ".Hint"), and the window's caption (section
// "Forms"). A text without a key keeps its current value. The main window
// ("FormVexa", section "Form1") and the Preferences dialog ("FormOptions")
// get their further texts; with lookForGarmin the main window also picks
// its device wording anew.
void FormInTaal(QWidget *window, bool lookForGarmin);
