#pragma once
// The two texts a map page reads its preferences and its own texts from, by
// position: the options line (page field "myOpts") and the texts line ("myStrings").
// An own route file may carry a per-file options line of 17 fields, whose
// values then take the place of the matching preferences. Also the colour
// list of the overlay routes (form "frmContent_RouteColors").

#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;
class TFormMaps;

// Display kinds, field 3 of the options line.
inline constexpr int KIND_ROUTE = 0;
inline constexpr int KIND_POI = 1;
inline constexpr int KIND_TOURIST_INFO = 6;
inline constexpr int KIND_READONLY_ROUTE = 7;
inline constexpr int KIND_READONLY_POI = 8;

// The number of fields of the options line and of the per-file line.
inline constexpr int kOptionsLineFields = 64;
inline constexpr int kFileOptionsFields = 17;

// The display kind of the document: route or POI list by its tab's
// extension, 6 in tourist-information mode, 7 or 8 when it is read-only.
int DisplayKind(const FormVexaState &FormVexa, const TFormMaps &form);

// Builds the options line into OptionsLine and FinalOptionsLine. calculate
// is the caller's calculate flag, -1 for none (the setting decides). Also
// sets the window's pop-up and off-road buttons and the home and work menu
// checks, saves a POI list's icon as "PoiImage_<tab>.bmp" in the data folder
// and writes "showClusters" to the current page.
void MaakOptiesKlaar(FormVexaState &FormVexa, Services &services, TFormMaps &form, int calculate);

// MaakOptiesKlaar, then the per-file options of a document that carries them
// merged into FinalOptionsLine, and the texts line built into
// FinalStringsLine.
void MaakOptTaalBestand(FormVexaState &FormVexa, Services &services, TFormMaps &form, int calculate);

// The per-file options line of the document from the settings (17 fields).
QString MaakOptiesVoorVexaFile(FormVexaState &FormVexa, TFormMaps &form);

// The fields of an options line: the texts each closed by "|" (a text after
// the last "|" counts as a field too).
QStringList OptionFields(const QString &line);

// The texts line of the page's menus and messages.
QString MaakTekstenRegel(const FormVexaState &FormVexa, const TFormMaps &form);
// The name of the favourites set file as the page's favourites heading shows
// it, cut to fit 75 pixels in the window's font.
QString FavoritesSetLabel(const QString &setFile, const TFormMaps &form);

// The overlay routes' colours: for each "*.txt" of the data folder's
// "DPTracks/" (made when missing), in name order, the route name, "|", its
// colour and "|_|_|"; closed roads and video routes are left out.
QString RouteColors();
