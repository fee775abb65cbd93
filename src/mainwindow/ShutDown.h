#pragma once
// The close of the main window, which ends the program: the close request
// asks to save every modified document and may refuse; the close handler
// releases the window's outside resources, deletes the temporary files of
// the tabs and the backup of the open documents, and stores the window's
// geometry. Both run on the main-window state and the services, so tests
// drive them without a window.

struct FormVexaState;
class Services;

// The close request: true when the window may close. False when a save
// question was cancelled (that tab is then the active one) or when an
// accepted update waits (its download timer TimerDoUpdateNow is started).
// After a termination signal it asks nothing and is always true: modified
// documents are written to the backup of the open documents, which the close
// handler then keeps. A backup the start-up check still offers (its question
// stands or was put off, or Yes is reopening its documents) is neither
// written nor deleted by the close.
bool FormCloseQuery(FormVexaState &state, Services &services);

// The close handler's steps before the end of the process: the outside
// resources, the temporary and backup files of the data folder, and the
// geometry settings (listSplitH and listSplitV: the splitters' positions).
void FormClose(FormVexaState &state, Services &services, int listSplitH, int listSplitV);
