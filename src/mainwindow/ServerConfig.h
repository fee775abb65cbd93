#pragma once
// The product's data server at start-up: which of its two bases answers, and
// the server configuration file "Vexa_data.txt" read from the one that did.
//
// "Vexa_data.txt" is read as lines, counted from 0; lines after line 41 are
// ignored and missing lines read as empty, so a short file still starts the
// program. No line is trimmed. A number line that is no whole number gives its
// default. Address lines without a scheme ("../vexadata/") are resolved
// against the base that answered, so one file serves any host and port;
// absolute addresses are taken exactly as written. Lines that are no address
// of their own are always taken as written: the tile template and its
// attribution (21, 22), the website address without scheme (28), the mail
// address (31) and the page name under the website base (34).

#include <QString>

struct FormVexaState;

// The configured server: the two bases (web folders ending in "/"), the
// product's website name (a host name) and the probe address that tells
// whether the internet is reachable at all.
struct ServerBases
{
    QString first, second, websiteName, probe;
};

// The settings Options/ServerBase1, Options/ServerBase2 and
// Options/WebsiteName with built-in defaults. The environment's VEXA_SERVER
// (one base address) overrides both bases: VEXA_SERVER + "krux/" and +
// "vexadata/". A base must be https, or plain http on a loopback address; any
// other is ignored with a warning. The probe address is InternetProbeAddress().
ServerBases ConfiguredServerBases();

// The website name becomes the caption of WebsitePagina; lblInternetPagina
// gets the first base, or the second when the first does not answer with
// status 200. ServerAvailable tells whether one did; so does the result.
bool ProbeServer(FormVexaState &state, const ServerBases &bases);

// Shows Strings/S128 (no server found) and ends this process, and no other,
// with exit code 0.
[[noreturn]] void ReportNoServerAndEnd();

// Downloads "Vexa_data.txt" from the website base into the data folder, takes
// its values into the state and deletes the copy. When no base answered or
// the download fails, the values start-up gave stay, and the limits take
// their defaults. Then lblUpdate, the original tile addresses and the
// language's shop address follow the values.
void ReadServerConfiguration(FormVexaState &state);

// With line 39 exactly "X": when the setting Map/MapName is one of the names
// of line 40 (each followed by "|"), Map/MapInfo becomes line 41 and
// Map/MapName its part before the first "|". For OpenStreetMap only; the
// caller checks UseOSM.
void ApplyMapNameReplacement(FormVexaState &state);
