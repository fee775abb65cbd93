/*
 * Carries out the overlay commands of the View menu and keeps the menu items in step with the
 * overlay model. A click handler finds its item, has a service add or remove the overlay, stores
 * "1" or "0" in the settings, sets the check mark and ends in RefreshMapsWithNewOptions; the
 * commands that open a dialog leave the changes to it. MirrorOverlayModel works the other way,
 * turning the model's notes into actions of the menus. The handlers read the check mark as the
 * state before the click and flip it themselves, so nothing else may toggle it first.
 */
#include "OverlayMenus.h"

#include "BuiltCommands.h"
#include "ControlState.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ControlTag.h"
#include "Dialogs.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kMenu = QStringLiteral("Menu");
const QString kOptionsGroup = QStringLiteral("Options");

QString OnOff(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A name the overlay set-up took from a server's archive, used as a file of
// the data folder only when it stays one: no folder part, not "." or "..".
bool PlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(QChar(0));
}

// "Vexa_Gas.zip", a fresh download, takes the place of "Vexa_Gas.vxa" by one
// rename in the same folder, so the old archive is replaced whole or not at
// all; when the rename fails both files stay and the old data are used.
void TakeFreshCheapFuelArchive()
{
    const QString zip = PadDocCaption + QStringLiteral("Vexa_Gas.zip");
    if (!QFileInfo(zip).isFile())
        return;
    const QString vxa = PadDocCaption + QStringLiteral("Vexa_Gas.vxa");
    if (std::rename(QFile::encodeName(zip).constData(), QFile::encodeName(vxa).constData()) != 0)
        qWarning("The new cheap-fuel archive could not replace the old one: %s", std::strerror(errno));
}

} // namespace

void RefreshMapsWithNewOptions(FormVexaState &FormVexa, Services &services)
{
    for (TTabSheet &sheet : FormVexa.PageControl1.Pages) {
        if (sheet.Form)
            sheet.Form->lblNewOptions.Tag = 1;
    }
    if (FormVexa.PageControl1.Visible)
        services.MapPage->ApplyNewOptionsNow();
}

OverlayMenus::OverlayMenus(FormVexaState &state, Services &services, ControlStateView &view)
    : state_(state), services_(services), view_(view)
{
}

// Null both for an unknown name and for a component that is a QMenu rather than a QAction, so
// callers check the result.
QAction *OverlayMenus::Item(const char *name)
{
    return qobject_cast<QAction *>(view_.Component(QLatin1String(name)));
}

namespace {

// A brand or overlay item as the model describes it, built and enabled.
QAction *NewOverlayItem(QMenu *menu, const OverlayMenuItem &entry)
{
    // The menu is the parent and owns the action; MirrorOverlayModel deletes it earlier when the
    // model is rebuilt.
    auto *item = new QAction(entry.caption, menu);
    item->setObjectName(entry.name);
    SetTag(item, entry.tag);
    item->setCheckable(true);
    item->setChecked(entry.checked);
    item->setVisible(entry.visible);
    MarkBuilt(item);
    return item;
}

} // namespace

