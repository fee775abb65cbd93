#pragma once
// Navigon route files, read and written through the frame of the further
// formats (FormatFrame.h): the bracketed route text (".rte", which it shares
// with OziExplorer routes: the file dispatch tries those first) and the
// freshroute XML (".freshroute"). Coordinates are decimal degrees.
//
// Route text, as written: no header, one Windows-1252 line a point,
//     [<name>|][0][10]|||<lon>|<lat>||
// the name with its Latin-1 letters folded to plain ones (LetterWissel) and
// other characters outside the code page replaced (NameCharacters.h). As
// read, a record begins with "[" at the start of a line and runs to the next
// such line (continuation lines belong to it); the name runs from after the
// "[" to the first "|"; the coordinates follow the first of the markers
// "[17]", "[15]", "[11]", "[10]", "[8]" the record holds: three fields are
// skipped, then come longitude and latitude, each cut before a "[".
//
// Freshroute, as written (LF inside, one CR LF at the end; ISO-8859-1 bytes,
// characters that code lacks replaced in the names as NameCharacters.h says):
//     <?xml version="1.0" encoding="ISO-8859-1" standalone="yes"?>
//     <Route>
//         <Name>first to last</Name>
//         <Point>
//             <Name>name</Name>
//             <x>lon</x>
//             <y>lat</y>
//         </Point>
//     </Route>
// As read, element names in any case; every "<point>" element is a point.
//
// Route text of the older navigators (MobileNavigator 4), read too: the same
// point line without brackets, fifteen fields each closed by "|", "-" for an
// empty one:
//     -|-|17|-|<zip>|<city>|<zip>|<street>|<number>|-|-|<lon>|<lat>|-|-|
// The point is named "street number, zip city" from the fields it has. A
// document read from such a file keeps that layout (its lblFileLayout Tag
// 1): the writer splits each name back into those fields, so every name
// reads back as it was written.

#include <QString>

class TFormMaps;
class TListView;
struct FormatFrame;

// A route text; M21 when the file does not begin with "[" and is no route
// text of the older layout (its first line fifteen fields, the twelfth and
// thirteenth numbers). A record without
// any marker ends the reading; one without both coordinates gives no point.
// Unnamed points get the default name; the last point becomes a destination.
bool ImportNavigonRTE(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2,
                      TFormMaps *FormIndex);
// A freshroute; M21 without "<?xml version=", "<route>" or "<point>". A point
// without "<name>" gets the default name, one with an empty "<name>" an empty
// name; one without both coordinates is no point. The last point becomes a
// destination.
bool ImportNavigonFreshroute(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2,
                             TFormMaps *FormIndex);

// Writers of the document doc (none without one): true when the whole file was written. The
// route text goes to Naam with its last four characters replaced by ".rte"
// (the Save commands record a Navigon route as ".rt3"), in the older layout
// when the document was read in it.
bool SaveNavigonRTE(const FormatFrame &frame, const TFormMaps *doc, const QString &Naam);
bool SaveNavigonFreshroute(const FormatFrame &frame, const TFormMaps *doc, const QString &Naam);
