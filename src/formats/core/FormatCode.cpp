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

#include <vector>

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
        using GpxSave = ServicesRouteFiles::GpxSave;
        ok = files.SaveDocumentGPX(form, form.MemoGpxContent.Tag == 1 ? GpxSave::WaypointPart : GpxSave::Whole,
                                   w.name, false, false);
        // Tabs showing other parts of the same GPX file go on writing the
        // same text.
        for (TTabSheet &page : w.state.PageControl1.Pages) {
            if (page.Form && page.Form != &form &&
                page.Form->LabelGpxFileName.Caption == form.LabelGpxFileName.Caption)
                page.Form->MemoGpxContent.Text = form.MemoGpxContent.Text;
        }
    } else {
        ok = files.SaveDocumentGPX(form, ServicesRouteFiles::GpxSave::Whole, w.name, w.newFile, false);
    }
    if (!ok && (w.state.GPX_Opgeslagen == 0 || w.state.CancelCreatingTracks == 1))
        return FormatWrite::Cancelled;
    return Done(ok);
}

// A further format's reading and writing through the one reader and the one
// writer of the seam, by the format's row.
int ReadByRow(FormatReading &r, const FileFormat &format)
{
    return Formats(r).Read(format, r.name, &r.L1, &r.L2, r.form);
}

bool ReadFurther(FormatReading &r)
{
    return ReadByRow(r, r.format) != 0;
}

FormatWrite WriteFurther(FormatWriting &w)
{
    return Done(
        Formats(w).Write(w.format, w.name, {.newFile = w.newFile, .document = &w.form, .points = &w.form.ListView1}));
}

bool ReadWebMapLink(FormatReading &r)
{
    return WebMapLink(r, ReadByRow(r, r.format));
}

// Only a file that is no OziExplorer route goes on to the Navigon reader; a
// cancelled reading ends here.
bool ReadRte(FormatReading &r)
{
    r.files.navigonRouteRead = false;
    r.state.StopImport.Tag = 0;
    if (ReadFurther(r))
        return true;
    if (r.state.StopImport.Tag == 1)
        return false;
    SetImportIndex("7");
    r.files.navigonRouteRead = ReadByRow(r, FileFormatRow(".rt3")) != 0;
    return r.files.navigonRouteRead;
}

FormatWrite WriteCsv(FormatWriting &w)
{
    if (GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("GpiInfo"), 1) == 1 && !w.backup)
        w.services.POIs->ShowFormGpiPossible();
    return WriteFurther(w);
}

// The code of the program's own formats, and of the further formats whose
// reading or writing asks more of the route files than the format's own
// code (src/formats/more/FurtherFormats.cpp) does; every other further
// format is read and written by ReadFurther and WriteFurther.
const FormatCode kOwnCodes[] = {
    {".vxr", [](FormatReading &r) { return r.files.ownContainers().ImportVXR(r.name, r.L1, r.L2, r.form); },
     WriteVxr},
    {".vxp", [](FormatReading &r) { return r.files.ownContainers().ImportVXP(r.name, r.L1, r.L2, r.form); },
     [](FormatWriting &w) { return Done(w.services.RouteFiles->SaveVXP(w.name)); }},
    {".itn", [](FormatReading &r) { return ::ImportITN(r.state, r.name, r.L1, r.L2, r.form, false); },
     [](FormatWriting &w) {
         return Done(WriteItineraryFile(w.state, w.services, w.form, w.name, w.newFile, w.sender, !w.backup));
     }},
    {".ov2", [](FormatReading &r) { return ImportPOI(r.state, r.name, r.L1, r.L2, r.form); },
     [](FormatWriting &w) { return Done(::SavePOI(w.state, &w.form, w.name, w.newFile)); }},
    {".gpx", ReadGpx, WriteGpx},
    // A KML file may be a web-map link.
    {".kml", ReadWebMapLink, WriteFurther},
    {".kmz", ReadWebMapLink, WriteFurther},
    {".rte", ReadRte, WriteFurther},
    {".trk",
     [](FormatReading &r) {
         SetImportIndex("3");
         return ReadFurther(r);
     }},
    {".csv", ReadFurther, WriteCsv},
};

// One row a row of the format table, in its order: the own code, else the
// further format's through the seam.
std::vector<FormatCode> MadeCodes()
{
    std::vector<FormatCode> codes;
    for (const FileFormat &format : FileFormats()) {
        const QLatin1StringView ending(format.ending);
        if (const FormatCode *own = RowOfEnding(std::span<const FormatCode>(kOwnCodes), ending))
            codes.push_back(*own);
        else if (format.further)
            codes.push_back({format.ending, format.readable ? ReadFurther : nullptr,
                             format.writable ? WriteFurther : nullptr});
    }
    return codes;
}

} // namespace

std::span<const FormatCode> FormatCodes()
{
    static const std::vector<FormatCode> codes = MadeCodes();
    return codes;
}

const FormatCode *FormatCodeOf(const QString &ending)
{
    return RowOfEnding(FormatCodes(), ending);
}

bool WriteItineraryFile(FormVexaState &state, Services &services, TFormMaps &document, const QString &name,
                        bool newFile, QObject *sender, bool sizeCheck)
{
    try {
        ::SaveITN(state, &document, name, newFile, false);
    } catch (const FileError &error) {
        NoteWriteFailure(QString::fromStdString(error.what()));
        return false;
    }
    if (sizeCheck && !IsSplitCommand(sender) && !services.MainWindow->BestandsGrootteOK(false))
        services.MainWindow->ActieBijTeGrootBestand(true);
    return true;
}
