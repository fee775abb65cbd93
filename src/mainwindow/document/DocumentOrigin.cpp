#include "DocumentOrigin.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "DeviceKinds.h"

#include <utility>

QString DocumentOrigin(const FormVexaState &state, Services &services, const TFormMaps &form)
{
    ServicesNavigator &navigator = *services.Navigator;
    // A copy fetched from a navigator notes where it lies there.
    const std::pair<const StateLabel *, DeviceKind> copies[] = {{&form.OpenFromNAV, DeviceKind::Network},
                                                                {&form.OpenFromNA4, DeviceKind::CloudAccount},
                                                                {&form.OpenFromAND, DeviceKind::PhoneApp},
                                                                {&form.OpenFromPDA, DeviceKind::Handheld}};
    for (const auto &[label, kind] : copies) {
        if (!label->Caption.isEmpty())
            return navigator.NavigatorShownName(DeviceToken(kind));
    }
    if (!form.lblMyDevice.Caption.isEmpty())
        return navigator.NavigatorShownName(form.lblMyDevice.Caption);
    if (!form.OpenFromWPD.Caption.isEmpty())
        return QStringLiteral("Garmin");
    // A file of a navigator's drive opens where it lies.
    if (const QString drive = navigator.DriveOfLocalPath(state.DocumentFile(form.Tag)); !drive.isEmpty()) {
        const QString label = navigator.GetTTDriveLabel(drive).trimmed();
        return label.isEmpty() ? drive : label;
    }
    if (!form.OpenedCopy.isEmpty() || form.lblSaveDisabled.Tag == 1)
        return QStringLiteral("download");
    return {};
}
