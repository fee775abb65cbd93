// The navigator menu's device files and small commands (the devices
// service's): open from the navigator, its favourites and active route, the
// POI installation and update, the Garmin choice, the Garmin app option and
// the cloud account. Their keys work while their items are hidden.
#include "FormVexa.h"

#include "BuiltCommands.h"
#include "FormVexaState.h"
#include "Services.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

void TFormVexa::ConnectDeviceFileCommands()
{
    using D = ServicesDevices;
    const struct
    {
        const char *item;
        void (D::*handler)(QObject *);
    } commands[] = {
        {"M_TomTom_Open", &D::M_TomTom_OpenClick},
        {"M_Interphone_Open", &D::M_TomTom_OpenClick},
        {"M_TomTom_OpenFav", &D::M_TomTom_OpenFavClick},
        {"M_TomTom_RouteActive_Open", &D::M_TomTom_RouteActive_OpenClick},
        {"M_TomTom_RouteActive_Delete", &D::M_TomTom_RouteActive_DeleteClick},
        {"M_TomTom_POI_Install", &D::M_TomTom_POI_InstallClick},
        {"M_TomTom_POI_POIManagement", &D::M_TomTom_POI_InstallClick},
        {"M_TomTom_POI_Update", &D::M_TomTom_POI_UpdateClick},
        {"M_TomTom_GarminDrive", &D::M_TomTom_GarminDriveClick},
        {"M_TomTom_GarminSelect", &D::M_TomTom_GarminSelectClick},
        {"M_TomTom_NavCloud", &D::M_TomTom_NavCloudClick},
    };
    for (const auto &command : commands) {
        QAction *item = findChild<QAction *>(QLatin1String(command.item));
        if (!item)
            continue;
        const auto handler = command.handler;
        connect(item, &QAction::triggered, this, [this, item, handler] {
            ((*services_.Devices).*handler)(item);
            ShowControlState();
        });
        item->setEnabled(true);
        MarkBuilt(item);
        // Qt switches off the key of a hidden item: the window carries the
        // key and the item only shows it.
        if (!item->shortcut().isEmpty()) {
            auto *key = new QAction(this);
            key->setObjectName(item->objectName() + QStringLiteral("_Key"));
            key->setShortcut(item->shortcut());
            key->setShortcutContext(Qt::WindowShortcut);
            item->setShortcutContext(Qt::WidgetShortcut);
            addAction(key);
            // A long operation that disables the menus stops the key too.
            connect(key, &QAction::triggered, this, [this, item] {
                if (state_.M_TomTom.Enabled)
                    item->trigger();
            });
        }
    }
    if (auto *button = PanelButtons->findChild<QToolButton *>(QStringLiteral("SpeedButtonPOIs"))) {
        button->setText(QStringLiteral("POIs"));
        QAction *install = findChild<QAction *>(QStringLiteral("M_TomTom_POI_Install"));
        connect(button, &QToolButton::clicked, this, [this, button] {
            services_.Devices->M_TomTom_POI_InstallClick(button);
            ShowControlState();
        });
        button->setEnabled(install->isEnabled());
        MarkBuilt(button);
    }
}