// The two rebuilt flags are cleared only once their menu was found, so a rebuild noted before the
// menu exists is made up for by a later call.
void OverlayMenus::MirrorOverlayModel()
{
    OverlayMenuModel &model = state_.OverlayMenu;
    if (auto *gas = qobject_cast<QMenu *>(view_.Component(QStringLiteral("M_Extra_Overlays_Gas")));
        gas && model.fuelBrandsRebuilt) {
        // FuelBrandItems returns a list of its own, so deleting the actions, which also takes them
        // out of the menu, disturbs no loop.
        qDeleteAll(FuelBrandItems());
        QAction *n29 = Item("N29");
        // Inserting each entry before the same N29 keeps the model's order: A, then B, gives A, B,
        // N29. Without N29 Qt appends them at the end.
        for (const OverlayMenuItem &entry : std::as_const(model.fuelBrands))
            gas->insertAction(n29, NewOverlayItem(gas, entry));
        model.fuelBrandsRebuilt = false;
    }
    if (auto *overlays = qobject_cast<QMenu *>(view_.Component(QStringLiteral("M_Extra_Overlays")));
        overlays && model.overlaysRebuilt) {
        // The old items are gathered first and deleted afterwards, because both this loop and
        // IsOverlayItem walk the menu's actions.
        QList<QAction *> old;
        for (QAction *item : overlays->actions()) {
            if (IsOverlayItem(item))
                old << item;
        }
        qDeleteAll(old);
        // Appending puts the new items behind N25, where IsOverlayItem will look for them at the
        // next rebuild.
        for (const OverlayMenuItem &entry : std::as_const(model.overlays))
            overlays->addAction(NewOverlayItem(overlays, entry));
        model.overlaysRebuilt = false;
    }
    for (auto change = model.designed.cbegin(); change != model.designed.cend(); ++change) {
        QObject *component = view_.Component(change.key());
        QAction *item = qobject_cast<QAction *>(component);
        // A submenu's check mark, visibility and caption belong to the action that opens it.
        if (auto *menu = qobject_cast<QMenu *>(component))
            item = menu->menuAction();
        if (!item)
            continue;
        // The three values are optional, and one that was not noted leaves the item as it is. The
        // item is made checkable first, since only then can it show a mark.
        if (change->checked) {
            item->setCheckable(true);
            item->setChecked(*change->checked);
        }
        if (change->visible)
            item->setVisible(*change->visible);
        if (change->caption)
            item->setText(*change->caption);
    }
    // Unlike the rebuilt flags, a change whose component was not found is dropped here too.
    model.designed.clear();
}

QList<QAction *> OverlayMenus::FuelBrandItems()
{
    QList<QAction *> brands;
    if (const auto *gas = qobject_cast<QMenu *>(view_.Component(QStringLiteral("M_Extra_Overlays_Gas")))) {
        for (QAction *item : gas->actions()) {
            if (!item->isSeparator() && !item->menu() && TagOf(item) == 1)
                brands << item;
        }
    }
    return brands;
}

bool OverlayMenus::IsOverlayItem(const QAction *item)
{
    const auto *overlays = qobject_cast<QMenu *>(view_.Component(QStringLiteral("M_Extra_Overlays")));
    if (!overlays || !item || item->isSeparator() || item->menu() || TagOf(item) <= 0)
        return false;
    // Position decides, not the Tag alone: an item in front of N25 meets itself before the flag is
    // set and answers false, one behind it answers true.
    bool afterN25 = false;
    for (const QAction *entry : overlays->actions()) {
        if (entry == item)
            return afterN25;
        if (entry->objectName() == u"N25")
            afterN25 = true;
    }
    return false;
}

QString OverlayMenus::BrandFile(const QAction *item) const
{
    QString name = item->text();
    // Only the first "&" goes: "&Brand" leads to "Brand.ov2", and "A&&B" to "A&B.ov2".
    const qsizetype amp = name.indexOf(u'&');
    if (amp >= 0)
        name.remove(amp, 1);
    return PlainFileName(name) ? PadDocCaption + name + QStringLiteral(".ov2") : QString();
}

void OverlayMenus::SwitchPoiFileItem(QAction *item, const QString &poiFile)
{
    const bool wasOn = item->isChecked();
    item->setCheckable(true);
    item->setChecked(!wasOn);
    // With an empty file name no overlay is touched, but the mark and the setting still change.
    if (!poiFile.isEmpty()) {
        if (wasOn)
            services_.Planning->RemoveThesePOI2Overlay(poiFile);
        else
            services_.Planning->AddThesePOI2Overlay(poiFile);
    }
    // The component name comes from the server's archive: a name that cannot
    // be a key keeps its choice for this run only.
    const QString key = item->objectName();
    if (UsableAsSettingsKey(key))
        WriteMyProfileString(kMenu, key, OnOff(!wasOn));
    RefreshMapsWithNewOptions(state_, services_);
}

