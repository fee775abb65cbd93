/*
 * Builds the install window and, on OK, copies the program to the chosen drive within the click
 * handler itself. Button1Click checks for a drive, a selection and enough space, in that order,
 * before it locks the controls and starts the PortableInstallation. The progress callback runs the
 * event loop so that the window stays painted, and busy_ keeps that loop from closing the window
 * during the copy. Choosing a drive changes only the platform box and its explanation.
 */
#include "FormInstall2USB.h"

#include "Services.h"

#include "DeviceKinds.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "ListWidths.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The parent owns the widget, so no code here deletes it.
template <typename W> W *InstallWidget(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TFormInstall2USB::TFormInstall2USB(Services &services, StorageProvider &storage, PortableSources sources,
                                   const QStringList &drives, QWidget *parent)
    : QDialog(parent), services_(services), storage_(storage), sources_(std::move(sources))
{
    setObjectName(QStringLiteral("FormInstall2USB"));
    setWindowTitle(QStringLiteral("Install Vexa to USB"));
    auto *layout = new QVBoxLayout(this);
    ListBox1 = InstallWidget<QListWidget>(this, "ListBox1");
    layout->addWidget(ListBox1);
    CheckBox1 = InstallWidget<QCheckBox>(this, "CheckBox1");
    CheckBox1->setText(QStringLiteral("&U3"));
    CheckBox1->setEnabled(false);
    CheckBox1->hide();
    layout->addWidget(CheckBox1);
    LabelPlatform = InstallWidget<QLabel>(this, "LabelPlatform");
    LabelPlatform->setWordWrap(true);
    LabelPlatform->setText(QStringLiteral("The launcher of this drive runs only Windows programs: Vexa is copied "
                                          "to a plain folder with its start script \"Start-Vexa.sh\"."));
    LabelPlatform->hide();
    layout->addWidget(LabelPlatform);
    CheckBox2 = InstallWidget<QCheckBox>(this, "CheckBox2");
    CheckBox2->setText(QStringLiteral("&Transfer current preferences too"));
    CheckBox2->setChecked(true);
    layout->addWidget(CheckBox2);
    ProgressBar1 = InstallWidget<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    Button1 = InstallWidget<QPushButton>(this, "Button1");
    Button1->setText(QStringLiteral("OK"));
    Button1->setDefault(true);
    Button2 = InstallWidget<QPushButton>(this, "Button2");
    Button2->setText(QStringLiteral("Cancel"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    connect(Button1, &QPushButton::clicked, this, &TFormInstall2USB::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormInstall2USB::reject);
    // Connected before a row is chosen: the setCurrentRow(0) at the end of the constructor then
    // runs ListBox1Click and shows the platform of the first drive.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFormInstall2USB::ListBox1Click);
    FormInTaal(this, false);

    ListBox1->addItems(drives);
    // A drive line names its folder: the window is as wide as its longest line.
    WidenToLongestLine(ListBox1);
    // The first line is taken at once unless it is a navigator's memory (the
    // list puts those last): OK then asks for a choice first.
    if (ListBox1->count() > 0 && !IsNavigatorVolume(DriveOfLine(ListBox1->item(0)->text())))
        ListBox1->setCurrentRow(0);
}

void TFormInstall2USB::ListBox1Click()
{
    // The signal also comes when no row is current any more, and then there is no item to read.
    if (!ListBox1->currentItem())
        return;
    const StickPlatform platform = PlatformOfDrive(DriveOfLine(ListBox1->currentItem()->text()));
    CheckBox1->setVisible(platform != StickPlatform::None);
    CheckBox1->setChecked(false);
    // Every value but PortableApps gets the text "&U3", None included, where it stays unseen
    // because the box is hidden.
    CheckBox1->setText(platform == StickPlatform::PortableApps ? QStringLiteral("&PortableApps")
                                                                : QStringLiteral("&U3"));
    LabelPlatform->setVisible(platform != StickPlatform::None);
}

// Cancel, Escape and the window's close button all arrive here. The call is swallowed while busy_
// is set, since the event loop run by the progress callback would otherwise let the user close the
// window under a running copy.
void TFormInstall2USB::reject()
{
    if (!busy_)
        QDialog::reject();
}

void TFormInstall2USB::Button1Click()
{
    if (ListBox1->count() == 0) {
        myMessageBox(GetText("FormInstall2USB", "NoDrive",
                             "No removable drive was found. Insert a USB stick or memory card, wait until "
                             "the desktop shows it, and open this window again."),
                     MsgBox::IconInformation);
        return;
    }
    // A list can have a current item that is not selected, so both are tested. When the first line
    // is a navigator, no row is chosen at the start and OK ends here until the user picks one.
    if (!ListBox1->currentItem() || !ListBox1->currentItem()->isSelected()) {
        services_.MainWindow->Beep();
        ListBox1->setFocus();
        return;
    }
    const QString drive = DriveOfLine(ListBox1->currentItem()->text());
    // Tested before anything is written; the window stays open so that another drive can be taken.
    if (!EnoughSpace(storage_.FreeBytes(drive))) {
        // "C:" of the message stands for the drive.
        QString message = GetText("Messages", "M60", "There is not enough disk space on disk C:!");
        // Only the first "c:" is replaced, in either case: with the drive "/media/stick" the text
        // ends in "on disk /media/stick!". A translation without "C:" is shown as it is.
        const QRegularExpressionMatch c =
            QRegularExpression(QStringLiteral("c:"), QRegularExpression::CaseInsensitiveOption).match(message);
        if (c.hasMatch())
            message.replace(c.capturedStart(), c.capturedLength(), drive);
        myMessageBox(message, MsgBox::Ok | MsgBox::IconWarning);
        ListBox1->setFocus();
        return;
    }

    busy_ = true;
    // The callback lets clicks through during the copy. With Button1 enabled, a second click would
    // start another installation inside the first.
    for (QWidget *control : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2),
                             static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(CheckBox2)})
        control->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PortableInstallation installation(services_, sources_);
    // Set before Install runs, because the callback caps its value at this maximum.
    ProgressBar1->setMaximum(installation.ProgressTotal());
    installation.progress = [this](int done) {
        // A progress bar ignores values above its maximum; the cap makes it show full instead.
        ProgressBar1->setValue(qMin(done, ProgressBar1->maximum()));
        QCoreApplication::processEvents();
    };
    const PortableResult result = installation.Install(drive, CheckBox2->isChecked());
    // Restored before the result is told, so that the message box does not appear under the
    // waiting cursor.
    QApplication::restoreOverrideCursor();
    busy_ = false;

    if (result.failed == 0)
        // The start script lies at the root of the drive, beside the copy's
        // folder.
        myMessageBox(
            GetText("FormInstall2USB", "Done", "Vexa has been installed in %s.__Start it with: sh %t")
                .replace(QStringLiteral("%s"), QDir::toNativeSeparators(result.targetFolder))
                .replace(QStringLiteral("%t"), QDir::toNativeSeparators(result.startScript)),
            MsgBox::Ok | MsgBox::IconInformation);
    else
        myMessageBox(GetText("FormInstall2USB", "Failed",
                             "%n files or folders could not be written on the drive. The first:__%s")
                         .replace(QStringLiteral("%n"), QString::number(result.failed))
                         .replace(QStringLiteral("%s"), result.firstFailure),
                     MsgBox::Ok | MsgBox::IconWarning);
    // The window closes after a copy with failures too, so the disabled controls need no enabling
    // again. Only the checks before the copy leave it open.
    accept();
}
