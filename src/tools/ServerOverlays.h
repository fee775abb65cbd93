#pragma once
// The overlays of the data server: the overlay list "M_VexaOVL.vxa" and the
// archives it names, fetched into the data folder at start.

#include <QString>

struct FormVexaState;

class ServerOverlays
{
public:
    explicit ServerOverlays(FormVexaState &state) : state_(state) {}

    // The overlay-list steps of the start-up's overlay download: fetches the
    // list, then every archive it names (head and body, each once) into the
    // data folder as <name>.vxa, and deletes the list. Names that are no
    // plain file names are not fetched; a name is percent-encoded in its
    // address. A fetch that fails or gives no zip archive keeps the earlier
    // copy. False when the list could not be fetched.
    bool DownloadOverlayList();

private:
    FormVexaState &state_;
};