void OverlayMenus::GasMenuClick(QObject *sender)
{
    if (auto *item = qobject_cast<QAction *>(sender))
        SwitchPoiFileItem(item, BrandFile(item));
}

void OverlayMenus::OverlayMenuClick(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item)
        return;
    // A Tag without an entry gives an empty text, which PlainFileName turns down, so
    // SwitchPoiFileItem gets no file.
    const QString entry = state_.myOverlayMenuItems.value(TagOf(item));
    SwitchPoiFileItem(item, PlainFileName(entry) ? PadDocCaption + entry : QString());
}

void OverlayMenus::M_Extra_Overlays_Gas_AllClick(QObject *)
{
    QAction *all = Item("M_Extra_Overlays_Gas_All");
    if (!all)
        return;
    const bool wasOn = all->isChecked();
    all->setCheckable(true);
    all->setChecked(!wasOn);
    WriteMyProfileString(kMenu, QStringLiteral("OverlaysGasAll"), OnOff(!wasOn));
    // While All is on every brand is drawn and the brand items hide; their
    // own marks stay, so switching All off leaves the brands chosen one by one.
    for (QAction *brand : FuelBrandItems()) {
        // The visibility is set before the file check, so a brand without a usable file name hides
        // and shows with the others.
        brand->setVisible(wasOn);
        const QString file = BrandFile(brand);
        if (file.isEmpty())
            continue;
        // With brand A checked and B not, switching All on adds the files of both; switching it
        // off removes only B's, and A stays drawn by its own mark.
        if (!wasOn)
            services_.Planning->AddThesePOI2Overlay(file);
        else if (!brand->isChecked())
            services_.Planning->RemoveThesePOI2Overlay(file);
    }
    // N29 closes the block of brand items, so it hides and shows with them.
    if (QAction *n29 = Item("N29"))
        n29->setVisible(wasOn);
    RefreshMapsWithNewOptions(state_, services_);
}

void OverlayMenus::M_Extra_Overlays_Gas_CheapClick(QObject *)
{
    // Comes before AddOverlay so that the overlay is switched on with the fresh archive in place.
    // It runs on every click, also when the overlay is being switched off.
    TakeFreshCheapFuelArchive();
    QAction *cheap = Item("M_Extra_Overlays_Gas_Cheap");
    if (!cheap)
        return;
    const QString key = QStringLiteral("OverlayGasStations");
    if (cheap->isChecked()) {
        WriteMyProfileString(kOptionsGroup, key, OnOff(false));
        cheap->setChecked(false);
        services_.Planning->AddOverlay(QStringLiteral("Vexa_Gas"), false);
    } else {
        // The mark and the setting follow the answer, not the click: if the overlay could not be
        // added, the item stays unchecked and "0" is stored.
        const bool on = services_.Planning->AddOverlay(QStringLiteral("Vexa_Gas"), true);
        cheap->setChecked(on);
        WriteMyProfileString(kOptionsGroup, key, OnOff(on));
    }
    RefreshMapsWithNewOptions(state_, services_);
}

// Switching off stores "0" and clears the mark whatever the operation answers. Switching on runs
// the operation first, because its answer decides both: false leaves the item unchecked with "0"
// stored. The maps are refreshed in either case.
template <typename Operation>
void OverlayMenus::SwitchCheckedOverlay(const char *itemName, const char *key, Operation operation)
{
    QAction *item = Item(itemName);
    if (!item)
        return;
    if (item->isChecked()) {
        WriteMyProfileString(kOptionsGroup, QLatin1String(key), OnOff(false));
        item->setChecked(false);
        operation(false);
    } else {
        const bool on = operation(true);
        item->setChecked(on);
        WriteMyProfileString(kOptionsGroup, QLatin1String(key), OnOff(on));
    }
    RefreshMapsWithNewOptions(state_, services_);
}

