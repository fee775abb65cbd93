/*
 * Picks the words for a document's origin by trying its sources in a fixed order and returning at
 * the first that fits. Places noted in the document's identity come before the drive its file lies
 * on, and the mark of a temporary copy is looked at last.
 */
#include "DocumentOrigin.h"

#include "Services.h"
#include "TFormMaps.h"

#include "DeviceKinds.h"

QString DocumentOrigin(Services &services, const TFormMaps &form)
{
    ServicesNavigator &navigator = *services.Navigator;
    const DocumentIdentity &identity = form.Identity;
    const auto fetchedFrom = [&identity](DeviceKind kind) {
        const DocumentOriginPlace *place = identity.originOf(kind);
        return place && !place->path.isEmpty();
    };
    // A copy fetched from a navigator notes where it lies there.
    for (const DeviceKind kind :
         {DeviceKind::Network, DeviceKind::CloudAccount, DeviceKind::PhoneApp, DeviceKind::Handheld}) {
        if (fetchedFrom(kind))
            return navigator.NavigatorShownName(DeviceToken(kind));
    }
    if (!form.lblMyDevice.Caption.isEmpty())
        return navigator.NavigatorShownName(form.lblMyDevice.Caption);
    if (fetchedFrom(DeviceKind::Portable))
        return QStringLiteral("Garmin");
    // A file of a navigator's drive opens where it lies.
    if (const QString drive = navigator.DriveOfLocalPath(identity.file()); !drive.isEmpty()) {
        // A drive whose label is empty or blank is named by the drive itself, so the tab still
        // gets a text.
        const QString label = navigator.GetTTDriveLabel(drive).trimmed();
        return label.isEmpty() ? drive : label;
    }
    if (!form.OpenedCopy.isEmpty() || form.lblSaveDisabled.Tag == 1)
        return QStringLiteral("download");
    return {};
}
