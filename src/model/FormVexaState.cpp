#include "FormVexaState.h"

#include "FileEnding.h"

#include <utility>

int FormBusyActive = 0;

void FormVexaState::growPerTabArrays(int tabNumber)
{
    ::myBestandsNaamCaption.growTo(tabNumber);
    PerTab.growTo(tabNumber);
}

QString FormVexaState::DocumentFile(int tabNumber) const
{
    if (tabNumber <= 0 || tabNumber >= ::myBestandsNaamCaption.length() || tabNumber >= PerTab.length() ||
        ::myBestandsNaamCaption[tabNumber].isEmpty())
        return {};
    return ::myBestandsNaamCaption[tabNumber] + FileEnding(PerTab[tabNumber].myExtNameCaption);
}

void FormVexaState::SetDocumentName(TFormMaps &form, const QString &baseName, const QString &ending, bool active)
{
    SetDocumentBaseName(form, baseName, active);
    SetDocumentEnding(form, ending, active);
}

void FormVexaState::SetDocumentBaseName(TFormMaps &form, const QString &baseName, bool active)
{
    form.Identity.baseName = baseName;
    if (form.Tag >= 0) {
        growPerTabArrays(form.Tag);
        ::myBestandsNaamCaption[form.Tag] = baseName;
    }
    if (active)
        BestandsNaamCaption = baseName;
}

void FormVexaState::SetDocumentEnding(TFormMaps &form, const QString &ending, bool active)
{
    form.Identity.ending = ending;
    if (form.Tag >= 0) {
        growPerTabArrays(form.Tag);
        PerTab[form.Tag].myExtNameCaption = ending;
    }
    if (active)
        ::ExtNameCaption = ending;
}

QString FormVexaState::ActiveEnding() const
{
    return CurrentFormMaps ? CurrentFormMaps->Identity.ending : ::ExtNameCaption;
}

QString FormVexaState::ActiveBaseName() const
{
    return CurrentFormMaps ? CurrentFormMaps->Identity.baseName : QString();
}

void FormVexaState::SetNewDocumentEnding(const QString &ending)
{
    ::ExtNameCaption = ending;
}

void FormVexaState::ForgetDocumentName(int tabNumber)
{
    if (tabNumber < 0 || tabNumber >= PerTab.length())
        return;
    growPerTabArrays(tabNumber);
    ::myBestandsNaamCaption[tabNumber].clear();
    PerTab[tabNumber].myExtNameCaption.clear();
}

void FormVexaState::MirrorActiveDocument(const QString &baseName, const QString &ending)
{
    BestandsNaamCaption = baseName;
    ::ExtNameCaption = ending;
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
    if (!KindHoldsDocuments(origin.kind))
        return;
    QList<DocumentOriginPlace> &places = form.Identity.origins;
    places.removeIf([&](const DocumentOriginPlace &place) { return place.kind == origin.kind; });
    places.append(origin);
}

void FormVexaState::SetOriginWritesBack(TFormMaps &form, DeviceKind kind, bool writesBack)
{
    const DocumentOriginPlace *place = form.Identity.originOf(kind);
    if (place || writesBack)
        SetDocumentOrigin(form, {kind, place ? place->path : QString(), writesBack});
}
