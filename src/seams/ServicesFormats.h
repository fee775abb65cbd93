#pragma once
// What the main window asks of the further route formats.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

#include "FileFormats.h"

#include <QByteArray>

#include <utility>

// Tells the user that files with this ending cannot be read yet (an
// information box) and answers false: what a reader of a format that is not
// built answers, rather than an empty or made-up document.
bool ReportFormatNotAvailable(const QString &ending);

// What a writer of a further format is handed besides the file name.
struct FurtherWrite
{
    // Save as rather than Save: a Garmin CSV file writes its icon again.
    bool newFile = false;
    // The document written: the writers of routes write its points, its
    // name and its author; without one, the active document.
    TFormMaps *document = nullptr;
    // The points a POI list writer (".gpi", ".csv") writes; the writers of
    // routes take the document's.
    const TListView *points = nullptr;
    // A GPI file takes the image and the sound of the document; without,
    // the image the caller left in the data folder and no sound.
    bool documentIcon = true;
    // A tour the program writes for itself (a copy to the navigator).
    bool madeBySystem = false;
    // A KML or KMZ file is handed to Google Earth once written.
    bool startGoogleEarth = false;
};

class ServicesFormats : public ServiceCalls
{
public:
    ~ServicesFormats() override;

    // Makes sure of the data folder's motorcycle-navigator folder.
    virtual bool BMWDirExists()
    {
        record("BMWDirExists");
        return false;
    }
    // The KML file of a motorbike intercom navigator (the copy to the
    // navigator): no document name and no route folder, the point folder
    // named after the file. Every other KML keeps its full form, whether an
    // intercom navigator is attached or not.
    virtual bool IntercomKMLFileMaken(const QString &fileName)
    {
        record("IntercomKMLFileMaken", fileName);
        return writerNotAvailable(".kml");
    }
    virtual void RunGoogleEarth(const QString &file) { record("RunGoogleEarth", file); }
    // True when a writer answered "not available" (and said so) since the
    // last call; the mark is cleared. A caller takes it before a write to
    // start clean and after a failed one, to add no failure message of its
    // own to the box the user has seen.
    bool TakeNotAvailable() { return std::exchange(notAvailable_, false); }
    // The outside converter: writes the current document as GPX, thins it to
    // count points with the converter program and reads the result back into
    // the document (from a web link or an expansion it leaves the rest to
    // its caller). False only when the program could not be started.
    virtual bool TRAILPRESS(int count, bool fromWeb, bool expanding)
    {
        record("TRAILPRESS", count, fromWeb, expanding);
        return false;
    }
    // The current document's track text (GPXTracks) as GPX track points,
    // each on a line of its own after a CR LF (GoogleTracks false), or as
    // the coordinates of a KML line string (true); empty without a track.
    virtual QString ConvertTracks(bool GoogleTracks)
    {
        record("ConvertTracks", GoogleTracks);
        return QString();
    }

    // --- The readers and writers of the further formats, one of each for
    // every row of the format table (FileFormats.h) that is read or written
    // here; the route files, the library, the mail and the copies to a
    // navigator reach each format by its row. Until a format's reader or
    // writer is built, the answer here stands for it.

    // Reads the file into point lines (L1) and display names (L2), with a
    // document window also its extras; reports its own failure. 0 when the
    // file was not read, 2 when a KML file holds only a web-map link
    // (GetWayPointsFromLink reads it), 1 when it was read. A reader not
    // built tells the user that it is not available, except the OziExplorer
    // route's (".rte"), which answers 0 without a word so the Navigon route
    // (".rt3") is tried.
    virtual int Read(const FileFormat &format, const QString &file, TListView *L1, TListView *L2,
                     TFormMaps *form)
    {
        record("Read", QString::fromLatin1(format.ending), file, L1, L2, form);
        if (qstrcmp(format.ending, ".rte") == 0)
            return 0;
        return ReportFormatNotAvailable(WrittenEnding(format)) ? 1 : 0;
    }
    // Writes the file; true only when the whole file was written. A writer
    // not built tells the user that writing it is not available in this
    // version (the one "not available" box), marks that (TakeNotAvailable)
    // and answers false.
    virtual bool Write(const FileFormat &format, const QString &file, const FurtherWrite &how = {})
    {
        record("Write", QString::fromLatin1(format.ending), file, OptionsSet(how));
        return writerNotAvailable(WrittenEnding(format));
    }
    // The POI image of a GPI file, written upright as a BMP beside it; the
    // BMP's bytes, empty when the file has no image.
    virtual QByteArray ImportGPI_Bitmap(const QString &file)
    {
        record("ImportGPI_Bitmap", file);
        return QByteArray();
    }
    virtual void GetWayPointsFromLink(TListView *L1, TListView *L2, TFormMaps *form)
    {
        record("GetWayPointsFromLink", L1, L2, form);
    }

protected:
    bool writerNotAvailable(const QString &ending)
    {
        notAvailable_ = true;
        return ReportFeatureNotAvailable(QStringLiteral("Writing %1 files").arg(ending));
    }

private:
    bool notAvailable_ = false;
    // The options of a write that differ from the plain one, by name.
    static QStringList OptionsSet(const FurtherWrite &how)
    {
        QStringList set;
        const std::pair<bool, const char *> options[] = {{how.newFile, "newFile"},
                                                         {how.points != nullptr, "points"},
                                                         {!how.documentIcon, "noDocumentIcon"},
                                                         {how.madeBySystem, "madeBySystem"},
                                                         {how.startGoogleEarth, "startGoogleEarth"}};
        for (const auto &[on, name] : options) {
            if (on)
                set << QString::fromLatin1(name);
        }
        return set;
    }
};
