#pragma once
// Handing KML and KMZ files to Google Earth, and the route colour of their
// route line.

#include <QString>

// The route colour as KML writes colours, eight lower-case hexadecimal digits
// alpha, blue, green, red: Options/RouteColor ("#rrggbb", default "#0000ff";
// a text that is no such colour counts as the default) with the opacity of
// Options/MBrightness (10 "ff", 9 "e1", 8 "c8", 7 "af", 6 "96", 5 "7d", any
// other value "ff").
QString GoogleEarthColor();

// StringIn with the contents of its first two color elements (found without
// regard to case) replaced by GoogleEarthColor; a text with fewer keeps the
// rest as it is.
QString NewGoogleEarthColor(const QString &StringIn);

// Opens file: a ".kml" or ".kmz" file (any case) in Google Earth when
// earthProgram is an existing executable, else with the desktop's default
// application (xdg-open); an executable file is started by itself, without
// arguments. Programs get an argument list, the file as one absolute path,
// never a command line. When nothing could be started, or the desktop's
// opener reports a failure within Options/OpenerWait milliseconds (default
// 5000), the user is told (M9).
void RunGoogleEarth(const QString &file, const QString &earthProgram);
