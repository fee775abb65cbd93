// The window's side of the copy to a navigator: the menu items, the copy tool
// button with its right-click pop-ups, and the pop-ups' items
// (CopyModeMenus.h).

#include "FormVexa.h"

#include "BuiltCommands.h"
#include "CopyModeMenus.h"
#include "FormVexaState.h"
#include "Services.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

void TFormVexa::ConnectCopyCommands()
{
    for (const char *name : {"M_TomTom_Copy", "M_TomTom_RouteActive_Save", "M_Interphone_Copy"}) {
        auto *item = findChild<QAction *>(QLatin1String(name));
        if (!item)
            continue;
        // A menu click is a command of its own: a run of the tool button
        // that found no device does not hold it back.
        connect(item, &QAction::triggered, this, [this, item] {
            state_.GeenTweedeOpdracht = 0;
            services_.Devices->M_TomTom_CopyClick(item);
        });
        MarkBuilt(item);
    }

    auto *copy = findChild<QAction *>(QStringLiteral("MM_TomTom_Copy"));
    auto *active = findChild<QAction *>(QStringLiteral("MM_TomTom_RouteActive_Save"));
    auto *tracks = findChild<QAction *>(QStringLiteral("MM_Garmin_Copy_Tracks"));
    auto *waypoints = findChild<QAction *>(QStringLiteral("MM_Garmin_Copy_Waypoints"));
    // Qt has flipped the clicked item already; the toggles start from the
    // state before the click.
    const auto toggle = [](QAction *first, QAction *second, bool firstClicked,
                           void (*rule)(bool &, bool &, bool)) {
        bool a = firstClicked ? !first->isChecked() : first->isChecked();
        bool b = firstClicked ? second->isChecked() : !second->isChecked();
        rule(a, b, firstClicked);
        first->setChecked(a);
        second->setChecked(b);
    };
    connect(copy, &QAction::triggered, this, [=] { toggle(copy, active, true, ToggleCopyRouteItem); });
    connect(active, &QAction::triggered, this, [=] { toggle(copy, active, false, ToggleCopyRouteItem); });
    connect(tracks, &QAction::triggered, this,
            [=] { toggle(tracks, waypoints, true, ToggleGarminCopyItem); });
    connect(waypoints, &QAction::triggered, this,
            [=] { toggle(tracks, waypoints, false, ToggleGarminCopyItem); });
    // The pop-ups' items follow no control rule: they are always available.
    for (QAction *item : {copy, active, tracks, waypoints}) {
        MarkBuilt(item);
        item->setEnabled(true);
    }

    auto *button = findChild<QToolButton *>(QStringLiteral("SpeedButton15"));
    auto *copyItem = findChild<QAction *>(QStringLiteral("M_TomTom_Copy"));
    connect(button, &QToolButton::clicked, this, [=, this] {
        CopyButtonClick(state_, services_, copyItem, active, copy->isChecked(), active->isChecked());
    });
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this, [this](const QPoint &) {
        const QString name = CopyButtonPopup(state_, services_);
        if (name == u"PopupMenuCopyRoute")
            PopupMenuCopyRoute->popup(QCursor::pos());
        else if (name == u"PopupMenuCopyRouteGarmin")
            PopupMenuCopyRouteGarmin->popup(QCursor::pos());
    });
    MarkBuilt(button);
}
