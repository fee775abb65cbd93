/*
 * Opens the device dialogs one at a time: each function builds its dialog on the stack, prepares
 * it and runs it through the dialog seam, so the dialog is gone when the call returns. The main
 * window is found by its object name and serves as parent. Outcomes do not come back as return
 * values; the dialogs are handed the shared state for that.
 */
#include "DeviceDialogServices.h"

#include "DeviceSelectDialogs.h"
#include "DeviceWizard.h"
#include "PortableDevices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "ControlTag.h"
#include "Dialogs.h"
#include "Language.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

QWidget *DeviceDialogOwner()
{
    // Under a plain QCoreApplication, or with no application object, there are no widgets to
    // search.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"FormVexa")
            return w;
    }
    return nullptr;
}

void ShowDeviceWizard(FormVexaState &state, Services &services)
{
    TFormDeviceSelect wizard(state, services, DeviceDialogOwner());
    QObject *item = services.MainWindow->Component(QStringLiteral("M_TomTom_DeviceSelect"));
    const int tag = TagOf(item);
    if (tag == 1 || tag == 2) {
        (tag == 1 ? wizard.RadioButton1 : wizard.RadioButton2)->setChecked(true);
        // The brand is checked first because the Continue step is run here in the user's place,
        // before the wizard is shown.
        wizard.btnContinueClick();
        SetTag(item, 0);
    }
    // Cleared after the step above, so nothing that step may leave here is still set when the
    // wizard appears.
    state.ShowNextDevWin = 0;
    CurrentDialogSeam()->execModal(&wizard, wizard.objectName());
}

void ShowLearnedDeviceLists(FormVexaState &state, Services &services)
{
    TFormDeviceSelect2 lists(state, services, DeviceDialogOwner());
    CurrentDialogSeam()->execModal(&lists, lists.objectName());
}

void ShowDeviceFamilySwitch(FormVexaState &state, Services &)
{
    QWidget *owner = DeviceDialogOwner();
    // A minimised main window is reported by the flag and not used as parent, since a dialog can
    // stay hidden with a minimised parent.
    TFormSwitch dialog(state, owner && owner->isMinimized(),
                       owner && !owner->isMinimized() ? owner : nullptr);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void ShowGarminAppOption(FormVexaState &state, Services &services, QObject *sender)
{
    TFormGarminDrive app(state, services, DeviceDialogOwner());
    // The null test keeps a missing sender from equalling a menu item that was not found.
    if (sender && sender == services.MainWindow->Component(QStringLiteral("M_TomTom_GarminDrive")))
        app.Button1->setText(GetText(QStringLiteral("FormOptions"), QStringLiteral("Button1"), QStringLiteral("OK")));
    CurrentDialogSeam()->execModal(&app, app.objectName());
}

bool AnyLearnedDeviceList()
{
    const struct
    {
        const char *section, *prefix;
    } lists[] = {{"TomTomDefinitions", "myTomTom"},
                 {"TomTomDefinitions", "noTomTom"},
                 {"GarminDefinitions", "myGarmin"},
                 {"GarminDefinitions", "noGarmin"}};
    // Stops at the first list with an entry; false means that all four were read and empty.
    for (const auto &l : lists) {
        if (!ReadLearnedList(QString::fromLatin1(l.section), QString::fromLatin1(l.prefix)).isEmpty())
            return true;
    }
    return false;
}
