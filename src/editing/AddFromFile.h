#pragma once
// Adding points from another file ("From file..." of the Waypoint menu's Add
// submenu): the file is read by the reader of its ending, the user picks
// points in TFormAddFromFile, and the picked lines go through the shared
// insertion of the transfer list (PointInsertion.h).

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;
class QLabel;
class QPushButton;
class QTreeWidget;

// The built-in filter of the file dialog (20 filters), used when the
// language file has no Strings/"S28_+".
QString AddFromFileFilter();

// The line of row `row` (from 0) as it is added: a name that starts with the
// row's position (from 1) and a blank loses that prefix, the numbering of the
// source list; other lines stay as they are.
QString LineWithoutRowNumber(const QString &line, int row);

// The point picker: one row a point read (its name and kind icon), several
// rows may be chosen (Ctrl+A chooses all). OK appends the chosen rows' lines,
// in list order and without their row numbers, to the transfer list.
class TFormAddFromFile : public QDialog
{
public:
    TFormAddFromFile(QStringList &transfer, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QStringList ListBox2; // the point line of each row
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    // A row: the name read and the line (its kind gives the icon).
    void AddRow(const QString &name, const QString &line);
    void Button1Click();

private:
    QStringList &transfer_;
};

// The command: asks for a file, reads it, lets the user pick and inserts the
// picked points. False when nothing was added.
bool AddPointsFromFile(FormVexaState &FormVexa, Services &services);
