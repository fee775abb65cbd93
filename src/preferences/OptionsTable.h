#pragma once
// The settings of the Preferences dialog as data: for every control its page,
// its component name and caption, its section and key in the settings store,
// what it shows when the key is missing and on the first run, and its range.
// The dialog builds its pages from this table, reads every row when it opens
// and writes every row on OK; the rows of kind Custom are laid out by the
// dialog itself at their place in the table (their rules are in
// OptionsRules.h).

#include <QList>
#include <QString>
#include <QStringList>

enum class OptionKind {
    Check,        // checked for exactly 1
    CheckNonZero, // checked for any value but 0
    Choice,       // radio buttons, one value each
    Number,       // a number with a range
    Custom,       // laid out and read by the dialog
};

// The pages, in the order of their tabs.
enum OptionsPage { PageGeneral, PageAdding, PageWaypoints, PageFiles, PageGoogleEarth, PageMap, PageRoute };
inline constexpr int kOptionsPages = 7;

struct OptionSetting
{
    OptionsPage page;
    OptionKind kind;
    const char *controls; // component names; the buttons of a choice separated by "|"
    const char *captions; // their captions, separated alike
    const char *section = "";
    const char *key = "";
    int defaultValue = 0; // shown when the key is missing
    int firstRun = 0;     // shown on the first run
    const char *values = ""; // a choice: each button's value, separated by "|"
    int min = 0, max = 0;     // a number's range
    bool clampHigh = false;   // a number above max shows max (else the default)

    QStringList Controls() const { return QString::fromLatin1(controls).split(u'|'); }
    QStringList Captions() const { return QString::fromUtf8(captions).split(u'|'); }
    QList<int> Values() const;
};

// Every row, in the order of the pages and of the controls on them.
const QList<OptionSetting> &OptionSettings();
// The row of a control; nullptr when none.
const OptionSetting *FindOptionSetting(const QString &control);

// The value the row's control shows: the first-run value, or the stored value
// (the default when it is missing or outside the range).
int ShownOption(const OptionSetting &row, bool firstRun);
// Stores the value of a row's control.
void StoreOption(const OptionSetting &row, int value);
