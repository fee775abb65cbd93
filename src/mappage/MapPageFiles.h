#pragma once
// The map page files: each document tab shows its map in a page of its own,
// "Vexa_<n>.html" in the data folder, written from the template "Vexa.html";
// other windows show local copies of further templates ("<stem>_loc.html").
// Both writers fill the same markers: the page variables (tiles, routing
// service, language, key, limits), the map provider's script element, the
// chosen map type and, in the tab page, the background colour. Also the road
// from a document window to its loaded page (OpenMap).
//
// Every value from outside (server configuration, settings, language texts)
// goes into a page escaped for the place it stands in: a script string
// literal, an address parameter or a number, so no value can end the script
// element or run as script.

#include <QString>

struct FormVexaState;
class Services;
class TFormMaps;

// --- The map provider. Its base address is configuration: the environment's
// VEXA_MAP_PROVIDER (an https address, or http on the loopback) replaces the
// built-in one, so local runs and tests never reach the provider.
QString MapProviderScriptBase();
// The two address prefixes of the provider, each ending in "/maps": its
// script interface and its web map.
QString MapProviderScriptPrefix();
QString MapProviderWebMapPrefix();

// The address search service of the pages (Options/GeocoderAddress, or the
// environment's VEXA_GEOCODER when it is set, as scripts/run sets it to the
// stand-in server's): https, or http on the loopback; empty when none is set
// or it is refused. The pages find its reverse search beside it.
QString GeocoderAddress();
// The provider's script element as the templates receive it, before the key,
// version and language are filled in. The writers put it into a page only
// while that provider draws the maps (UseOSM not 1), and let the page's
// Content-Security-Policy accept scripts from its origin then; an
// OpenStreetMap page loads no outside script. The element itself loads
// nothing: the page loads the script it names once the page has loaded.
QString ProviderScriptElement();

// The text with the map key (setting Google/APIKey) as its key parameter:
// before the first "&v=3.8", else before the first "language="; unchanged
// when the key is empty or the text has a key parameter already.
QString AddApiKey(const QString &text);
// The version parameter (the server configuration's, whole, "&v=" included),
// or defaultValue when the server gave none.
QString GetAPIVersion(const FormVexaState &FormVexa, const QString &defaultValue);

// The page variable block that takes the place of "var XXXXX;".
QString PageVariableBlock(const FormVexaState &FormVexa, int groupMax);

// Writes "Vexa_<n>.html" into the data folder from "Vexa.html" there (both
// in the ANSI code page, lines ending in CR LF). Throws FileError when the
// template cannot be read or the page cannot be written.
void MaakHTMLBestand(const FormVexaState &FormVexa, int tabNumber);

// Writes "<stem>_loc.html" from "<stem>.html" of the data folder (in the
// template's encoding) and returns the copy's path, or the template's when no
// copy could be written. Throws FileError when the template is missing.
QString Vexa_file_local(const FormVexaState &FormVexa, const QString &stem);

// The document window of the active tab, also kept in CurrentFormMaps; nil
// while the tab strip is hidden or no window matches (CurrentFormMaps then
// keeps its value).
TFormMaps *GetCurrentFormMaps(FormVexaState &FormVexa);

// Builds the tab's options, texts and page data, sets the window's map
// controls for the kind of document, writes "Vexa_<n>.html" and loads it
// into the window's browser. calculate: -1 for the setting, else 0 or 1.
// A window that shows the local notice page gets its map page only when the
// internet can be reached.
void OpenMap(FormVexaState &FormVexa, Services &services, TFormMaps &form, int calculate);
// The path of a tab's page file.
QString TabPageFile(int tabNumber);
