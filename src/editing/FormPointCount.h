#pragma once
// The two point-count dialogs of the File menu's "Size" commands.
// TFormMaxWaypoints asks up to how many points Expand may fill the route and
// leaves the answer in FormVexa.MyMaxWayPoints (0: cancelled);
// TFormReduceWaypoints asks how many points Reduce keeps and leaves it in
// the Tag of FormVexa.M_File_Reduce (0: cancelled or unchanged). The callers
// clear both before showing them.

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct FormVexaState;

// The counts offered for a document of `count` points. GPX documents
// (extension lower case ".gpx") get the multiples of 10 above count up to
// maxGpx (below 1: 250); other documents every count above count up to
// maxRoute (below 1 or above the server's limit: the server's limit,
// serverLimit, itself 255 when below 1). The last one is preselected, or
// entered when it is one of them; preselected is -1 without choices.
struct MaxWaypointChoices
{
    QList<int> counts;
    int preselected = -1;
};
MaxWaypointChoices MaxWaypointsChoices(const QString &extension, int count, int maxRoute, int maxGpx,
                                       int entered, int serverLimit);

// The largest GPX count offered, so that a huge setting cannot fill the list
// with millions of choices.
inline constexpr int kMaxGpxChoice = 10000;

class TFormMaxWaypoints : public QDialog
{
public:
    // Reads the choices for the current document (its lines list and
    // ending) and the settings.
    explicit TFormMaxWaypoints(FormVexaState &state, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Image1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr; // OK
    QPushButton *Button2 = nullptr; // Cancel

    // OK: the chosen count into MyMaxWayPoints and Options/MaxWayPoints_Entered;
    // without a choice it closes as Cancel does.
    void Button1Click();

private:
    FormVexaState &state_;
};

class TFormReduceWaypoints : public QDialog
{
public:
    explicit TFormReduceWaypoints(FormVexaState &state, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Image1 = nullptr;
    // Edit1 with its up-down UpDown1: one spin box whose line edit is Edit1
    // (minimum 2).
    QSpinBox *UpDown1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr; // OK
    QPushButton *Button2 = nullptr; // Cancel

    // OK: the position into M_File_Reduce's Tag when it differs from the
    // visible list's row count.
    void Button1Click();

private:
    FormVexaState &state_;
};
