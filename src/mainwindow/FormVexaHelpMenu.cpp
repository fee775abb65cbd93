// The window's side of the Help menu and of the TomTom and Interphone menus'
// drop-down state (HelpMenus.h), and the TomTom menu's HOME and splash screen
// commands.

#include "FormVexa.h"

#include "BuiltCommands.h"
#include "HelpMenus.h"
#include "HomePackage.h"
#include "Services.h"
#include "ui/FormSplashScreen.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <functional>
#include <utility>

void TFormVexa::ConnectHelpAndDeviceMenus()
{
    helpMenus_ = std::make_unique<HelpMenus>(state_, services_, *this);
    HelpMenus *menus = helpMenus_.get();
    connect(M_Help, &QMenu::aboutToShow, this, [menus, this] { menus->M_HelpClick(M_Help); });
    connect(M_TomTom, &QMenu::aboutToShow, this, [menus, this] { menus->M_TomTomClick(M_TomTom); });
    connect(M_Interphone, &QMenu::aboutToShow, this,
            [menus, this] { menus->M_InterphoneClick(M_Interphone); });

    auto *help = findChild<QAction *>(QStringLiteral("M_Help_GoogleTomTom"));
    connect(help, &QAction::triggered, this, [menus, help] { menus->M_Help_GoogleTomTomClick(help); });
    MarkBuilt(help);
    if (auto *button = findChild<QToolButton *>(QStringLiteral("SpeedButton10"))) {
        connect(button, &QToolButton::clicked, this,
                [menus, button] { menus->M_Help_GoogleTomTomClick(button); });
        MarkBuilt(button);
        button->setEnabled(true);
    }
    help->setEnabled(true);

    auto *about = findChild<QAction *>(QStringLiteral("M_Help_About"));
    connect(about, &QAction::triggered, this, [this] { services_.Online->ShowFormAbout(); });
    MarkBuilt(about);
    about->setEnabled(true);

    // The update check (the menu's rule enables it when the Help menu opens),
    // the message to users, support and the instruction videos.
    const std::pair<const char *, std::function<void(QAction *)>> online[] = {
        {"M_Help_Update", [this](QAction *item) { services_.Online->CheckForUpdates(item); }},
        {"M_Help_Message",
         [this](QAction *) {
             services_.Online->IsNewMessageAvailable();
             services_.Online->DisplayMessage();
         }},
        {"M_Help_Support", [this](QAction *) { services_.Online->ShowFormSupport(); }},
        {"M_Help_Video", [this](QAction *) { services_.Online->ShowFormVideoInstructions(); }},
    };
    for (const auto &[name, run] : online) {
        auto *item = findChild<QAction *>(QLatin1String(name));
        connect(item, &QAction::triggered, this, [item, run = run] { run(item); });
        MarkBuilt(item);
        if (QLatin1String(name) != QLatin1String("M_Help_Update"))
            item->setEnabled(true);
    }

    auto *reset = findChild<QAction *>(QStringLiteral("M_Help_Reset"));
    connect(reset, &QAction::triggered, this, [menus, reset, this] {
        if (menus->M_Help_ResetClick(reset))
            close();
    });
    MarkBuilt(reset);
    reset->setEnabled(true);

    // The TomTom HOME package and the splash screen.
    const std::pair<const char *, std::function<void()>> tomTom[] = {
        {"M_TomTom_CopyHOME", [this] { M_TomTom_CopyHOMEClick(state_, services_); }},
        {"M_TomTom_RunHOME", [this] { M_TomTom_RunHOMEClick(services_); }},
        {"M_TomTom_SplashScreen", [this] { M_TomTom_SplashScreenClick(state_, services_); }},
    };
    for (const auto &[name, run] : tomTom) {
        auto *item = findChild<QAction *>(QLatin1String(name));
        connect(item, &QAction::triggered, this, run);
        MarkBuilt(item);
        // The copy follows the document's state; the others are always there.
        if (QLatin1String(name) != QLatin1String("M_TomTom_CopyHOME"))
            item->setEnabled(true);
    }

    // The route-track trail and its colour, with the item as sender.
    for (const char *name : {"M_TomTom_Tracks_Copy", "M_TomTom_Tracks_Color"}) {
        auto *item = findChild<QAction *>(QLatin1String(name));
        const bool copy = QLatin1String(name) == QLatin1String("M_TomTom_Tracks_Copy");
        connect(item, &QAction::triggered, this, [this, item, copy] {
            if (copy)
                services_.Devices->M_TomTom_Tracks_CopyClick(item);
            else
                services_.Devices->M_TomTom_Tracks_ColorClick(item);
        });
        MarkBuilt(item);
        // The copy follows the document's state; the colour is always there.
        if (!copy)
            item->setEnabled(true);
    }
}
