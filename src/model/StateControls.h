#pragma once
// Controls as the program's logic sees them. The logic reads and sets these
// values without a window; a window that exists shows them.

#include <QImage>
#include <QString>

// A hidden label of a window that only carries a value.
struct StateLabel
{
    int Tag = 0;
    QString Caption;
};

// The mouse pointer over a control.
enum TCursor { crDefault, crHandPoint };

// A control whose state the logic sets: its place and width in pixels, its
// Tag, whether it is enabled, shown, pressed (a speed button) or checked (a
// menu item), its caption, its hint, its mouse pointer and the hidden image
// whose picture it shows.
struct StateControl
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Tag = 0;
    bool Enabled = true;
    bool Visible = true;
    bool Down = false;
    bool Checked = false;
    QString Caption;
    // The hint the logic gave; a null text leaves the control's own hint (the
    // one its window's translation gave it).
    QString Hint;
    TCursor Cursor = crDefault;
    QString Glyph;
};

// A control that starts hidden.
inline StateControl HiddenControl()
{
    StateControl control;
    control.Visible = false;
    return control;
}

// A control that starts at the given distance from the top of its panel.
inline StateControl PlacedControl(int top)
{
    StateControl control;
    control.Top = top;
    return control;
}

// A control that starts disabled.
inline StateControl DisabledControl()
{
    StateControl control;
    control.Enabled = false;
    return control;
}

// A hidden memo: its text and Tag.
struct StateMemo
{
    int Tag = 0;
    QString Text;
};

// A hidden image: its picture and Tag.
struct StateImage
{
    int Tag = 0;
    QImage Picture;
};

// A progress bar: its position between 0 and its maximum.
struct StateProgressBar
{
    int Position = 0;
    int Max = 100;
};
