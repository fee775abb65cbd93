#pragma once
// The per-point columns of a document that its sound and note dialogs edit.
//
// Sound column entry: empty (no sound), or a sound followed by "*" and the
// warning distance in metres: "default" (the sound shipped with the
// program), the name of a sound stored inside the own route file, or the
// full path of an ".ogg" file on this computer.
//
// Note column entry: the note with every line break stored as "<br>"; it
// never holds "|", the separator of the route file's note list.

#include <QString>

#include <array>

// The warning distances the sound dialog offers, in metres.
inline constexpr std::array<int, 5> kWarningDistances{10, 50, 100, 250, 500};
// The distance an entry shows when it names none of them.
inline constexpr int kDefaultWarningDistance = 250;

struct PointSound
{
    enum Kind { Default = 1, Custom = 2, None = 3 };
    Kind kind = Default;
    QString file;                              // the custom sound as the entry names it
    int distance = kDefaultWarningDistance;    // one of kWarningDistances
};

// What the sound dialog shows for an entry: an empty entry or one that
// begins with "default*" is the default sound, anything else a custom sound
// named by the text before the first "*"; the distance is the text after the
// first "*" when that is exactly one of the offered distances.
PointSound ReadPointSound(const QString &entry);
// The entry for a choice: "default*250", "<file>*250", or empty for None.
QString PointSoundEntry(const PointSound &sound);

// The note as the editor shows it: "<br>" becomes a line break.
QString NoteText(const QString &entry);
// The entry for the editor's text: line breaks become "<br>", "|" becomes "_".
QString NoteEntry(const QString &text);
// The title of the note editor: the point's name without its position number
// where names are numbered (mode 2; mode 1 except in a POI document), that
// is without the text up to and including its first blank.
QString NoteTitle(const QString &name, int numberingMode, bool poiDocument);
