#pragma once
// The chosen POI sets: "DLPOIs.vxa" in the data folder, an INI file in the
// ANSI code page read and written through the private-profile service. It
// begins with the section "Main" holding "DLPois=true"; every set the user
// selected in the set chooser has a section named after its set address
// (the address it is downloaded from):
//     Download     "1" ticked (to be installed), "0" not
//     Site         the catalogue's site address as the list files hold it
//                  (the key of the site's login)
//     Image        the icon address, or empty
//     Query        the address fetched before the download, or empty
//     FileName     the description percent-encoded + ".ov2"
//     DisplayName  the description + ".ov2" (the installed file's name)
//     Location     the folder on the navigator (written by the installer)
// Sections are never removed one by one. A file without "[Main]" among its
// first ten characters has the earlier layout (plain file stems in the
// section names and values, no DisplayName) and is rewritten once.

#include <QList>
#include <QString>
#include <QStringList>

// PadDocCaption + "DLPOIs.vxa".
QString ChosenSetsFile();

// The text of a new chosen-sets file: "[Main]" CR LF "DLPois=true" CR LF.
QString ChosenSetsBaseText();

// Creates the file when it is missing, or rewrites a file of the earlier
// layout (ConvertEarlierChosenSets); true when it wrote the file.
bool MaakBasisBestandDLPois();

// The text of a chosen-sets file of the earlier layout in the present one:
// the base text, then the lines, each converted:
// - a key line holding ".ov2" (any case): its escapes "%" + two upper-case
//   hexadecimal digits decoded (ANSI), the value's stem percent-encoded; a
//   FileName line is followed by a DisplayName line with the decoded value;
// - a key line holding ".bmp": escapes decoded, the stem of the value's file
//   name percent-encoded (the folder part kept);
// - a section line holding ".ov2": the stem of its file name
//   percent-encoded;
// every line closed by CR LF.
QString ConvertEarlierChosenSets(const QStringList &lines);

// What the chooser records of a set.
struct ChosenSet
{
    bool download = false;
    QString site;
    QString image;
    QString query;
    QString fileName;
    QString displayName;
};

// Writes the set's section (every key, empty values as empty entries). A
// missing file is first created with the base text, so "[Main]" always
// comes first. False when the file could not be written.
bool WriteChosenSet(const QString &setAddress, const ChosenSet &set);

// Sets the Download key of a set; false when it could not be written.
bool SetChosenSetDownload(const QString &setAddress, bool download);

// True when the set's Download reads as the number 1 (a missing key, a
// missing file or any other value: false).
bool ChosenSetTicked(const QString &setAddress);

// A row of the complete selection: the text shown (the DisplayName, else the
// FileName, then " (", the Site and ")") and the section it stands for.
struct CompleteSelectionRow
{
    QString text;
    QString section;
    bool operator==(const CompleteSelectionRow &) const = default;
};

// Every ticked set of the file, sorted as a sorted list shows its rows (by
// text, then by section). Empty for a missing file.
QList<CompleteSelectionRow> CompleteSelection();

// Forgets every choice: the file gets the base text back (it is not
// deleted, so the next section written still follows "[Main]"). False when
// it could not be written.
bool ClearChosenSets();
