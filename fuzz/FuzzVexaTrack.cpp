// The track of an own route file: the input is the "track.txt" text.
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "GpxReader.h"
#include "VexaTrack.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    FuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FormVexaState state;
    GpxImportUi ui;
    QString track = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString author;
    for (const quint8 overlay : {0, 1}) {
        state.CreatingFixedRoutes = overlay;
        QString copy = track;
        ConvertVexaTrack(state, ui, copy, author);
    }
    return 0;
}
