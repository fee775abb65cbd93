// The point block of the clipboard file, as another instance (or anything
// else) may have left it in the data folder: the file is loaded and pasted
// into a small document, numbered, of a route or a POI list. The lists must
// stay aligned and every row must hold a point line.
#include "FuzzSupport.h"

#include "EditingServices.h"
#include "PointClipboard.h"
#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + u'/';
    // The paste goes before the selection; the list question is not asked.
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("PasteMode"), QStringLiteral("0"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzFile(QString::fromUtf16(kClipboardFileName), data, size);
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    state.growPerTabArrays(1);
    doc.Identity.ending = size % 2 ? QStringLiteral(".vxp") : QStringLiteral(".itn");
    state.PageControl1.Pages.append(TTabSheet{1, &doc});
    state.PageControl1.ActivePageIndex = 0;
    state.CurrentFormMaps = &doc;
    state.AutoNumbering.Tag = 2;
    services.Editing.replace(std::make_unique<EditingServices>(state, services));
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("%1 P%1").arg(i + 1);
        doc.ListView1.Add().Caption =
            QStringLiteral("%1|%1|%2|%3|").arg(i * 100000).arg(name).arg(i == 2 ? 2 : 0);
        doc.ListView2.Add().Caption = name;
        doc.ListViewNotes.Add();
        state.ListView1.Add().Caption = name;
    }
    state.ListView1.Items(1).Selected = true;

    FromClipboard(state);
    PastePointBlock(state, services, state.RichEdit1);

    const int count = doc.ListView1.Count();
    if (doc.ListView2.Count() != count || doc.ListViewNotes.Count() != count ||
        state.ListView1.Count() != count)
        std::abort();
    for (int i = 0; i < count; ++i) {
        if (GetBasicWayPointType(doc.ListView1.Items(i).Caption) == NO_POINT_LINE)
            std::abort();
    }
    return 0;
}
