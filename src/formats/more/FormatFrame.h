#pragma once
// The frame every reader and writer of the further formats shares.
//
// A reader turns one file into rows of two row-aligned lists:
//
//     bool ImportXyz(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2,
//                    TFormMaps *FormIndex);
//
//   Naam       the file's full path;
//   L1         gets one point line a point ("lon|lat|name|type|", coordinates
//              in 1/100000 degree) as a new row's caption;
//   L2         gets the point's display name at the same row;
//   FormIndex  the document window being filled (L1 and L2 are then its
//              ListView1 and ListView2), or nullptr for scratch lists (adding
//              points from a file, the overlay tracks): those leave the open
//              document unmodified, and whoever adds their rows to a document
//              marks it modified.
//   result     true when the file was read, also when it held no point; false
//              when it was refused (after its message: RefuseFile), could not
//              be read or was cancelled.
//
// Its steps:
//   1. Read the file with ReadFormatText (every line closed by CR LF, one
//      more CR LF at the end) or ReadFormatLines, and test the format's
//      signature: refuse with RefuseFile(M21 or M22), or answer false without
//      a message where the format says so.
//   2. Open the progress window: an ImportProgress for as long as the
//      records are read.
//   3. For every record call ImportProgress::Next() and leave the loop when it
//      answers false: the user cancelled; the rows read so far stay and the
//      result is false.
//   4. Build the point: CleanImportName, DefaultPointName where the format
//      gives unnamed points a name, ImportCoordinate for decimal-degree texts;
//      add it with AddImportedPoint.
//   5. After the loop, also after a cancel, MakeLastPointDestination where
//      the format has the last-point rule.
// Readers work on positions in the one text (TextLines), never on copies of
// "the rest".
//
// A writer writes the document it is handed (DocumentPoints: its point
// lines) into one file, changes nothing in the document and answers
// true only when the whole file was written. It builds the file's lines and
// hands them to WriteAnsiLines (or its bytes to WriteFormatFile), which
// replace a file only by a complete new one: a failed write leaves the old
// file as it was. The Save commands show the failure and keep the document
// modified.

#include "PointLine.h"
#include "TListView.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class QByteArray;
class Services;
class TFormMaps;
struct FormVexaState;

// What the readers and writers work with: the main window's state, the
// services, and a hook for the tests.
struct FormatFrame
{
    FormVexaState &FormVexa;
    Services &services;
    // Runs when a reader asks for the next record, with the number of
    // records handled so far, before Cancel is read: a test sets
    // StopImport.Tag here to cancel after that many records.
    std::function<void(int read)> afterRecord;
    // The whole text of a KML file that holds only a web-map link, kept by
    // the KML reader for the link reader; ImportWeb is 1 once that reader
    // produced points.
    QString OnthoudInhoud = QString();
    quint8 ImportWeb = 0;
};

// The progress window "FormImport" for one reading, through the route files'
// import windows. While it lives the main window is disabled and StopImport.Tag
// (cleared when it opens) says whether Cancel was pressed. Closing it by its
// title bar also counts as Cancel; the window stays until the reading ends
// and is closed once, when this object goes.
class ImportProgress
{
public:
    explicit ImportProgress(FormatFrame &frame);
    ~ImportProgress();
    ImportProgress(const ImportProgress &) = delete;
    ImportProgress &operator=(const ImportProgress &) = delete;

    // Counts one record: the count is shown and the pending events run for
    // the first record and then at most every 50 ms. False when the user
    // cancelled (and from then on).
    bool Next();
    bool cancelled() const { return cancelled_; }
    int count() const { return count_; }

private:
    FormatFrame &frame_;
    int count_ = 0;
    bool cancelled_ = false;
    QElapsedTimer shown_;
};

// The file's text as OpenFileForText gives it (OpenFileAsText): every line
// closed by CR LF and one more CR LF at the end, read as UTF-8 when it is,
// else Windows-1252. False when the file cannot be read.
bool ReadFormatText(const QString &Naam, QString *text);
// The file's lines (OpenFileForLines); false when it cannot be read.
bool ReadFormatLines(const QString &Naam, QStringList *lines);

