#pragma once
// The language layer: texts the user sees, looked up by section and key in
// the current language file, with the English default built into the program.
//
// A language file is "<data folder><TaalBestand>.kxl", UTF-8 or Windows-1252,
// made of "[Section]" lines and "Key=value" lines (the key at the very start
// of its line, "=" right after it; section and key names compare without
// regard to the case of A-Z). In values and defaults "__" stands for a line
// break and "_" for a blank. The state lives in AppGlobals.h (Taal,
// TaalBestand, myLanguageContent, TTOnly, WebShopLink).

#include <QList>
#include <QString>
#include <QStringList>

// Loads "<data folder><fileName>.kxl" into myLanguageContent (line breaks CR
// LF; empty when the file is taken as UTF-8 but is not) and chooses
// WebShopLink for Taal. Nothing changes when the file does not exist.
void ActivateLanguage(const QString &fileName);

// The text of key in section of the current language, or the default when
// the language file of TaalBestand does not exist or lacks the section or
// key; then "__" becomes CR LF and "_" a blank. With deviceWording set, in
// TomTom-only mode, the first "Garmin" becomes the device word Strings/S103
// ("Device") and the hot key moves to it.
QString GetText(const QString &section, const QString &key, const QString &englishDefault,
                bool deviceWording = true);

// The same for a section, key and English default written as literals in the
// program's sources. The sources are UTF-8, and so is the English language
// file made from them, so the default is read as UTF-8: a default such as
// "20 °C" reads the same whether the language file has it or not.
QString GetText(const char *section, const char *key, const char *englishDefault, bool deviceWording = true);

// The language files of the data folder ("*.kxl", file names with their
// ending), in name order.
QStringList LanguageFiles();

// A language the user can choose: the base name of its file and the name
// shown for it.
struct LanguageChoice
{
    QString fileName;
    QString displayName;
    bool operator==(const LanguageChoice &) const = default;
};

// "English" first (it needs no file), then every language file of the data
// folder other than "english.kxl", shown by its entry in [Language] of
// "Languages.vxa" or, without one, by its file name.
QList<LanguageChoice> AvailableLanguages();

// The base name of the language file of a shown language name: the entry of
// AvailableLanguages shown by that name (case ignored); else the name without
// accents, spelt as the language file of the data folder that matches it
// without regard to case.
QString LanguageFileOf(const QString &shownName);

// Adds the line fileName=displayName to [Language] of "Languages.vxa".
bool AddToLanguageList(const QString &fileName, const QString &displayName);

// A dialog opened while the Preferences dialog is open speaks the language
// chosen there; the language that was active comes back at End (or when the
// preview is destroyed).
class LanguagePreview
{
public:
    LanguagePreview() = default;
    ~LanguagePreview() { End(); }
    LanguagePreview(const LanguagePreview &) = delete;
    LanguagePreview &operator=(const LanguagePreview &) = delete;

    // chosen: the language picked in the Preferences (its shown name); nothing
    // happens without the Preferences open or without a choice.
    void Begin(bool preferencesOpen, const QString &chosen);
    void End();
    bool active() const { return active_; }

private:
    bool active_ = false;
    QString taal_, taalBestand_;
};
