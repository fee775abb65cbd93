// The Waypoint menu's list commands and the buttons beside the point list
// that do the same, connected to the editing service (WaypointCommands.h).
#include "FormVexa.h"

#include "BuiltCommands.h"
#include "Services.h"

#include <QAbstractButton>
#include <QAction>

#include <functional>

void TFormVexa::ConnectWaypointCommands()
{
    ServicesEditing &editing = *services_.Editing;
    const struct
    {
        const char *item, *button;
        std::function<void(QObject *)> run;
    } commands[] = {
        {"M_Waypoint_Remove", "Button3_", [&editing](QObject *s) { editing.M_Waypoint_RemoveClick(s); }},
        {"M_Waypoint_Moveup", "UpDown1_", [&editing](QObject *s) { editing.M_Waypoint_MoveupClick(s); }},
        {"M_Waypoint_Movedown", "UpDown2_", [&editing](QObject *s) { editing.M_Waypoint_MovedownClick(s); }},
        {"M_Waypoint_Edit", nullptr, [&editing](QObject *s) { editing.M_Waypoint_EditClick(s); }},
        {"M_Waypoint_First", nullptr, [&editing](QObject *s) { editing.M_Waypoint_FirstClick(s); }},
        {"M_Waypoint_Turn", "BitBtn1_", [&editing](QObject *s) { editing.M_Waypoint_TurnClick(s); }},
        {"M_Waypoint_Sound", nullptr, [&editing](QObject *s) { editing.M_Waypoint_SoundClick(s); }},
        {"M_Waypoint_ClosePopUp", nullptr, [&editing](QObject *s) { editing.M_Waypoint_ClosePopUpClick(s); }},
        {nullptr, "SpeedButtonSkip", [&editing](QObject *) { editing.ToggleLegFlag(1); }},
        {nullptr, "SpeedButtonHW", [&editing](QObject *) { editing.ToggleLegFlag(2); }},
        {nullptr, "SpeedButtonTR", [&editing](QObject *) { editing.ToggleLegFlag(3); }},
    };
    for (const auto &command : commands) {
        const auto run = command.run;
        if (command.item) {
            if (auto *item = findChild<QAction *>(QLatin1String(command.item))) {
                connect(item, &QAction::triggered, this, [this, item, run] {
                    run(item);
                    ShowControlState();
                });
                MarkBuilt(item);
            }
        }
        if (command.button) {
            if (auto *button = findChild<QAbstractButton *>(QLatin1String(command.button))) {
                connect(button, &QAbstractButton::clicked, this, [this, button, run] {
                    run(button);
                    ShowControlState();
                });
                MarkBuilt(button);
            }
        }
    }
}
