#pragma once
// Translation of a whole window into the current language, by the names of
// its components: every widget and action that a language file can name
// carries that name as its objectName, the window its own component name
// ("FormVexa", "FormOptions", "FormMaps_3" ...).

#include <QList>
#include <QSet>
#include <QString>

class QWidget;

// The property under which a menu of the menu bar keeps its text with its
// access key while it is hidden (its shown text has none, so that the key
// reaches only the menus the user sees); the texts a language file names are
// taken from it.
inline constexpr char kKeyedTextProperty[] = "vexaKeyedText";

// Translates the captions and hints of the window's components, looked up in
// the window's section of the language file (key = component name, hints
// under component name + ".Hint"), and the window's caption (section
// "Forms"). A text without a key keeps its current value. The main window
// ("FormVexa", section "Form1") and the Preferences dialog ("FormOptions")
// get their further texts; with lookForGarmin the main window also picks
// its device wording anew.
//
// What the main window's texts take from its documents: the ending of the
// active document (a list of points of interest words its menus for POIs)
// and the tab numbers whose document has a name (a tab of an unnamed one
// reads "New File" unless it is being converted).
struct MainWindowDocuments
{
    QString activeEnding;
    QSet<int> namedTabs;
};
void FormInTaal(QWidget *window, bool lookForGarmin, const MainWindowDocuments &documents = {});

// One text of a window that a language file can name: its section, its key
// and the English text the window was made with.
struct NameableText
{
    QString section;
    QString key;
    QString text;
    bool operator==(const NameableText &) const = default;
};

// Every text FormInTaal looks up for the window (its caption in "Forms" when
// it is a window of its own, the captions and hints of its components), each
// with the text it had at the window's first translation (the English text
// it was made with; the text it has now when it was never translated); blank
// texts are left out. The window is not changed.
QList<NameableText> NameableTexts(QWidget *window);
