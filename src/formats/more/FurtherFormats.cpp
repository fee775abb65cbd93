#include "FurtherFormats.h"

#include "FormatsServices.h"
#include "GarminCsv.h"
#include "GarminDatabase.h"
#include "GpiReader.h"
#include "GpiWriter.h"
#include "KmlReader.h"
#include "NavigonFiles.h"
#include "OziExplorerFiles.h"
#include "PcxFiles.h"
#include "ProgramRouteFiles.h"

#include "FileFormats.h"

namespace {

// A reader of the frame (FormatFrame.h) as a row's reader.
template <auto Reader>
int Reads(FormatsServices &formats, const QString &file, TListView &L1, TListView &L2, TFormMaps *form)
{
    return int(Reader(formats.frame(), file, L1, L2, form));
}

// A writer of the document handed (FormatFrame.h) as a row's writer.
template <auto Writer> bool Writes(FormatsServices &formats, const QString &file, const FurtherWrite &how)
{
    return Writer(formats.frame(), how.document, file);
}

// Garmin's planner databases, every point of them.
int ReadGarmin(FormatsServices &formats, const QString &file, TListView &L1, TListView &L2, TFormMaps *form)
{
    return int(::ImportGarmin(formats.frame(), file, false, QString(), QString(), L1, L2, form));
}

// The code of every row of the format table read or written here, in its
// order (FurtherFormatsTest holds the two tables to each other).
const FurtherFormatCode kCodes[] = {
    {".gpi", Reads<::ImportGPI>,
     [](FormatsServices &formats, const QString &file, const FurtherWrite &how) {
         return how.points && ::SaveGPI(formats.frame(), how.document, file, how.documentIcon, *how.points);
     }},
    {".kml", Reads<::ImportKML>,
     [](FormatsServices &formats, const QString &file, const FurtherWrite &how) {
         return formats.kml().KMLFileMaken(how.document, how.startGoogleEarth, file);
     }},
    {".kmz", Reads<::ImportKMZ>,
     [](FormatsServices &formats, const QString &file, const FurtherWrite &how) {
         return formats.kml().KMZFileMaken(how.document, how.startGoogleEarth, file);
     }},
    {".mps", ReadGarmin},
    {".gdb", ReadGarmin},
    {".bcr", Reads<::ImportBCR>},
    {".rte", Reads<::ImportOZI>, Writes<::SaveOZI>},
    {".rt2", Reads<::ImportOZI_CE>, Writes<::SaveOZI_CE>},
    // ".trk" and ".wpt": the setting [Dialog] IndexImport says which.
    {".trk", Reads<::ImportPCX>},
    {".wpt", Reads<::ImportPCX>},
    {".plt", Reads<::ImportOZI_PLT>},
    // Read from a ".rte" file that is no OziExplorer route; written as ".rte".
    {".rt3", Reads<::ImportNavigonRTE>, Writes<::SaveNavigonRTE>},
    {".freshroute", Reads<::ImportNavigonFreshroute>, Writes<::SaveNavigonFreshroute>},
    {".tar.gz",
     [](FormatsServices &formats, const QString &file, TListView &L1, TListView &L2, TFormMaps *form) {
         return int(formats.tours().ImportBMW(file, L1, L2, form));
     },
     [](FormatsServices &formats, const QString &file, const FurtherWrite &how) {
         return formats.tours().SaveBMW(how.document, file, how.madeBySystem);
     }},
    {".xml", Reads<::ImportXML>, Writes<::SaveXML>},
    {".trp", Reads<::ImportTRP>,
     [](FormatsServices &formats, const QString &file, const FurtherWrite &how) {
         return ::SaveTRP(formats.frame(), how.document, file, how.newFile);
     }},
    {".csv", Reads<::ImportCSV>,
     [](FormatsServices &formats, const QString &file, const FurtherWrite &how) {
         return how.points && ::SaveCSV(formats.frame(), how.document, file, how.newFile, *how.points);
     }},
};

} // namespace

std::span<const FurtherFormatCode> FurtherFormatCodes()
{
    return kCodes;
}

const FurtherFormatCode *FurtherFormatCodeOf(const QString &ending)
{
    return RowOfEnding(FurtherFormatCodes(), ending);
}
