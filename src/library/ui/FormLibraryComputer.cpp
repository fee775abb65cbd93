/*
 * Builds a dialog that shows the entries of a ComputerFolders object and edits them. The
 * constructor makes the controls, passes them through FormInTaal, lays them out and fills the
 * list. The button handlers change folders_ and then call ShowEntries, which rebuilds the list
 * from it, so a row number in ListBox1 also serves as the index into folders_.
 */
#include "FormLibraryComputer.h"

#include "Dialogs.h"
#include "FormInTaal.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TFormLibraryComputer::TFormLibraryComputer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLibraryComputer"));
    setWindowTitle(QStringLiteral("Computer"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Button2 = button("Button2", "&Add...");
    Button3 = button("Button3", "&Remove");
    Button4 = button("Button4", "");
    Button1 = button("Button1", "Close");
    // Must come before Button4 gets its text, which is built from Button2's caption as this call
    // leaves it.
    FormInTaal(this, false);
    // Add above the underlined name of the home folder.
    Button4->setText(PlainCaption(Button2->text()).remove(QStringLiteral("...")).trimmed() + u'\n' + u'&' +
                     folders_.profileName());

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {Button2, Button3, Button4})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this](int row) { Button3->setEnabled(row >= 0); });
    ShowEntries(-1);
}

// The pattern is greedy and cuts from the first "(" to the last ")". "Remove (&R)" first becomes
// "Remove (R)", then "Remove" once trimmed.
QString TFormLibraryComputer::PlainCaption(const QString &caption)
{
    QString text = caption;
    text.remove(u'&');
    text.remove(QRegularExpression(QStringLiteral("\\(.*\\)")));
    return text.trimmed();
}

// select is the row to make current, or -1 for none. Button3 is set here as well as by the signal,
// because currentRowChanged is not emitted when the current row stays the same.
void TFormLibraryComputer::ShowEntries(int select)
{
    ListBox1->clear();
    ListBox1->addItems(folders_.entries());
    ListBox1->setCurrentRow(select);
    Button3->setEnabled(select >= 0);
    Button4->setEnabled(!folders_.profileListed());
}

void TFormLibraryComputer::Button2Click()
{
    const QString folder = CurrentDialogSeam()->existingFolder(windowTitle(), QStringLiteral("/"));
    if (folder.isEmpty() || !folders_.Add(folder))
        return;
    // The count is read before the list is refilled: with 3 rows shown, row 3 is selected, the
    // place of an entry added at the end.
    ShowEntries(ListBox1->count());
}

void TFormLibraryComputer::Button3Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0)
        return;
    const QString question =
        PlainCaption(Button3->text()) + QStringLiteral(": ") + ListBox1->item(row)->text() + u'?';
    if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    folders_.Remove(row);
    ShowEntries(-1);
}

void TFormLibraryComputer::Button4Click()
{
    folders_.RestoreProfile();
    ShowEntries(-1);
}
