#pragma once
// The tips of the data server: recommended places grouped by kind, fetched
// once a start into the data folder's "Tip/" (OverlayFiles.h) and handed to
// every map page as allTipsContent.

#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;

class OverlayTips
{
public:
    OverlayTips(FormVexaState &state, Services &services) : state_(state), services_(services) {}

    // The tip steps of the start-up's overlay download: hides M_View_Tips,
    // fetches "Vexa_Tip.vxa" (the kinds, one a line, the first
    // Options/MaxTipListEntries of them: ServerLists.h) and each kind's
    // archive, writes the kinds list and fills allTipsContent. A kind list the
    // server does not give with status 200 counts as no kinds; lines that are
    // no valid kind are skipped. The archives and tip folders of kinds an
    // earlier list named and this one does not are removed.
    void DownloadTips();
    // Fetches "Vexa_Tip_<kind>.vxa" (ServerOverlays::FetchServerArchive: only
    // when the server's copy changed), unpacks what changed of its tips and
    // pictures into Tip/<kind>/ and lists its tips there (an empty list when
    // the fetch fails). The first tip of the run shows M_View_Tips.
    void DownloadOverlayVexaTips(const QString &kind);

private:
    // Removes the kind archives the record holds as named by the kinds list
    // and not among listed, with everything they gave and their tip folders.
    // An empty list removes nothing.
    void RemoveUnlistedKinds(const QStringList &listed);

    FormVexaState &state_;
    Services &services_;
    bool tipArrived_ = false;
};

// One kind's part of allTipsContent: for each tip of the list, its name, CR
// LF, its text and CR LF. Tips whose file is missing are skipped.
QString GetTips(const QString &listFile, const QString &kind);

// allTipsContent from the tip files: "^^^^^", then for each kind of
// Tip/read.txt the kind, "^_^_^", CR LF, its tips and "^^^^^".
QString AllTipsContent();