// The lines of a text, one after the other, as views into it.
class TextLines
{
public:
    explicit TextLines(QStringView text) : text_(text) {}
    // The next line without its line break; false after the last. A text
    // ending in a line break has no empty line after it.
    bool next(QStringView *line);
    // Where the line last given starts in the text, and whether a line break
    // closed it.
    qsizetype lineStart() const { return lineStart_; }
    bool lineClosed() const { return closed_; }

private:
    QStringView text_;
    qsizetype pos_ = 0;
    qsizetype lineStart_ = 0;
    bool closed_ = false;
};

// Where the key stands at the start of a line (the text's start or right
// after a line break), letters in any case, searched from `from` on; -1 when
// nowhere.
qsizetype FindAtLineStart(QStringView text, QLatin1StringView key, qsizetype from);

// The messages of the readers, in an information box.
enum class FormatMessage {
    M21, // "This file does not have a valid format!"
    M22, // "This file does not have a valid format__or it does not contain any useful data!"
};
// Shows the message and answers false.
bool RefuseFile(FormatMessage message);
// A binary file that ends before its data does (cut short or damaged): the
// warning that the document holds the points before the damage, as the GPX
// reader gives it. savedBack: Save would write the document over the file.
void ShowFileCutShort(const QString &Naam, int kept, bool savedBack);

// The name clean-up: "&apos;", "&quot;", "&amp;", "&lt;" and "&gt;" decoded,
// each CR LF a blank, every "|" an "_" (it would end the name field).
QString CleanImportName(const QString &name);
// The name of an unnamed point: Strings/S32, "WayPoint".
QString DefaultPointName();
// The coordinate clean-up of the text readers: a leading "+" and the leading
// zeros of the number go, a "-" stays ("+007.25" -> "7.25", "-005.5" ->
// "-5.5", "0.5" -> ".5").
QString CleanCoordinateText(QStringView text);
// The cleaned decimal degrees as a point-line coordinate
// (Google2TomTomChecked: 1/100000 degree, truncated, at least six digits;
// "0" for what is no number, "nan" for a number off the earth that the
// integer cannot hold, which AddImportedPoint leaves out).
QString ImportCoordinate(QStringView text);

// Adds the point line "lon|lat|name|type|" to L1 and the name to L2, both with
// the image; the open document is marked modified only when the rows are a
// document's (FormIndex). A point off the earth (the route-files service's
// PointOnEarth: beyond 90 or 180 degrees, or no finite number) is left out
// and counted for the file, as every reader leaves it out: the result is
// false and nothing is added.
bool AddImportedPoint(FormatFrame &frame, TListView &L1, TListView &L2, TFormMaps *FormIndex,
                      const QString &lon, const QString &lat, const QString &name, QStringView type,
                      int image = 0);
// Makes room in both lists for the rows a text of that many characters and
// lines may give (a record takes a line of some 16 characters at least; at
// most a million rows), so that the rows of a long file are not moved again
// and again while they are added.
void ReserveRows(TListView &L1, TListView &L2, qsizetype characters, qsizetype lines);
// The last-point rule: the last row of L1 becomes a destination (type 2,
// longitude, latitude and name kept) with image 2 in both lists; nothing
// without rows.
void MakeLastPointDestination(TListView &L1, TListView &L2);
// The same for the row (which must exist).
void MakePointDestination(TListView &L1, TListView &L2, int row);

// The point lines a writer writes: the rows of the document's ListView1,
// nullptr without a document.
const TListView *DocumentPoints(const TFormMaps *doc);
// The same of the active document, for a caller without one in hand.
const TListView *DocumentPoints(const FormatFrame &frame);
// Calls write(n, point) for every point line of the document, n its place
// from 1; rows that are no point lines are left out. False without a
// document.
template <typename Write> bool ForEachDocumentPoint(const TFormMaps *doc, Write write)
{
    const TListView *points = DocumentPoints(doc);
    if (!points)
        return false;
    for (int i = 0; i < points->Count(); ++i) {
        TPointLine point;
        if (ReadPointLine(points->Items(i).Caption, &point))
            write(i + 1, point);
    }
    return true;
}
// Replaces the file with the bytes, only by a complete new one that keeps
// the old file's permission bits; false when that failed, the old file then
// untouched.
bool WriteFormatFile(const QString &Naam, const QByteArray &bytes);
// The lines as Windows-1252 text, each closed by CR LF (WriteFormatFile).
bool WriteAnsiLines(const QString &Naam, const QStringList &lines);
