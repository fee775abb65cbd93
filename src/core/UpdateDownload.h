#pragma once
// The state of the update download, which the download routine reads after
// every block: the main window's update state (mirrored as decimal text in
// Options/DoUpdate) and the download window's progress bar and Cancel button.
// The update windows install their own host; until then a plain one keeps the
// state and the progress values without showing anything.

namespace UpdateState {
enum : int {
    Idle = 0,
    InstallRequested = 1, // the update dialog's Yes: install at the next close
    Downloading = 2,      // the installer is being downloaded; progress is shown
    Cancelled = 3,        // the download window's Cancel was pressed
};
} // namespace UpdateState

class UpdateDownloadHost
{
public:
    virtual ~UpdateDownloadHost() = default;

    // The update state (UpdateState).
    virtual int DoUpdate() const { return m_state; }
    virtual void SetDoUpdate(int state) { m_state = state; }

    // The download window's progress bar.
    virtual void SetProgressMaximum(int maximum) { m_maximum = maximum; }
    virtual void AdvanceProgress(int step) { m_position += step; }
    int ProgressMaximum() const { return m_maximum; }
    int ProgressPosition() const { return m_position; }

private:
    int m_state = UpdateState::Idle;
    int m_maximum = 0;
    int m_position = 0;
};

// The host in use; never null.
UpdateDownloadHost &CurrentUpdateDownload();
// Installs a host (nullptr: the plain one) and returns the one it replaces.
// The caller keeps ownership.
UpdateDownloadHost *InstallUpdateDownload(UpdateDownloadHost *host);

// The download window's Cancel: the update state becomes Cancelled and
// Options/DoUpdate "3"; the download stops after its next block.
void CancelUpdateDownload();
