#pragma once
// What the main window asks of the further route formats.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

#include <QByteArray>

#include <utility>

// Tells the user that files with this ending cannot be read yet (an
// information box) and answers false: what a reader of a format that is not
// built answers, rather than an empty or made-up document.
bool ReportFormatNotAvailable(const QString &ending);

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
    // The writers of the further formats: each answers true only when the
    // whole file was written. Until a format's writer is built, its answer
    // here tells the user that writing it is not available in this version
    // (the one "not available" box), marks that (TakeNotAvailable) and is
    // false; a built writer replaces it.
    virtual bool KMLFileMaken(bool startGoogleEarth, const QString &fileName)
    {
        record("KMLFileMaken", startGoogleEarth, fileName);
        return writerNotAvailable(".kml");
    }
    virtual bool KMZFileMaken(bool startGoogleEarth, const QString &file)
    {
        record("KMZFileMaken", startGoogleEarth, file);
        return writerNotAvailable(".kmz");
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
    virtual bool SaveGPI(const QString &file, bool OriginalGPI, TListView *pointList)
    {
        record("SaveGPI", file, OriginalGPI, pointList);
        return writerNotAvailable(".gpi");
    }
    virtual bool SaveCSV(const QString &file, bool newFile, TListView *pointList)
    {
        record("SaveCSV", file, newFile, pointList);
        return writerNotAvailable(".csv");
    }
#define VEXA_FORMAT_WRITER(name, ending)                                                                     \
    virtual bool name(const QString &file)                                                                   \
    {                                                                                                        \
        record(#name, file);                                                                                 \
        return writerNotAvailable(ending);                                                                   \
    }
    VEXA_FORMAT_WRITER(SaveOZI, ".rte")
    VEXA_FORMAT_WRITER(SaveOZI_CE, ".rt2")
    VEXA_FORMAT_WRITER(SaveNavigonRTE, "Navigon .rte")
    VEXA_FORMAT_WRITER(SaveNavigonFreshroute, ".freshroute")
    VEXA_FORMAT_WRITER(SaveXML, ".xml")
#undef VEXA_FORMAT_WRITER
    // A motorcycle tour; madeBySystem for the program's own copies.
    virtual bool SaveBMW(const QString &file, bool madeBySystem)
    {
        record("SaveBMW", file, madeBySystem);
        return writerNotAvailable(".tar.gz");
    }
    virtual bool SaveTRP(const QString &file, bool newFile)
    {
        record("SaveTRP", file, newFile);
        return writerNotAvailable(".trp");
    }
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

    // --- Readers. Each reads the file into point lines (L1) and display names
    // (L2), with a document window also its extras, reports its own failure
    // and answers whether it succeeded. Until a format is built its reader
    // reports that it is not available.
    virtual bool ImportGPI(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportGPI", ".gpi", file, L1, L2, form);
    }
    // The POI image of a GPI file, written upright as a BMP beside it; the
    // BMP's bytes, empty when the file has no image.
    virtual QByteArray ImportGPI_Bitmap(const QString &file)
    {
        record("ImportGPI_Bitmap", file);
        return QByteArray();
    }
    virtual bool ImportCSV(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportCSV", ".csv", file, L1, L2, form);
    }
    // 0 failure, 2 the file holds only a web-map link (GetWayPointsFromLink
    // reads it), any other value success.
    virtual int ImportKML(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportKML", ".kml", file, L1, L2, form) ? 1 : 0;
    }
    virtual int ImportKMZ(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportKMZ", ".kmz", file, L1, L2, form) ? 1 : 0;
    }
    virtual void GetWayPointsFromLink(TListView *L1, TListView *L2, TFormMaps *form)
    {
        record("GetWayPointsFromLink", L1, L2, form);
    }
    // Reads ".trk" and ".wpt" files; the setting [Dialog] IndexImport says which.
    virtual bool ImportPCX(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportPCX", ".trk/.wpt", file, L1, L2, form);
    }
    // An OziExplorer route; false (without a message) lets a Navigon route be tried.
    virtual bool ImportOZI(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        record("ImportOZI", file, L1, L2, form);
        return false;
    }
    virtual bool ImportNavigonRTE(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportNavigonRTE", ".rte", file, L1, L2, form);
    }
    virtual bool ImportOZI_CE(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportOZI_CE", ".rt2", file, L1, L2, form);
    }
    virtual bool ImportOZI_PLT(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportOZI_PLT", ".plt", file, L1, L2, form);
    }
    virtual bool ImportGarmin(const QString &file, bool flag, const QString &first, const QString &second,
                              TListView *L1, TListView *L2, TFormMaps *form)
    {
        record("ImportGarmin", file, flag, first, second, L1, L2, form);
        return ReportFormatNotAvailable(file.right(4).toLower());
    }
    virtual bool ImportBCR(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportBCR", ".bcr", file, L1, L2, form);
    }
    virtual bool ImportNavigonFreshroute(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportNavigonFreshroute", ".freshroute", file, L1, L2, form);
    }
    virtual bool ImportBMW(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportBMW", ".tar.gz", file, L1, L2, form);
    }
    virtual bool ImportXML(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportXML", ".xml", file, L1, L2, form);
    }
    virtual bool ImportTRP(const QString &file, TListView *L1, TListView *L2, TFormMaps *form)
    {
        return notAvailable("ImportTRP", ".trp", file, L1, L2, form);
    }

protected:
    bool writerNotAvailable(const char *format)
    {
        notAvailable_ = true;
        return ReportFeatureNotAvailable(QStringLiteral("Writing %1 files").arg(QLatin1String(format)));
    }

private:
    bool notAvailable_ = false;
    bool notAvailable(const char *name, const char *ending, const QString &file, TListView *L1, TListView *L2,
                      TFormMaps *form)
    {
        record(name, file, L1, L2, form);
        return ReportFormatNotAvailable(QString::fromLatin1(ending));
    }
};
