#pragma once
// The "Computer" dialog of the route library (TFormLibraryComputer): lists
// the folders the library searches and lets the user add and remove them;
// the home folder can be taken out and put back. The library scans anew
// when the dialog changed something (changed()).

#include "ComputerFolders.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class TFormLibraryComputer : public QDialog
{
public:
    explicit TFormLibraryComputer(QWidget *parent = nullptr);

    QListWidget *ListBox1;
    QPushButton *Button1, *Button2, *Button3, *Button4;

    bool changed() const { return folders_.changed; }

    // "&Add...": the folder picker.
    void Button2Click();
    // "&Remove": asks first.
    void Button3Click();
    // The home folder back.
    void Button4Click();

private:
    void ShowEntries(int select);
    // A caption without "&" and without a part in parentheses.
    static QString PlainCaption(const QString &caption);

    ComputerFolders folders_;
};
