#pragma once
// Writes Garmin POI files (".gpi"): one group named after the file, one area
// with the bounding box, one waypoint a point (its name, a phone number when
// the name field reads name>phone), one POI image and, when the document
// carries one, a proximity sound with its alert distance. The layout, in
// file order:
//   header record (0)      "GRMREC01", time stamp, 03 00, the file's base
//                          name; nested record 15
//   POI header record (1)  "POI" 00 00 00 "01", the code page, 17; nested
//                          record 17 with the base name as a localised text
//   group record (9)       main data: the base name as a localised text and
//                          the area record (8) with its waypoint records (2),
//                          each with a contact (12), a bitmap reference (4)
//                          and an alert record (3); nested: the bitmap
//                          record (5) and the sound record (18)
//   end record             FF FF 00 00 00 00 00 00
// GarminBytes.h has the frames and fields.
//
// Texts are Windows-1252 (code page 1252), as other readers of these files
// expect, while every name, phone and the base name fit it; otherwise the
// whole file is UTF-8 (code page 65001), which Garmin's navigators read, so
// every name is written whole.

#include "PoiBitmap.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct FormatFrame;
class TListView;

// Names longer than this many bytes are cut (in UTF-8 before the character
// that does not fit whole): a longer one would make a waypoint that readers
// of these files reject.
constexpr int kGpiMaxNameBytes = 231;

// The code pages of the POI header record.
constexpr int kGpiWindows1252 = 1252;
constexpr int kGpiUtf8 = 65001;

// The sound a file carries: the bytes of a whole MP3 or WAV file.
struct GpiSound
{
    QByteArray bytes; // empty: the file carries no sound
    bool mp3 = false;
    int alertDistance = 0; // metres
};

// Whole seconds since 1989-12-31 00:00 of the local clock (CurrentUtcTime),
// rounded, as four bytes.
QByteArray CreateTimeStamp();
// Whether a file for the base name and the point lines is written in UTF-8:
// a name, phone or the base name has a character Windows-1252 lacks.
bool GpiNeedsUtf8(const QString &baseName, const QStringList &pointLines);
// The header record and the POI header record for the base name's bytes, in
// UTF-8 or Windows-1252.
QByteArray CreateGPIFileStart(const QByteArray &baseName, bool utf8 = false);
// The contact record of a phone text ("+" and the number).
QByteArray CreatePhoneNumber(const QByteArray &phone);
// The area record with one waypoint record a point line, in order, its texts
// in UTF-8 or Windows-1252.
QByteArray CreateListOfWP(const QStringList &pointLines, const GpiSound &sound, bool utf8 = false);
// The sound record; empty without sound.
QByteArray CreateSNDbits(const GpiSound &sound);

// The base name of a destination: its file name less its last four
// characters (the ending ".gpi").
QString GpiBaseName(const QString &path);

// The whole file for the base name, the point lines, the POI image (as it
// stands in a BMP file saved upside down) and the sound.
QByteArray SaveGPI_(const QString &baseName, const QStringList &pointLines, const BmpImage &icon,
                    const GpiSound &sound);

// Writes the point lines of the list as the file (unlike the frame's other
// writers it is given the list and does not take the document's). With OriginalGPI the image
// (ImgGPI1) and the sound come from the document doc (the default image
// without one); without, the image is the data folder's "Garmin/MyGPI.bmp"
// a caller left there (turned upside down; removed afterwards) or the
// default POI image, and there is no sound. The file is replaced only by a
// complete new one: false, with the old file as it was, when it cannot be
// written. The form without doc takes the active document's.
bool SaveGPI(FormatFrame &frame, const TFormMaps *doc, const QString &file, bool OriginalGPI,
             const TListView &list);
bool SaveGPI(FormatFrame &frame, const QString &file, bool OriginalGPI, const TListView &list);
