#pragma once
// The Optimise command as the user meets it: the dialog, then the local path
// (close points grouped, the heuristics on the group leaders, the groups put
// back together) or, for 10 points or more without the fast option, the
// ordering page in job browser 2; both end in one write-back into the current
// document, which one undo takes back.
//
// Every coordinate is checked before anything changes; the numbering, the
// main window and the cursor come back on every way out.

#include "Optimizer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct FormVexaState;
class Services;
class TFormMaps;
class TListView;
class QWidget;

// What a point keeps through a reorder: its line, note and sound.
struct TRowSnapshot
{
    QString line, note, sound;
};

// The groups of close points: one per remaining row, in row order; a group
// holds its leader's line first, then the lines set aside for it, highest
// input row first. A row joins the group of the first earlier leader that
// lies strictly less than 50 m away; it is compared with leaders only. The
// rows keepApartA and keepApartB (-1 for none) never end in one group.
// groupOfRow, when given, gets the group of every input row.
QList<QStringList> GroupClosePoints(const QStringList &rows, int keepApartA = -1, int keepApartB = -1,
                                    QList<int> *groupOfRow = nullptr);

// The ordering page's answer made whole: the page orders the count - 2
// locations that are neither start nor end, each counted without those two.
// Gives start, the intermediates in the page's order, end, joined by ",";
// empty unless the answer is a permutation of 0..count-3 and start and end are
// two different locations of 0..count-1.
QString AddFirstAndLast(const QString &answer, int start, int end, int count);

// The list image of a point line's type: the base kind (flags off, 4 as 0).
int OptimizedImageIndex(int type);

// The notes (and sounds) of the new rows: each takes the first unused entry
// of the snapshot with the same coordinates (as numbers) and the same name
// field; a row without one gets empty texts.
QList<TRowSnapshot> MatchRowSnapshots(const QStringList &newLines, const QList<TRowSnapshot> &snapshot);

class TOptimizeEntry
{
public:
    TOptimizeEntry(FormVexaState &state, Services &services);

    TOptimizeSettings settings;
    // The notes snapshot of the current run, one entry per document row.
    QList<TRowSnapshot> myNotes;

    // The dialog: fills settings (mode 0 when cancelled). The default shows
    // TFormOptimize through the dialog seam.
    std::function<void(TFormMaps &form, TListView &rows)> AskSettings;
    // Prepares the optimiser of the local path (road tuning, event pump).
    std::function<void(TOptimizer &)> ConnectLocal;
    // Escape pressed while the busy window is the active window.
    std::function<bool()> EscapePressed;
    // The wait for the ordering page: Options/OptimizeOrderWaitSeconds
    // (default 120, at least 1) and the poll interval.
    int OrderWaitMs = 120000;
    int PollMs = 100;

    void PrepareOptimize(QWidget *mainWindow, TListView *pointList);
    // The two paths; true when the document took a new order.
    bool OptimizeWaypoints(int start, int mode);
    bool OptimizeWaypointsNew(int start, int mode);

private:
    bool CheckCoordinates(const TListView &rows);
    void TakeSnapshot(const TFormMaps &form);
    // The write-back; false (nothing changed) when no undo snapshot could be
    // taken.
    bool WriteBack(TFormMaps &form, const QStringList &newStrings);
    void Finish(TFormMaps &form);

    FormVexaState &F_;
    Services &S_;
};
