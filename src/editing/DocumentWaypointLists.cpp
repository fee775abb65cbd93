/*
 * Answers from the state's current document at each call and keeps no list of its own, so a change
 * of document takes effect at once. Without one the readers give false or an empty list and the
 * writers do nothing.
 */
#include "DocumentWaypointLists.h"

#include "FormVexaState.h"

namespace {

void SetCaption(TListView &list, int row, const QString &caption)
{
    if (row >= 0 && row < list.Count())
        list.Items(row).Caption = caption;
}

} // namespace

bool DocumentWaypointLists::HasCurrentDocument()
{
    return state_.CurrentFormMaps != nullptr;
}

bool DocumentWaypointLists::CurrentDocumentHoldsGpxWaypoints()
{
    return state_.CurrentFormMaps && state_.CurrentFormMaps->MemoGpxContent.Tag == 1;
}

QStringList DocumentWaypointLists::CurrentPointLines()
{
    return state_.CurrentFormMaps ? state_.CurrentFormMaps->ListView1.Captions() : QStringList();
}

void DocumentWaypointLists::SetCurrentPoint(int row, const QString &line, const QString &name,
                                            bool toMainList)
{
    TFormMaps *form = state_.CurrentFormMaps;
    // Both document lists must have the row before either is written, or the line and the name of
    // a point could part.
    if (!form || row < 0 || row >= form->ListView1.Count() || row >= form->ListView2.Count())
        return;
    SetCaption(form->ListView1, row, line);
    SetCaption(form->ListView2, row, name);
    // The main list's row count is checked separately, inside SetCaption.
    if (toMainList)
        SetCaption(state_.ListView1, row, name);
}

QStringList DocumentWaypointLists::CurrentOriginalPointLines()
{
    return state_.CurrentFormMaps ? state_.CurrentFormMaps->ListViewOriginal.Captions() : QStringList();
}

void DocumentWaypointLists::SetCurrentOriginalPointLine(int row, const QString &line)
{
    if (state_.CurrentFormMaps)
        SetCaption(state_.CurrentFormMaps->ListViewOriginal, row, line);
}
