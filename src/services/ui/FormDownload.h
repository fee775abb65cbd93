#pragma once
// The progress window of the update download (TFormDownload, "Downloading
// update"): always on top, it is the download's host while it exists, so the
// download fills its bar; Cancel stops the download after its current block.

#include "UpdateDownload.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TFormDownload : public QDialog, public UpdateDownloadHost
{
public:
    explicit TFormDownload(QWidget *parent = nullptr);
    ~TFormDownload() override;

    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Button1 = nullptr; // Cancel

    int DoUpdate() const override { return previous_->DoUpdate(); }
    void SetDoUpdate(int state) override { previous_->SetDoUpdate(state); }
    void SetProgressMaximum(int maximum) override;
    void AdvanceProgress(int step) override;

private:
    UpdateDownloadHost *previous_;
};
