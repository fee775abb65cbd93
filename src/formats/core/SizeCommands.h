#pragma once
// The File menu's Size submenu and the POI sort: Reduce thins a route to the
// number of points a navigator takes (by the outside converter when it is
// installed, or by an even thinning in place), Expand fills a calculated
// route with shaping points along its roads and thins them back, Split cuts a
// route into parts saved as files of their own, and Sort orders a POI list by
// name. Plain logic on the main-window state; dialogs, pages and the other
// subsystems are reached through the services, so tests run it without a
// window.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QObject;
class Services;
struct FormVexaState;

// The rows the in-place thinning keeps of a list of `rows` rows, in order,
// for a target of `target` points (at least 2; a smaller target counts as 2).
// Row 0 and the last row always stay. Outside expand mode the result has
// exactly min(rows, target) rows. In expand mode (shaping given, one flag a
// row: the row is a shaping point the expansion added) only shaping points
// are thinned by the grid and the earlier points stay, unless they alone are
// too many: then further passes drop the row before the last until the
// target is met.
QList<int> ReduceKeptRows(int rows, int target, const QList<bool> *shaping = nullptr);

// The route length in a distance text: the number after its first two
// consecutive tabs, cut at the first blank and at the first "."; 0 when it
// is no number there, nothing when the text lacks one of those marks.
std::optional<int> ReduceDistanceOf(const QString &distanceText);

class SizeCommands
{
public:
    SizeCommands(FormVexaState &state, Services &services);

    // The sender chooses the mode: M_File_Expand (the expansion's own
    // thinning), M_File_SaveAs (to the configured maximum, undoable), the
    // main window "FormVexa" (to the configured maximum, no undo), anything
    // else the interactive reduce with its dialog.
    void M_File_ReduceClick(QObject *sender);
    void M_File_SizeClick(QObject *sender);
    void M_File_ExpandClick(QObject *sender);
    void M_File_SortClick(QObject *sender);
    void M_File_SplitClick(QObject *sender);

private:
    enum class ReduceMode { Expand, SaveAs, MainWindow, Interactive };
    void ThinInPlace(ReduceMode mode, int target);
    void LookUpNames();
    // What became of one part of a split.
    enum class PartWrite { Written, NoRows, Cancelled, Failed };
    // Writes the parts named in `names`, each from its rows of the document;
    // the main window is on again afterwards on every way out (a cancelled
    // GPX version question leaves it off for its caller).
    QList<PartWrite> WriteParts(const QStringList &names);

    FormVexaState &state_;
    Services &services_;
};
