#pragma once
// Messages to users: the data server publishes one HTML page per language;
// the last downloaded copy is kept in the data folder, shown once at start
// when a new download differs from it, and on request from the Help menu.
// Also the caption and place of the video-routes button.

#include <QSize>
#include <QString>

struct FormVexaState;
class Services;

// The stored copy "MessageToUsers.html" and the marker "nomessage.txt" in the
// data folder.
QString StoredMessageFile();
QString NoMessageMarkerFile();

// Downloads the message of the language (Main/GMLang), else the English one,
// over the stored copy; true when the new copy's text differs from the old
// one. Nothing is asked on the first run (lblNewMessage2NewUsers tag 1); a
// failed download leaves the stored copy as it was and gives false.
bool IsNewMessageAvailable(FormVexaState &state);

// The copy the message window shows, "MessageToUsers_loc.html" beside the
// stored copy: the page as downloaded, with nothing substituted into it; a
// short page saying that there is no message when no copy was ever stored.
// Its path.
QString MakeMessagePageCopy();

// The client size of the message window from the page's fields "width" and
// "height" (500 x 300 where they are no numbers), no higher than the screen
// height less 50.
QSize MessageWindowSize(const QString &width, const QString &height, int screenHeight);

// Help > Message and the start-up display: with the marker in the data folder
// only refreshes the stored copy and removes the marker; otherwise shows the
// message window.
void DisplayMessage(FormVexaState &state, Services &services);

// The video-routes button of the main window: caption Strings/S149, width of
// the caption + 50, 8 pixels right of Panel8, hidden on the first run.
void btnAdvertizeCaption(Services &services);
