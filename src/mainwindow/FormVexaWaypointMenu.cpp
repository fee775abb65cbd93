// The Waypoint menu's list commands and the buttons beside the point list
// that do the same, connected to the editing service (WaypointCommands.h).
#include "FormVexa.h"

#include "BuiltCommands.h"
#include "EarthCapture.h"
#include "FormVexaState.h"
#include "PointListWindow.h"
#include "Services.h"

#include "AppGlobals.h"
#include "WaypointCommands.h"
#include "WaypointListServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QTreeWidget>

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
        {"M_Waypoint_Cut", "SpeedButton16", [&editing](QObject *s) { editing.M_Waypoint_CutClick(s); }},
        {"M_Waypoint_Copy", "SpeedButton17", [&editing](QObject *s) { editing.M_Waypoint_CopyClick(s); }},
        {"M_Waypoint_Paste", "SpeedButton18", [&editing](QObject *s) { editing.M_Waypoint_PasteClick(s); }},
        {"M_Waypoint_Add_FromFile", nullptr,
         [&editing](QObject *s) { editing.M_Waypoint_Add_FromFileClick(s); }},
        {"M_Waypoint_Add_Manually", nullptr,
         [&editing](QObject *s) { editing.M_Waypoint_Add_ManuallyClick(s); }},
        {"M_Waypoint_Add_FromPicture", "ButtonAddFromPic",
         [&editing](QObject *s) { editing.M_Waypoint_Add_FromPictureClick(s); }},
        {"M_Waypoint_Retrieve_Activate", nullptr,
         [this](QObject *) { SetEarthCapture(state_, services_, true); }},
        {"M_Waypoint_Retrieve_Hold", nullptr,
         [this](QObject *) { SetEarthCapture(state_, services_, false); }},
        {"M_Waypoint_Moveup", "UpDown1_", [&editing](QObject *s) { editing.M_Waypoint_MoveupClick(s); }},
        {"M_Waypoint_Movedown", "UpDown2_", [&editing](QObject *s) { editing.M_Waypoint_MovedownClick(s); }},
        {"M_Waypoint_Edit", nullptr, [&editing](QObject *s) { editing.M_Waypoint_EditClick(s); }},
        {"M_Waypoint_First", nullptr, [&editing](QObject *s) { editing.M_Waypoint_FirstClick(s); }},
        {"M_Waypoint_Turn", "BitBtn1_", [&editing](QObject *s) { editing.M_Waypoint_TurnClick(s); }},
        {"M_Waypoint_Sound", "SpeedButtonSound",
         [&editing](QObject *s) { editing.M_Waypoint_SoundClick(s); }},
        {"M_Waypoint_ClosePopUp", nullptr, [&editing](QObject *s) { editing.M_Waypoint_ClosePopUpClick(s); }},
        {"M_Waypoint_Selectall", nullptr,
         [this, &editing](QObject *s) { SelectAllPointsOrFavourites(editing, s); }},
        {"M_Waypoint_Rename", "Button5_", [this, &editing](QObject *s) { RenamePointInPlace(editing, s); }},
        {"M_Waypoint_SearchOnMap", nullptr, [this](QObject *) { SearchOnMap(state_, services_); }},
        {nullptr, "SpeedButtonMakeNotes",
         [this](QObject *) {
             if (state_.CurrentFormMaps)
                 services_.POIs->ShowFormWaypointNotes();
         }},
        {"M_Waypoint_SoundGPI", nullptr,
         [this](QObject *) {
             if (state_.CurrentFormMaps)
                 services_.POIs->ShowFormGpiSound();
         }},
        {nullptr, "SpeedButtonSkip", [&editing](QObject *) { editing.ToggleLegFlag(1); }},
        {nullptr, "SpeedButtonHW", [&editing](QObject *) { editing.ToggleLegFlag(2); }},
        {nullptr, "SpeedButtonTR", [&editing](QObject *) { editing.ToggleLegFlag(3); }},
    };
    // After a command: the controls, and the list with its rows and the
    // coordinate panels (their text and font).
    const auto showResult = [this] {
        ShowControlState();
        if (pointList_)
            pointList_->Refresh();
    };
    for (const auto &command : commands) {
        const auto run = command.run;
        if (command.item) {
            if (auto *item = findChild<QAction *>(QLatin1String(command.item))) {
                connect(item, &QAction::triggered, this, [item, run, showResult] {
                    run(item);
                    showResult();
                });
                MarkBuilt(item);
            }
        }
        if (command.button) {
            if (auto *button = findChild<QAbstractButton *>(QLatin1String(command.button))) {
                connect(button, &QAbstractButton::clicked, this, [button, run, showResult] {
                    run(button);
                    showResult();
                });
                MarkBuilt(button);
            }
        }
    }
    SetWaypointMenuKeys();
    ConnectWaypointAndViewMenuOpening();
}

