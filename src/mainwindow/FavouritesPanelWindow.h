#pragma once
// The favourites panel on screen: hands the events of the favourites list
// (ListView2) and of the panel's buttons, the point list's add-to-favourites
// button and the Waypoint menu's item to the favourites panel logic
// (FavouritesPanel.h): selection, clicks, keys, info tips, the in-place
// rename, and points dragged from the point list and dropped on the list.
// Favourites dragged out of the list are dropped by the point list.

#include "FavouritesPanel.h"

#include <QObject>

class Services;
class TFormVexa;
struct FormVexaState;

class FavouritesPanelWindow : public QObject
{
public:
    FavouritesPanelWindow(FormVexaState &state, Services &services, TFormVexa &window);

    FavouritesPanel &Panel() { return panel_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Connect();

    FormVexaState &state_;
    Services &services_;
    TFormVexa &window_;
    FavouritesPanel panel_;
};
