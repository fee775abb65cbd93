#pragma once
// The favourite-notes dialog (TFormFavoriteNotes, "Favorite Notes"): the
// favourite's name in bold red and its note in a text box. It is placed with
// its top-left corner at the mouse pointer, kept within the screen's height.
// OK (also Ctrl+S in the text box) accepts, Cancel (also Esc) rejects; the
// caller stores the note.

#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormFavoriteNotes : public QDialog
{
public:
    TFormFavoriteNotes(const QString &name, const QString &note, QPoint mouse, QWidget *parent = nullptr);

    // The note as typed, line breaks as "\n".
    QString NoteText() const;

    QString myFavLat, myFavLon, myFavNaam;
    QLabel *Label1;
    QPlainTextEdit *Memo1;
    QPushButton *Button1, *Button2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
