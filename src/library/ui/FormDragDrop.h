#pragma once
// The drop window (TFormDragDrop, "Drag & Drop"): a small always-on-top tool
// window that stands in for the minimised main window. Files dropped on it
// bring the main window back and take the main window's own drop road (as
// files dropped on its logo do); "Don't show" switches the feature off.
//
// The main window drives its life through LibraryServices (its drop-window
// button SpeedButton26 and its minimising and restoring); lblDragDrop's Tag
// is 1 while it exists. Its position is kept in DragDrop/Left and Top.

#include <QWidget>

struct FormVexaState;
class Services;
class QCheckBox;
class QLabel;
class QMimeData;

class TFormDragDrop : public QWidget
{
public:
    TFormDragDrop(FormVexaState &state, Services &services);
    ~TFormDragDrop() override;

    QLabel *Image1, *lblCaption;
    QCheckBox *CheckBox1;

    // "Don't show": Main/DragDropWindow "0", the main window's button
    // released, the window closed.
    void CheckBox1Click();
    // Handles one drop: ignored while a file is being opened; otherwise the
    // main window comes back in its state before minimising and opens the
    // files as its own drop road does.
    void FileDropped(const QMimeData *data);

    // The drop picture, 149 x 135 pixels.
    static QPixmap Picture();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    FormVexaState &state_;
    Services &services_;
};
