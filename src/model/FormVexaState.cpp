/*
 * Writes name, ending and origins into the identity of whichever form is passed in, while the two
 * Active readers go through CurrentFormMaps and have a fallback for when no tab is open.
 */
#include "FormVexaState.h"

#include <utility>

int FormBusyActive = 0;

void FormVexaState::growPerTabArrays(int tabNumber)
{
    PerTab.growTo(tabNumber);
}

void FormVexaState::SetDocumentName(TFormMaps &form, const QString &baseName, const QString &ending)
{
    SetDocumentBaseName(form, baseName);
    SetDocumentEnding(form, ending);
}

void FormVexaState::SetDocumentBaseName(TFormMaps &form, const QString &baseName)
{
    form.Identity.baseName = baseName;
}

void FormVexaState::SetDocumentEnding(TFormMaps &form, const QString &ending)
{
    form.Identity.ending = ending;
}

QString FormVexaState::ActiveEnding() const
{
    return CurrentFormMaps ? CurrentFormMaps->ExtNameCaption() : NewDocumentEnding;
}

QString FormVexaState::ActiveBaseName() const
{
    return CurrentFormMaps ? CurrentFormMaps->BestandsNaamCaption() : QString();
}

void FormVexaState::SetNewDocumentEnding(const QString &ending)
{
    NewDocumentEnding = ending;
}

namespace {

// A kind of device a document can be fetched from and written back to.
bool KindHoldsDocuments(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Handheld:
    case DeviceKind::Portable:
    case DeviceKind::PhoneApp:
    case DeviceKind::Network:
    case DeviceKind::CloudAccount:
        return true;
    default:
        return false;
    }
}

} // namespace

void FormVexaState::SetDocumentOrigin(TFormMaps &form, const DocumentOriginPlace &origin)
{
    // Other, for one, is dropped silently and leaves the list as it was.
    if (!KindHoldsDocuments(origin.kind))
        return;
    QList<DocumentOriginPlace> &places = form.Identity.origins;
    // Removing the old entry first keeps one place a kind; originOf returns the first match, so a
    // leftover would hide the new one.
    places.removeIf([&](const DocumentOriginPlace &place) { return place.kind == origin.kind; });
    places.append(origin);
}

void FormVexaState::SetOriginWritesBack(TFormMaps &form, DeviceKind kind, bool writesBack)
{
    const DocumentOriginPlace *place = form.Identity.originOf(kind);
    // The path is copied into the new place before the call removes the entry that place points
    // to. With no entry and writesBack false nothing is added.
    if (place || writesBack)
        SetDocumentOrigin(form, {kind, place ? place->path : QString(), writesBack});
}