void OverlayMenus::M_Extra_Overlays_HotelsClick(QObject *)
{
    SwitchCheckedOverlay("M_Extra_Overlays_Hotels", "OverlayHotels", [this](bool on) {
        return services_.Planning->AddOverlay(QStringLiteral("Vexa_Hotels"), on);
    });
}

// The road sets come from the data server: switching one on waits for its
// archives under the busy sign, whose Cancel ends the wait at once; a set
// that could not be switched on says so.
template <typename Operation>
void OverlayMenus::SwitchRoadOverlay(const char *itemName, const char *key, Operation operation)
{
    // Both results outlive the block below, whose end destroys the wait, so the message box opens
    // only after the wait is over.
    bool failed = false, cancelled = false;
    {
        const CommandWait wait(itemName);
        // A refused wait leaves the overlay, the mark and the setting untouched and shows no
        // message.
        if (wait.Refused())
            return;
        // Wraps the operation to note a failure, which SwitchCheckedOverlay does not report. Only
        // a failed switching on counts; a false answer to switching off stays silent.
        SwitchCheckedOverlay(itemName, key, [&](bool on) {
            const bool done = operation(on);
            failed = on && !done;
            return done;
        });
        // Has to be read while the wait still exists. It only picks the wording: a cancel that
        // came too late to stop the set from being switched on gives no message.
        cancelled = wait.Cancelled();
    }
    if (!failed)
        return;
    const QAction *item = Item(itemName);
    const QString name = item ? QString(item->text()).remove(u'&') : QString::fromLatin1(itemName);
    myMessageBox(cancelled
                     ? QStringLiteral("\"%1\" was not switched on: the fetch of its data was cancelled.").arg(name)
                     : QStringLiteral("\"%1\" could not be switched on: its data could not be fetched from the Vexa "
                                      "server, and no earlier copy of it is at hand.")
                           .arg(name),
                 MsgBox::IconInformation);
}

void OverlayMenus::M_Extra_Overlays_ProhibitedClick(QObject *)
{
    SwitchRoadOverlay("M_Extra_Overlays_Prohibited", "OverlayProhibited",
                      [this](bool on) { return services_.Planning->AddProhibited(on); });
}

void OverlayMenus::M_Extra_Overlays_ClosedClick(QObject *)
{
    SwitchRoadOverlay("M_Extra_Overlays_Closed", "OverlayClosed",
                      [this](bool on) { return services_.Planning->AddClosed(on); });
}

void OverlayMenus::M_Extra_Overlays_PassesClick(QObject *)
{
    // Without the archive of the passes in the data folder the click does nothing.
    if (!QFileInfo(PadDocCaption + QStringLiteral("Alpenpassen.vxa")).isFile())
        return;
    // The Tag is cleared before the dialog so that a value left by an earlier one does not count;
    // nonzero afterwards means the maps need a refresh.
    state_.lblOverlaysChanged.Tag = 0;
    services_.Planning->ShowFormAlpinePasses();
    if (state_.lblOverlaysChanged.Tag != 0)
        RefreshMapsWithNewOptions(state_, services_);
}

void OverlayMenus::M_Extra_Overlays_POIClick(QObject *)
{
    // Same use of the Tag as for the passes, but the dialog opens without any file being looked
    // for.
    state_.lblOverlaysChanged.Tag = 0;
    services_.POIs->ShowFormPOIsDisplay();
    if (state_.lblOverlaysChanged.Tag != 0)
        RefreshMapsWithNewOptions(state_, services_);
}

void OverlayMenus::M_Extra_Overlays_RoutesClick(QObject *)
{
    // The dialog applies its own changes.
    state_.lblOverlaysChanged.Tag = 0;
    services_.Planning->ShowFormTracksDisplay(ServicesPlanning::TracksItineraries);
}

// Differs from the plain itineraries command only in the mode passed on; it starts no refresh here
// either.
void OverlayMenus::M_Extra_Overlays_RoutesWithPreviewClick(QObject *)
{
    state_.lblOverlaysChanged.Tag = 0;
    services_.Planning->ShowFormTracksDisplay(ServicesPlanning::TracksWithVideo);
}
