/*
 * Declares the class that answers calls on the ServicesEditing interface with the real list
 * editing. Callers need only the base class; each override replaces one of its operations and
 * works on the state and services given at construction. The menu handlers share one shape, taking
 * the object that sent the click, which is null or the main window when code runs the command
 * itself.
 */
#pragma once
// The waypoint list editing as the main window reaches it (Services::Editing):
// the operations built so far; the rest keep the recording defaults.

#include "ServicesEditing.h"

// Forward declarations are enough here, since the class holds only references to both types.
struct FormVexaState;
class Services;

class EditingServices : public ServicesEditing
{
public:
    // Both objects are kept by reference and not owned, so they must outlive this one.
    EditingServices(FormVexaState &state, Services &services) : state_(state), services_(services) {}

    void AddThisItem(int position, const QString &displayName, const QString &pointLine,
                     bool select) override;
    void RemoveThisItem(int position) override;
    bool IsFileOfPOI(const QString &extension) override;
    void DoAutoNumbering(bool forced, bool fileIsOpening) override;
    void AutoNumberingToAll() override;
    // To be called before the change it guards; a caller that gets false should leave the document
    // as it is.
    bool MaakUndoPunt(int action) override;
    void DoUndo() override;
    void DoRedo() override;
    QString NaamWijzigen(int row, const QString &name, int autoNum) override;
    void ShowRenameDialog(const QString &label, const QString &name, const QString &phone,
                          bool phoneRow) override;
    void ListView1SelectItem(int row, bool selected) override;
    void Knoppen_Weergeven(int pointIndex) override;
    void TimerSelectTimer() override;
    void MM_SimpleTabsClick(QObject *sender) override;
    void M_Waypoint_ImageClick(QObject *sender) override;
    void M_Waypoint_RemoveClick(QObject *sender) override;
    void M_Waypoint_MoveupClick(QObject *sender) override;
    void M_Waypoint_MovedownClick(QObject *sender) override;
    void M_Waypoint_ClosePopUpClick(QObject *sender) override;
    void M_Waypoint_FirstClick(QObject *sender) override;
    void M_Waypoint_TurnClick(QObject *sender) override;
    void M_Waypoint_SelectallClick(QObject *sender) override;
    void M_Waypoint_SoundClick(QObject *sender) override;
    void M_Waypoint_EditClick(QObject *sender) override;
    void ToggleLegFlag(int kind) override;
    void M_Waypoint_SearchInListClick(QObject *sender) override;
    void SortPOIs() override;
    void ShowFormMaxWaypoints() override;
    void ShowFormReduceWaypoints() override;
    void SetClipBoardMode(int mode) override;
    void M_Waypoint_CutClick(QObject *sender) override;
    void M_Waypoint_CopyClick(QObject *sender) override;
    void M_Waypoint_PasteClick(QObject *sender) override;
    void M_Waypoint_Add_FromFileClick(QObject *sender) override;
    void M_Waypoint_Add_FromPictureClick(QObject *sender) override;
    void M_Waypoint_Add_ManuallyClick(QObject *sender) override;
    void LeesDezeIn() override;

private:
    FormVexaState &state_;
    Services &services_;
};
