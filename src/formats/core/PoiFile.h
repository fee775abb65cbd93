#pragma once
// TomTom POI files (".ov2") and the icon beside them.
//
// A POI file is a sequence of records without a header. Each record begins
// with a type byte; numbers are 32-bit signed little-endian integers, and a
// record's length counts the whole record with its type byte:
//   0 and 100 ("d")  deleted record: type, length, rest       (skipped)
//   1                skipper record: type, length, bounding box (21 bytes, skipped)
//   2                POI: type, length 14 + name bytes, longitude and latitude
//                    in 1/100000 degree, the name in Windows-1252, a zero byte
//   3                as 2, further zero-terminated texts after the name
//   any other        ends the reading
// Names that Windows-1252 cannot hold are stored in the ">>" escaped form
// (TomTomNames.h).
//
// The icon is a bitmap of the same stem (".bmp", and "_x2.bmp" for larger
// screens). Icons up to 44 by 44 pixels are shown; a larger one is kept for
// writing while the window shows the default icon.

#include <QString>
#include <QStringList>

struct FormVexaState;
class TFormMaps;
class TListView;

// Reads a POI file into L1 (point lines "lon|lat|name|0|", the longitude with
// at least 6 digits and the latitude with at least 5, "|" in a name as "_")
// and L2 (display names: the name before its first ">"). With a document
// window also its icon, and the document becomes a POI list. A file that is
// empty, does not begin with a known record or holds no point gives M39 and
// false; a record cut short ends the reading with the points before it.
bool ImportPOI(FormVexaState &FormVexa, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *Form);
// The same reading straight into the point lines and the display names (no
// list rows are made).
bool ImportPOILines(FormVexaState &FormVexa, const QString &Naam, QStringList *lines, QStringList *names,
                    TFormMaps *Form);

// Writes the points of the document doc as type-2 records to Naam
// (replacing it only by a complete file), and the icon files when they are
// missing or ForceImage asks for them (or lblSavePOIimage.Tag is 1). False
// when a file could not be written (or there is no document); the old files
// then stay as they were. The form without doc writes the current document.
bool SavePOI(FormVexaState &FormVexa, TFormMaps *doc, const QString &Naam, bool ForceImage);
bool SavePOI(FormVexaState &FormVexa, const QString &Naam, bool ForceImage);

// Shows the icon beside Naam in the window: its ".bmp", else its "_x2.bmp",
// else the default icon. Also fills the list icons and the Garmin copies.
void PlaatjeOpenenBijPOI(FormVexaState &FormVexa, const QString &Naam, TFormMaps *Form);

// Writes the icon of the document doc beside Naam (".bmp" and "_x2.bmp", in
// 24 bits a pixel) when neither file exists yet, when force is given or
// while lblSavePOIimage.Tag is 1, and shows the icon. False when a write
// failed. The form without doc writes the current document's.
bool PlaatjeOpslaanBijPOI(FormVexaState &FormVexa, TFormMaps *doc, const QString &Naam, bool force);
bool PlaatjeOpslaanBijPOI(FormVexaState &FormVexa, const QString &Naam, bool force = false);

// The stem of a file name: the name without its last four characters.
QString PoiFileStem(const QString &Naam);

// Shows the icon file of an own POI file in the window (the 44-pixel limit
// applies), keeps it for writing and fills the list icons and the Garmin
// copies; an empty name or a file that cannot be read leaves the default
// icon.
void LoadPoiIconFile(FormVexaState &FormVexa, TFormMaps &form, const QString &file);
