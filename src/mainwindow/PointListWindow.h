#pragma once
// The main window's visible point list on screen: the list widget ListView1
// shows the state's visible list (names, icons, selection) and hands its
// events to the point-list logic (PointList.h): selection, clicks, the
// in-place rename, drag and drop, tool tips, keys and the pop-up menu
// PopupMenuNameDetails. It also binds the per-point controls beside the list
// and the main-window extras that share the list's menus (name details,
// simple tabs, the drop-window toggle, donation and web-shop buttons, the POI
// icon command).

#include "TListView.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>

class QTreeWidget;
class Services;
class TFormVexa;
struct FormVexaState;

class PointListWindow : public QObject
{
    Q_OBJECT
public:
    PointListWindow(FormVexaState &state, Services &services, TFormVexa &window);

    // Shows the state's visible list and the per-point controls on the
    // widgets (rebuilding rows only when they changed).
    void Refresh();
    // Scrolls the row into view.
    void MakePointVisible(int row);
    // Starts the in-place rename of the selected row.
    void StartRename();
    // True while the list's in-place editor is open.
    bool Editing() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Connect();
    void SelectionChanged(const QList<int> &selected, const QList<int> &deselected);
    void Drop(QObject *source, int target);
    void PopupNames(const QPoint &at);
    void TypeToSearch(const QString &text);
    void Tick();
    void EditTimer();
    void FocusAfterPaste();
    int RowAt(const QPoint &viewportPos) const;

    FormVexaState &state_;
    Services &services_;
    TFormVexa &window_;
    QTreeWidget *list_;
    bool syncing_ = false;
    // What the widget shows: the rows, and the POI icons in use.
    QList<TListItem> shown_;
    bool shownPoi_ = false;
    QList<QImage> shownIcons_;
    QList<QIcon> poiIcons_;
    int editedRow_ = -1;
};
