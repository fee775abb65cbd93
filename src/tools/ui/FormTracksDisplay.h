#pragma once
// The itineraries window (TFormTracksDisplay, "Display routes"): on its first
// page the user's own itineraries that every map draws in their colours
// (add route files, remove, colour of each and default colour, brightness,
// show one on the map, the display switch), on its second the routes with
// video of the data server. Row colours and the files change at once; the
// first page's other settings are stored by Close (or Esc) only, the video
// choices on every way of closing. The maps repaint their permanent routes
// afterwards.

#include "Colours.h"

#include <QDialog>
#include <QPointer>

struct FormVexaState;
class Services;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTreeWidget;

class TFormTracksDisplay : public QDialog
{
public:
    // page: ServicesPlanning::TracksDisplayPage. preferencesSwitch: the
    // Preferences dialog's own display switch when it opened this window
    // (kept in step; Options/MTracksDisplay is then left to that dialog).
    TFormTracksDisplay(FormVexaState &state, Services &services, int page, QCheckBox *preferencesSwitch,
                       QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    QTreeWidget *lvwRoutes;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7;
    QScrollBar *ScrollBarColor;
    QLabel *PanelColor;
    QCheckBox *CheckBox34;
    QListWidget *CheckListBox1;

    // The names in row order and their colours ("#rrggbb").
    QStringList Names() const { return names_; }
    QStringList Colours() const { return colours_; }
    TColor DefaultColour() const { return default_; }
    // The colour swatch row i shows.
    TColor SwatchColour(int row) const;

    void FillListBoxWithTracks();
    void Button2Click(); // Add...
    void Button3Click(); // Remove
    void Button5Click(); // Search
    void Button7Click(); // row colour
    void Button6Click(); // default colour
    void Button4Click(); // alpine passes
    void Button1Click(); // Close
    void SelectAll();    // Ctrl+A

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    void done(int result) override;

private:
    void InsertRow(int index, const QString &name, const QString &colour);
    void RemoveRow(int index);
    QList<int> SelectedRows() const;
    void lvwRoutesSelectItem();
    void ScrollBarColorChange();
    void ShowPanelColour();
    void RightScrollBar();
    void UpdateVideoRoutes();

    FormVexaState &state_;
    Services &services_;
    QPointer<QCheckBox> preferencesSwitch_;
    bool fromPreferences_ = false;
    bool closed_ = false;
    QStringList names_, colours_;
    TColor default_ = 0;
};
