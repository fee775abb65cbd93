#pragma once
// The program's icons, drawn rather than shipped: the program's own and
// those of the file types it registers. Shapes only, no text, so they draw
// the same without fonts.

#include <QImage>
#include <QString>

// The program icon, size x size pixels.
QImage ProgramIcon(int size);

// The icon of a file type: "vexa-poi" (POI files), "vexa-gpi" (Garmin POI
// files); any other name gives the program icon.
QImage FileTypeIcon(const QString &name, int size);

// Writes the program icon as a Windows icon file (one 32 x 32 picture)
// through a temporary file; false when it failed. It goes on a removable
// drive: a link standing at path is replaced itself, never what it names.
bool WriteProgramIconFile(const QString &path);
