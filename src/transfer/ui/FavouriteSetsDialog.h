#pragma once
// The favourite sets dialog (TFormSelFavSet, "Select set of Favorites"): a
// thin window over FavouriteSets. While the hourglass shows, its command
// buttons do nothing; opened from the Preferences it shows the language
// chosen there.

#include "FavouriteSets.h"

#include "Language.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class TFormSelFavSet : public QDialog
{
public:
    TFormSelFavSet(FavouriteSets &sets, FormVexaState &state, Services &services, QWidget *parent = nullptr);
    ~TFormSelFavSet() override;

    // Shows sets_.rows and the selected row.
    void ShowList();

    void Button1Click();      // OK
    void Button2Click();      // Cancel
    void Button3Click();      // Create
    void Button4Click();      // Remove
    void Button5Click();      // Rename
    void Button6Click();      // the device's favourites as a new set
    void Button7Click();      // open a file as a set
    void Button8Click();      // save the set to a file
    void SpeedButton1Click(); // another favourites folder
    void SpeedButton2Click(); // backup
    void SpeedButton3Click(); // restore

    QLabel *Label1, *Label2, *Label3, *Label4;
    QListWidget *ListBox1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3;

protected:
    void done(int result) override;
    void reject() override;

private:
    // The hourglass shows: a command is still at work.
    static bool Busy();
    // Runs a command on the selected row and shows the list it leaves.
    template <typename Command> void Run(Command command);

    FavouriteSets &sets_;
    Services &services_;
    LanguagePreview preview_;
};

// Shows the dialog modally through the dialog seam; true when the active set
// changed (the caller reloads the favourites).
bool ShowFormSelFavSet(FavouriteSets &sets, FormVexaState &state, Services &services);
