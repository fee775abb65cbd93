#pragma once
// The reader and the writer of each format of the format table
// (FileFormats.h), found by the format's ending: what File > Open, drag and
// drop and the add commands read with (RouteFilesServices::ReadByEnding) and
// what Save and Save as write with (SaveCommands::WriteByEnding). The own
// formats are read and written here; the further formats by their row
// through the one reader and the one writer of ServicesFormats, which run
// the format's code in src/formats/more (FurtherFormats.cpp).

#include <QString>
#include <QStringView>

#include <span>

struct FileFormat;
struct FormVexaState;
class QObject;
class RouteFilesServices;
class Services;
class TFormMaps;
class TListView;

// One reading of a file: point lines into L1, display names into L2; form is
// the document window being filled, or nullptr for scratch lists.
struct FormatReading
{
    RouteFilesServices &files;
    FormVexaState &state;
    Services &services;
    const QString &name;
    TListView &L1;
    TListView &L2;
    TFormMaps *form;
    const FileFormat &format; // the row of the file's ending
};

enum class FormatWrite {
    Written,
    Failed,       // nothing written; the caller reports it
    Cancelled,    // the user cancelled the GPX version question or the route-track window
    NotAvailable, // no writer for the format in this version; the user has been told
};

// One write of the document of form to name. newFile for Save as, backup for
// the automatic backup.
struct FormatWriting
{
    FormVexaState &state;
    Services &services;
    TFormMaps &form;
    const QString &name;
    bool newFile;
    QObject *sender;
    bool backup;
    const FileFormat &format; // the row of the ending written
};

struct FormatCode
{
    const char *ending; // as the format table has it
    bool (*read)(FormatReading &) = nullptr;
    FormatWrite (*write)(FormatWriting &) = nullptr;
};

// One row for every row of the format table, in its order.
std::span<const FormatCode> FormatCodes();

// The code of an ending as a tab records it (lower case); nullptr for none.
const FormatCode *FormatCodeOf(const QString &ending);

// Writes the document handed as an itinerary (ItineraryFile.h); a failure is
// noted for the failure message. With sizeCheck, and unless sender is the
// split command, a route beyond the navigator's size offers its remedy.
bool WriteItineraryFile(FormVexaState &state, Services &services, TFormMaps &document, const QString &name,
                        bool newFile, QObject *sender, bool sizeCheck);
