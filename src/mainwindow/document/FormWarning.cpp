/*
 * Builds the road works warning and turns the user's answer into a number on the document. The
 * constructor makes the widgets, lays them out, hands the window to FormInTaal and then connects
 * the handlers. The two radio handlers keep the check box usable only beside Continue, and OK
 * stores RoadWorksWarningResult in the Tag of the target's lblWarning before it accepts. Cancel
 * and closing the window write nothing, so the Tag set by the caller beforehand stands as the
 * answer.
 */
#include "FormWarning.h"

#include "TFormMaps.h"

#include "Dialogs.h"
#include "FormInTaal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

int RoadWorksWarningResult(bool continueChosen, bool dontShowAgain)
{
    // The check box counts only together with Continue: (false, true) gives 0, (true, false) gives
    // 1 and (true, true) gives 2.
    if (!continueChosen)
        return 0;
    return dontShowAgain ? 2 : 1;
}

namespace {

QLabel *WarningLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Without wrapping, the long sentences would stretch the dialog to the width of a single line.
    label->setWordWrap(true);
    return label;
}

} // namespace

TFormWarning::TFormWarning(TFormMaps &target, QWidget *parent) : QDialog(parent), target_(target)
{
    setObjectName(QStringLiteral("FormWarning"));
    setWindowTitle(QStringLiteral("Ignore Road Works"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // ShowFormWarning keeps the dialog on the stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Label1 = WarningLabel(this, "Label1",
                          QStringLiteral("Activating this option is very convenient: road works etc. will be "
                                         "ignored in calculating the route."));
    Label2 = WarningLabel(this, "Label2",
                          QStringLiteral("But it also has a downside: it means you'll sooner reach the point "
                                         "where Google starts charging for the use of the API Key."));
    Label3 =
        WarningLabel(this, "Label3",
                     QStringLiteral("A cheaper alternative to this option is to skip the calculation "
                                    "between two waypoints by clicking the Skip button on the right side "
                                    "of the waypoint list."));
    Label4 = WarningLabel(this, "Label4", QStringLiteral("This is the Skip button:"));
    // One line only, so that the skip picture in the same row follows directly after the text.
    Label4->setWordWrap(false);
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(style()->standardIcon(QStyle::SP_MediaSkipForward).pixmap(16, 16));

    // Both radio buttons have the dialog as their parent, which makes them exclusive without a
    // button group. Continue starts checked, matching the check box that starts enabled.
    RadioButton1 = new QRadioButton(QStringLiteral("&Continue (and activate this option)"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    CheckBox1 = new QCheckBox(QStringLiteral("&Don't show this message again"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    RadioButton2 = new QRadioButton(QStringLiteral("&Return (and do not activate this option)"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto *texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    texts->addWidget(Label3);
    auto *skip = new QHBoxLayout;
    skip->addWidget(Label4);
    skip->addSpacing(4); // the picture sits 4 pixels right of the label's end
    skip->addWidget(Image3);
    skip->addStretch();
    texts->addLayout(skip);
    texts->addWidget(RadioButton1);
    auto *box = new QHBoxLayout;
    // The indent shows that the check box belongs to Continue above it.
    box->addSpacing(20);
    box->addWidget(CheckBox1);
    texts->addLayout(box);
    texts->addWidget(RadioButton2);
    auto *top = new QHBoxLayout;
    top->addWidget(Image2, 0, Qt::AlignTop);
    top->addLayout(texts);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);

    // No device wording in this window's texts.
    FormInTaal(this, false);

    // clicked comes from the user's clicks and not from setChecked, so the start state set above
    // runs no handler.
    connect(RadioButton1, &QRadioButton::clicked, this, &TFormWarning::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TFormWarning::RadioButton2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormWarning::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormWarning::RadioButton1Click()
{
    CheckBox1->setEnabled(true);
}

void TFormWarning::RadioButton2Click()
{
    // Clearing the box before disabling it keeps a greyed box from showing a choice that does not
    // count. Going back to Continue enables it again but leaves it unchecked.
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(false);
}

void TFormWarning::Button1Click()
{
    target_.lblWarning.Tag = RoadWorksWarningResult(RadioButton1->isChecked(), CheckBox1->isChecked());
    accept();
}

void ShowFormWarning(TFormMaps &target, QWidget *parent)
{
    TFormWarning dialog(target, parent);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}
