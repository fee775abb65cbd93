/*
 * Shows the progress of the update download by placing itself in front of the current download
 * host for as long as the window exists. Progress calls move the bar here, while the update state
 * is still read from and written to the earlier host, which must therefore outlive this window.
 */
#include "FormDownload.h"

#include "FormInTaal.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TFormDownload::TFormDownload(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), previous_(&CurrentUpdateDownload())
{
    setObjectName(QStringLiteral("FormDownload"));
    setWindowTitle(QStringLiteral("Downloading update"));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Downloading the update. Please wait."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMinimumWidth(300);
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    connect(Button1, &QPushButton::clicked, this, [] { CancelUpdateDownload(); });
    FormInTaal(this, false);
    // The state stays with the host that was there; this window shows the bar.
    InstallUpdateDownload(this);
}

TFormDownload::~TFormDownload()
{
    // A host installed after this one stays in place; otherwise the earlier host returns before
    // this object is gone.
    if (&CurrentUpdateDownload() == this)
        InstallUpdateDownload(previous_);
}

void TFormDownload::SetProgressMaximum(int maximum)
{
    UpdateDownloadHost::SetProgressMaximum(maximum);
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(maximum);
}

void TFormDownload::AdvanceProgress(int step)
{
    UpdateDownloadHost::AdvanceProgress(step);
    // QProgressBar ignores a value above its maximum, so the sum is capped: at 95 of 100 a step of
    // 10 gives 100 instead of leaving the bar at 95.
    ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + step));
}
