/*
 * Opens the favourites and cloud dialogs and runs the favourites panel commands for the devices
 * service. The dialogs work on the long-lived flow_ and sets_ members, while a panel call builds a
 * FavouritesPanel for that call alone, so nothing can be kept in the panel object between calls. A
 * leading :: reaches the free function where a member has the same name.
 */
#include "TransferServices.h"

#include "FavouritesBackup.h"
#include "FavouritesPanel.h"
#include "ui/CloudAccountDialogs.h"
#include "ui/FavouriteSetsDialog.h"
#include "ui/FormDelete.h"

#include "FormVexaState.h"
#include "Services.h"

TransferServices::TransferServices(FormVexaState &state, Services &services)
    : state_(state), services_(services), store_(state, services), device_(state, services, store_),
      sets_(state, services, store_, device_), flow_(state, services, store_, device_), trail_(state, services),
      files_(state, services, device_), copy_(state, services)
{
}

void TransferServices::ShowFormNavCloud(bool independent)
{
    ::ShowFormNavCloud(flow_, independent);
}

void TransferServices::ShowFormDevice()
{
    // The chosen language is asked for only while this holds; otherwise the dialog gets an empty
    // string.
    const bool preferencesOpen = state_.BezigMetVoorkeuren == 1;
    ::ShowFormDevice(flow_, preferencesOpen,
                     preferencesOpen ? services_.Preferences->ChosenLanguage() : QString());
}

void TransferServices::FavButton2Click()
{
    FavouritesPanel(state_, services_).FavButton2Click();
}

void TransferServices::FavButton5Click()
{
    BackupFavourites(state_, services_);
}

bool TransferServices::SelectFavouriteRow(int row)
{
    return FavouritesPanel(state_, services_).SelectFavouriteRow(row);
}

int TransferServices::SelectFavouritesNamed(const QString &name)
{
    return FavouritesPanel(state_, services_).SelectFavouritesNamed(name);
}

void TransferServices::ListView2SelectItem(int, bool)
{
    FavouritesPanel(state_, services_).ListView2SelectItem();
}

bool TransferServices::ShowFormSelFavSet()
{
    return ::ShowFormSelFavSet(sets_, state_, services_);
}

// A null sender is allowed and gives an empty name.
void TransferServices::M_TomTom_DeleteClick(QObject *sender)
{
    ::M_TomTom_DeleteClick(state_, services_, sender ? sender->objectName() : QString());
}