// Over the favourites list Ctrl+A selects the favourites, elsewhere the points.
void TFormVexa::SelectAllPointsOrFavourites(ServicesEditing &editing, QObject *sender)
{
    if (ListView2 && ListView2->hasFocus()) {
        QTreeWidgetItem *first = ListView2->topLevelItem(0);
        if (!first)
            return;
        ListView2->selectAll();
        ListView2->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
        ListView2->scrollToItem(first);
        services_.Devices->ListView2SelectItem(0, true);
        return;
    }
    editing.M_Waypoint_SelectallClick(sender);
}

// The marker pop-up closes, then the row's caption is edited in place.
void TFormVexa::RenamePointInPlace(ServicesEditing &editing, QObject *sender)
{
    if (state_.ListView1.SelCount() != 1 || !state_.Button5_.Enabled || !pointList_)
        return;
    editing.M_Waypoint_ClosePopUpClick(sender);
    pointList_->StartRename();
}

// The keys of the Waypoint menu's move and hidden items, and the items no
// control state rules.
void TFormVexa::SetWaypointMenuKeys()
{
    // The move items' keys.
    const struct
    {
        const char *item;
        Qt::Key key;
    } moveKeys[] = {{"M_Waypoint_Moveup", Qt::Key_F10}, {"M_Waypoint_Movedown", Qt::Key_F11}};
    for (const auto &key : moveKeys) {
        if (auto *item = findChild<QAction *>(QLatin1String(key.item)); item && item->shortcut().isEmpty())
            item->setShortcut(QKeySequence(key.key));
    }

    // No control state rules the items of the Add and Retrieve submenus; the
    // handlers check.
    for (const char *name : {"M_Waypoint_Add_FromFile", "M_Waypoint_Add_Manually",
                             "M_Waypoint_Retrieve_Activate", "M_Waypoint_Retrieve_Hold"}) {
        if (auto *item = findChild<QAction *>(QLatin1String(name)))
            item->setEnabled(true);
    }

    // The hidden items' keys (a hidden item's own shortcut does not fire).
    // A text box that takes Ctrl+A itself keeps it.
    const struct
    {
        const char *item;
        QKeySequence keys;
    } hiddenKeys[] = {{"M_Waypoint_ClosePopUp", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                      {"M_Waypoint_Selectall", QKeySequence(Qt::CTRL | Qt::Key_A)}};
    for (const auto &key : hiddenKeys) {
        auto *item = findChild<QAction *>(QLatin1String(key.item));
        if (!item)
            continue;
        item->setEnabled(true); // no control state rules it; the handler checks
        auto *shortcut = new QShortcut(key.keys, this);
        connect(shortcut, &QShortcut::activated, item, &QAction::trigger);
    }
}

// What the Waypoint and View menus change as they open.
void TFormVexa::ConnectWaypointAndViewMenuOpening()
{
    // Opening the Waypoint menu: the GPI sound item takes the sound item's
    // caption and shows, enabled, while a Garmin POI file is the current
    // document (the sound item itself is for routes only).
    if (M_Waypoint) {
        connect(M_Waypoint, &QMenu::aboutToShow, this, [this] {
            auto *sound = findChild<QAction *>(QStringLiteral("M_Waypoint_Sound"));
            auto *gpi = findChild<QAction *>(QStringLiteral("M_Waypoint_SoundGPI"));
            if (!gpi)
                return;
            const bool garmin = state_.CurrentFormMaps && state_.ActiveEnding().toLower() == u".gpi";
            if (sound)
                gpi->setText(sound->text());
            gpi->setEnabled(garmin);
            gpi->setVisible(garmin);
        });
    }
    // Opening the View menu: the Google Maps item follows the show-all item
    // and is hidden for POI lists.
    if (M_View) {
        connect(M_View, &QMenu::aboutToShow, this, [this] {
            auto *all = findChild<QAction *>(QStringLiteral("M_Waypoint_ShowAll"));
            auto *google = findChild<QAction *>(QStringLiteral("M_Extra_GoogleSite"));
            if (!google)
                return;
            if (all)
                google->setText(all->text() + QStringLiteral(" (Google Maps)..."));
            google->setVisible(!IsFileOfPOI(state_.ActiveEnding().right(4)));
        });
    }
}
