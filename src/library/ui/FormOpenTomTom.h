#pragma once
// The navigator's file picker (TFormOpenTomTom, "Open from TomTom"): the
// lists of OpenFromNavigator on three tabs (routes, POI files or Garmin
// databases, Garmin GPI files), captions and title in the device family's
// wording, the first tab with entries in front. OK (or a double click) opens
// the chosen entry and closes the window; without a choice it beeps.
//
// Shown modally by LibraryServices::ShowFormOpenTomTom; the lists are read
// afresh at every showing.

#include "OpenFromNavigator.h"

#include <QDialog>

#include <array>

class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

class TFormOpenTomTom : public QDialog
{
public:
    TFormOpenTomTom(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    OpenFromNavigator picker;

    QTabWidget *PageControl1;
    std::array<QWidget *, OpenFromNavigator::kTabs> TabSheets{}; // TabSheet1..3
    std::array<QListWidget *, OpenFromNavigator::kTabs> Lists{}; // ListBox1, ListBox2, ListBox4
    QPushButton *Button1, *Button2;

    // The tab of the list in front (0 routes, 1 POI files, 2 GPI files).
    int CurrentTab() const;
    void ShowTab(int tab);
    // Opens the chosen entry of the list in front and closes the window; a
    // beep and the focus to the list without one.
    void Button1Click();
};
