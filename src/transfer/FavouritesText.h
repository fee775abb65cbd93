#pragma once
// The favourites list text: a frame line "_____", one line a favourite
// (latitude "|" longitude "|" name "|" note "|", the note optional), a
// closing frame line "_____". Lines end with CR LF, the closing frame line
// has none. These functions take any text (the files are outside input):
// they never split a line, and a line with fewer than three fields is kept as
// it is but never shown.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Favourites {

inline const QString kFrame = QStringLiteral("_____");
inline const QString kCrLf = QStringLiteral("\r\n");

// A frame line: nothing but "_____" (after a byte-order mark on the first
// line). A line that holds "_____" among other text is no frame: a name
// such as "Rest_____stop" (also made of "Rest|||||stop") is a favourite's.
bool IsFrameLine(const QString &line);

// The favourite lines of a file's lines as the add and sort passes take
// them: every line that is no frame line and is not blank.
QStringList FavouriteLines(const QStringList &fileLines);

// The file text of the lines: "_____", CR LF, the lines joined by CR LF,
// CR LF, "_____" (no favourite: "_____", CR LF, CR LF, "_____").
QString FileText(const QStringList &lines);

// The number of fields of a line (each closed by "|").
int FieldCount(const QString &line);
// The third field; empty when the line has fewer than three fields.
QString NameOf(const QString &line);
// The line with its third field replaced (a line of three or more fields).
QString WithName(const QString &line, const QString &name);

// A name as a line may hold it: line breaks become blanks, "|" becomes "_".
QString CleanName(const QString &name);
// A note as a line may hold it: line breaks become "<br>", "|" becomes "_".
QString CleanNote(const QString &note);

// The case-folded form names are compared in.
QString Folded(const QString &name);
// base, else base " (1)", " (2)" … : the first whose folded form is not
// taken.
QString UniqueName(const QString &base, const QSet<QString> &takenFolded);
// The lines with every later line whose name equals an earlier one (any
// case) renamed by UniqueName; whether any was renamed.
bool RenameDuplicates(QStringList &lines);

// Orders the lines, stable, by the user's locale collation without regard to
// case, of the key each line gives.
enum class SortKey { Name, NameAndNote };
void SortLines(QStringList &lines, SortKey key);

// Adds the line in that order: one sorted insert when the lines are in order
// already, else a sort of them all.
void InsertSorted(QStringList &lines, const QString &line, SortKey key);

// One favourite as the lists show it.
struct Shown
{
    QString name;
    QString line;
};
// The favourites a loaded set shows, in file order: non-empty lines that do
// not begin with "_" and have at least three fields.
QList<Shown> ShownFavourites(const QStringList &fileLines);

// The lines of a favourites file: UTF-8 or UTF-16 by its byte-order mark,
// else UTF-8 when its bytes are UTF-8, else the ANSI code page; lines end at
// CR LF, CR or LF.
QStringList DecodeLines(const QByteArray &bytes);
// The text as this system writes favourites files: UTF-8 with byte-order
// mark.
QByteArray EncodeFile(const QString &text);

// True for a line that is nothing but the byte-order mark (as UTF-8 or as it
// reads in the ANSI code page).
bool IsByteOrderMarkLine(const QString &line);

// A set file may be loaded: it holds no NUL byte.
bool LooksLikeText(const QByteArray &bytes);

} // namespace Favourites
