#pragma once
// The note of the selected point ("Waypoint Notes", TFormWaypointNotes):
// opened at the mouse pointer and kept on the screen, titled with the point's
// name without its position number, editing the document's note column
// (PointEntries.h). Ctrl+S is OK, Escape Cancel. In a preview or a read-only
// document the note can be read but not changed, and OK leaves the document
// as it was.

#include <QDialog>

struct FormVexaState;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormWaypointNotes : public QDialog
{
public:
    explicit TFormWaypointNotes(FormVexaState &state, QWidget *parent = nullptr);

    QLabel *Label1; // the point's name, bold red
    QPlainTextEdit *Memo1;
    QPushButton *Button1, *Button2;

    // OK: the note goes into the row's entry and the document is modified.
    void Button1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int Row() const;

    FormVexaState &state_;
};
