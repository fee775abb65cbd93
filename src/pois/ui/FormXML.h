#pragma once
// The publish window ("Publish in XML", TFormXML): the current POI document
// published as one entry of a POI catalogue. The user types the entry's
// description, note, group, the web address of the POI file, its map, an icon
// address and the catalogue's path; Save writes a new catalogue or adds the
// entry to an existing one, and when the window then closes, the POI file and
// its icon are written beside the catalogue (never over files there), ready
// to be put on the site.
//
// The address, map and image fields show a grey placeholder while empty.
// Leaving the address field completes it to a ".ov2" address (one beep and a
// red ".OV2" marker beside it). A wrong field in Save only beeps and takes
// the focus.

#include <QDialog>
#include <QString>

struct FormVexaState;
class Services;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormXML : public QDialog
{
public:
    TFormXML(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QLabel *Label1; // the title line
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *EditOV2, *Edit5, *Edit6, *Edit7;
    QPushButton *Button1, *Button2, *Button3;
    QLabel *lblCreateFiles; // hidden; Tag 1 after a save: the files follow at the close

    // Entering and leaving the address, map and image fields.
    void Edit4Enter(QLineEdit *field);
    void Edit4Exit(QLineEdit *field);
    // Chooses the catalogue file.
    void Button1Click();
    // Checks the fields and writes the catalogue.
    void Button2Click();

    // The placeholder of a field, empty for a field without one.
    QString Placeholder(const QLineEdit *field) const;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowPlaceholder(QLineEdit *field);
    void ShowTyped(QLineEdit *field);
    void Refuse(QLineEdit *field);
    QString TabCaption() const;
    void CreateFiles();

    FormVexaState &state_;
    Services &services_;
    bool markerShown_ = false;
};
