#include "FormatCode.h"

#include "FileMessages.h"
#include "GpxReader.h"
#include "ItineraryFile.h"
#include "PoiFile.h"
#include "RouteFilesServices.h"

#include "FileFormats.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "TextFiles.h"

namespace {

ServicesFormats &Formats(FormatReading &r)
{
    return *r.services.Formats;
}

ServicesFormats &Formats(FormatWriting &w)
{
    return *w.services.Formats;
}

FormatWrite Done(bool ok)
{
    return ok ? FormatWrite::Written : FormatWrite::Failed;
}

bool IsSplitCommand(QObject *sender)
{
    return sender && sender->objectName() == QLatin1String("M_File_Split");
}

// A KML file may be a link to a web map: its points are fetched and the
// document is a new, size-checked one. A link that gives no point opens
// nothing (the reading said why).
bool WebMapLink(FormatReading &r, int result)
{
    if (result == 2) {
        Formats(r).GetWayPointsFromLink(&r.L1, &r.L2, r.form);
        if (r.L1.Count() == 0)
            return false;
        r.files.CheckSize = true;
        r.files.Import = true;
    }
    return result != 0;
}

void SetImportIndex(const char *index)
{
    WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("IndexImport"), QString::fromLatin1(index));
}

bool ReadGpx(FormatReading &r)
{
    GpxReader reader(r.state, r.files.OpenPartOfGPX, r.files.gpxImportUi());
    const bool read = reader.ImportGPX(r.name, r.L1, r.L2, r.form, true);
    if (read && r.form && &r.L1 == &r.form->ListView1 && r.state.LibActive != 1)
        r.files.TellWhatTheReadingLeftOut(r.name, reader, *r.form);
    return read;
}

// Only a file that is no OziExplorer route goes on to the Navigon reader; a
// cancelled reading ends here.
bool ReadRte(FormatReading &r)
{
    r.files.navigonRouteRead = false;
    r.state.StopImport.Tag = 0;
    if (Formats(r).ImportOZI(r.name, &r.L1, &r.L2, r.form))
        return true;
    if (r.state.StopImport.Tag == 1)
        return false;
    SetImportIndex("7");
    r.files.navigonRouteRead = Formats(r).ImportNavigonRTE(r.name, &r.L1, &r.L2, r.form);
    return r.files.navigonRouteRead;
}

FormatWrite WriteVxr(FormatWriting &w)
{
    if (!w.services.RouteFiles->SaveVXR(w.name, w.newFile, false))
        return FormatWrite::Failed;
    if (w.newFile && !IsSplitCommand(w.sender) && !w.services.MainWindow->BestandsGrootteOK(false))
        w.services.MainWindow->ActieBijTeGrootBestand(true);
    return FormatWrite::Written;
}

FormatWrite WriteGpx(FormatWriting &w)
{
    ServicesRouteFiles &files = *w.services.RouteFiles;
    TFormMaps &form = w.form;
    w.state.GPX_Opgeslagen = 1;
    w.state.CancelCreatingTracks = 0;
    bool ok;
    if (!w.newFile && !form.MemoGpxContent.Text.isEmpty()) {
        ok = form.MemoGpxContent.Tag == 1 ? files.SaveGPX_WPT(w.name) : files.SaveGPX(w.name, false, false);
        // Tabs showing other parts of the same GPX file go on writing the
        // same text.
        for (TTabSheet &page : w.state.PageControl1.Pages) {
            if (page.Form && page.Form != &form &&
                page.Form->LabelGpxFileName.Caption == form.LabelGpxFileName.Caption)
                page.Form->MemoGpxContent.Text = form.MemoGpxContent.Text;
        }
    } else {
        ok = files.SaveGPX(w.name, w.newFile, false);
    }
    if (!ok && (w.state.GPX_Opgeslagen == 0 || w.state.CancelCreatingTracks == 1))
        return FormatWrite::Cancelled;
    return Done(ok);
}

FormatWrite WriteCsv(FormatWriting &w)
{
    if (GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("GpiInfo"), 1) == 1 && !w.backup)
        w.services.POIs->ShowFormGpiPossible();
    return Done(Formats(w).SaveCSV(w.name, w.newFile, &w.form.ListView1));
}

