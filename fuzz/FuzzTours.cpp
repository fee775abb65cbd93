// Motorcycle navigator tours: the archive unpacked into the work folder, its
// delivery package read, the same bytes read as a package text, and the
// whole reader (other programs' tours answered with Cancel).
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "FormatFrame.h"
#include "Services.h"
#include "TourArchive.h"
#include "TourFiles.h"
#include "TourPackage.h"

#include "AppGlobals.h"
#include "TextFiles.h"

#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool own = false;
    ReadTourPoints(QString::fromUtf8(bytes), &own);

    FormVexaState state;
    Services services;
    FormatFrame frame{state, services, {}};
    TourFiles tours(frame);
    if (!tours.BMWDirExists())
        return 0;
    QString picture;
    if (OpenTARGZ(FuzzFile("BMW/in.tar.gz", bytes), &picture)) {
        try {
            ReadTourPoints(OpenFileAsText(PadDocCaption + "BMW/in.xml"), &own);
        } catch (const FileError &) {
        }
    }
    ClearFuzzFolder();
    TFormMaps doc{1};
    state.growPerTabArrays(1);
    state.CurrentFormMaps = &doc;
    tours.ImportBMW(FuzzFile("tour.tar.gz", bytes), doc.ListView1, doc.ListView2, &doc);
    return 0;
}
