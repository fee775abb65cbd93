// Edit records from the map page: the first line of the input is the value
// of "savedata", the rest the value of "savelist"; each is applied to a small
// document the way the page event pump hands them on, followed by a
// selection of the record's row. The lists must stay aligned.
#include "FuzzSupport.h"

#include "EditingServices.h"
#include "MapEdits.h"
#include "PageEventPump.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QHash>

#include <cstdint>
#include <cstdlib>

namespace {

class FieldsPage : public MapEventPage
{
public:
    QHash<QString, QString> fields;
    QString Read(const QString &field) override { return fields.value(field); }
    void Write(const QString &field, const QString &text) override { fields[field] = text; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype eol = input.indexOf(u'\n');
    const QString record = eol < 0 ? input : input.left(eol);

    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    state.growPerTabArrays(1);
    doc.Identity.ending = QStringLiteral(".itn");
    state.PageControl1.Pages.append(TTabSheet{1, &doc});
    state.PageControl1.ActivePageIndex = 0;
    state.CurrentFormMaps = &doc;
    services.Editing.replace(std::make_unique<EditingServices>(state, services));
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("P%1").arg(i);
        doc.ListView1.Add().Caption = QStringLiteral("%1|%1|%2|%3|").arg(i * 100000).arg(name).arg(i == 2 ? 1102 : 0);
        doc.ListView2.Add().Caption = name;
        doc.ListViewNotes.Add();
        doc.ListViewSounds.Add().Caption = QStringLiteral("s%1.wav").arg(i);
        state.ListView1.Add().Caption = name;
    }
    FieldsPage page;
    page.fields[QStringLiteral("savelist")] = eol < 0 ? QString() : input.mid(eol + 1);
    page.fields[QStringLiteral("mySelectedFav")] = QStringLiteral("0");
    MapEditEvents events(state, services);

    const int row = record.section(u'|', 0, 0).toInt();
    switch (ClassifySaveData(record)) {
    case SaveDataKind::WholeList:
        events.WholeListRecord(page, record);
        break;
    case SaveDataKind::Edit:
        events.EditRecord(page, record);
        break;
    default:
        break;
    }
    if (row >= 0 && row < state.ListView1.Count())
        events.SelWaypoint(page, row);

    const int count = doc.ListView1.Count();
    if (doc.ListView2.Count() != count || doc.ListViewNotes.Count() != count || state.ListView1.Count() != count)
        std::abort();
    return 0;
}