// The code of every row of the format table that is read or written, in
// its order (FileFormatsTest holds the two tables to each other).
const FormatCode kCodes[] = {
    {".vxr", [](FormatReading &r) { return r.files.ownContainers().ImportVXR(r.name, r.L1, r.L2, r.form); },
     WriteVxr},
    {".vxp", [](FormatReading &r) { return r.files.ownContainers().ImportVXP(r.name, r.L1, r.L2, r.form); },
     [](FormatWriting &w) { return Done(w.services.RouteFiles->SaveVXP(w.name)); }},
    {".itn", [](FormatReading &r) { return ::ImportITN(r.state, r.name, r.L1, r.L2, r.form, false); },
     [](FormatWriting &w) {
         return Done(WriteItineraryFile(w.state, w.services, w.name, w.newFile, w.sender, !w.backup));
     }},
    {".ov2", [](FormatReading &r) { return ImportPOI(r.state, r.name, r.L1, r.L2, r.form); },
     [](FormatWriting &w) { return Done(w.services.RouteFiles->SavePOI(w.name, w.newFile)); }},
    {".gpx", ReadGpx, WriteGpx},
    {".gpi", [](FormatReading &r) { return Formats(r).ImportGPI(r.name, &r.L1, &r.L2, r.form); },
     [](FormatWriting &w) { return Done(Formats(w).SaveGPI(w.name, true, &w.form.ListView1)); }},
    {".kml",
     [](FormatReading &r) { return WebMapLink(r, Formats(r).ImportKML(r.name, &r.L1, &r.L2, r.form)); },
     [](FormatWriting &w) { return Done(Formats(w).KMLFileMaken(false, w.name)); }},
    {".kmz",
     [](FormatReading &r) { return WebMapLink(r, Formats(r).ImportKMZ(r.name, &r.L1, &r.L2, r.form)); },
     [](FormatWriting &w) { return Done(Formats(w).KMZFileMaken(false, w.name)); }},
    {".mps",
     [](FormatReading &r) {
         return Formats(r).ImportGarmin(r.name, false, QString(), QString(), &r.L1, &r.L2, r.form);
     }},
    {".gdb",
     [](FormatReading &r) {
         return Formats(r).ImportGarmin(r.name, false, QString(), QString(), &r.L1, &r.L2, r.form);
     }},
    {".bcr", [](FormatReading &r) { return Formats(r).ImportBCR(r.name, &r.L1, &r.L2, r.form); }},
    {".rte", ReadRte, [](FormatWriting &w) { return Done(Formats(w).SaveOZI(w.name)); }},
    {".rt2", [](FormatReading &r) { return Formats(r).ImportOZI_CE(r.name, &r.L1, &r.L2, r.form); },
     [](FormatWriting &w) { return Done(Formats(w).SaveOZI_CE(w.name)); }},
    {".trk",
     [](FormatReading &r) {
         SetImportIndex("3");
         return Formats(r).ImportPCX(r.name, &r.L1, &r.L2, r.form);
     }},
    {".wpt", [](FormatReading &r) { return Formats(r).ImportPCX(r.name, &r.L1, &r.L2, r.form); }},
    {".plt", [](FormatReading &r) { return Formats(r).ImportOZI_PLT(r.name, &r.L1, &r.L2, r.form); }},
    // Written as ".rte"; a file of the recorded name is none of the
    // program's and stays.
    {".rt3", nullptr, [](FormatWriting &w) { return Done(Formats(w).SaveNavigonRTE(w.name)); }},
    {".freshroute",
     [](FormatReading &r) { return Formats(r).ImportNavigonFreshroute(r.name, &r.L1, &r.L2, r.form); },
     [](FormatWriting &w) { return Done(Formats(w).SaveNavigonFreshroute(w.name)); }},
    {".tar.gz", [](FormatReading &r) { return Formats(r).ImportBMW(r.name, &r.L1, &r.L2, r.form); },
     [](FormatWriting &w) { return Done(Formats(w).SaveBMW(w.name, false)); }},
    {".xml", [](FormatReading &r) { return Formats(r).ImportXML(r.name, &r.L1, &r.L2, r.form); },
     [](FormatWriting &w) { return Done(Formats(w).SaveXML(w.name)); }},
    {".trp", [](FormatReading &r) { return Formats(r).ImportTRP(r.name, &r.L1, &r.L2, r.form); },
     [](FormatWriting &w) { return Done(Formats(w).SaveTRP(w.name, w.newFile)); }},
    {".csv", [](FormatReading &r) { return Formats(r).ImportCSV(r.name, &r.L1, &r.L2, r.form); }, WriteCsv},
};

} // namespace

std::span<const FormatCode> FormatCodes()
{
    return kCodes;
}

const FormatCode *FormatCodeOf(const QString &ending)
{
    return RowOfEnding(FormatCodes(), ending);
}

bool WriteItineraryFile(FormVexaState &state, Services &services, const QString &name, bool newFile,
                        QObject *sender, bool sizeCheck)
{
    try {
        ::SaveITN(state, name, newFile, false);
    } catch (const FileError &error) {
        NoteWriteFailure(QString::fromStdString(error.what()));
        return false;
    }
    if (sizeCheck && !IsSplitCommand(sender) && !services.MainWindow->BestandsGrootteOK(false))
        services.MainWindow->ActieBijTeGrootBestand(true);
    return true;
}
