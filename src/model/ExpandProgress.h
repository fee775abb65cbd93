#pragma once
// What an expansion along the route's track shows while it runs, and how the
// user steers it: the busy window with its phase bar, its row bar and its one
// button (Cancel while the points are inserted, "skip finding waypoint names"
// while their names are looked up), and the names page that finds the name of
// a place. The main window shows the busy window; tests script it.

#include <QString>

class ExpandProgress
{
public:
    virtual ~ExpandProgress() = default;
    virtual void Phase(int) {}          // the phase bar (ProgressBar2)
    virtual void Range(int) {}          // the row bar's maximum (ProgressBar1)
    virtual void Position(int) {}       // the row bar's position
    virtual void Advance() {}           // the row bar one step further
    virtual bool Cancelled() = 0;       // handles pending events; true once Cancel was pressed
    virtual void CancelOffered(bool) {} // Cancel enabled or not

    // The button becomes the skip button of the name lookup: the caption,
    // placed over the row bar, enabled.
    virtual void SkipOffered(const QString &) {}
    // Handles pending events; true when the skip button was pressed since the
    // last question. The press is taken (asked again: false) and the button
    // is disabled.
    virtual bool SkipPressed() { return false; }
    // The name of the place at the integer-form position (1/100000 degree),
    // fit for a point line's name field; defaultName when the page finds
    // none, does not answer in time or the user pressed the button. number
    // counts the looked-up rows from 1.
    virtual QString GetName(const QString &, const QString &, const QString &defaultName, int)
    {
        return defaultName;
    }
};
