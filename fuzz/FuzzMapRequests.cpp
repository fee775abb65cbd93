// Favourites and requests from the map page: the first line of the input is
// a value the page reports, the rest the favourites file "favorites.txt" (and
// the map provider's set "Google POIs.vxl") as found in the data folder. The
// value goes to each favourites handler, to the favourite records 11 and 12,
// and to the readers of booking addresses, tips, search hits and markers. A
// favourites file that was rewritten must still be framed by "_____" lines.
#include "FuzzSupport.h"

#include "MapRequests.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

class SilentPage : public MapEventPage
{
public:
    QString Read(const QString &) override { return QString(); }
    void Write(const QString &, const QString &) override {}
};

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Framed(const QString &path)
{
    const QByteArray bytes = Contents(path);
    return bytes.startsWith("\xEF\xBB\xBF_____\r\n") && bytes.endsWith("\r\n_____");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype eol = bytes.indexOf('\n');
    const QString value = QString::fromUtf8(eol < 0 ? bytes : bytes.left(eol));
    const QByteArray file = eol < 0 ? QByteArray() : bytes.mid(eol + 1);
    PadDocCaption = FuzzFolder() + u'/';
    const QString favourites = FuzzFile(QStringLiteral("favorites.txt"), file);
    FuzzFile(QStringLiteral("Google POIs.vxl"), file);

    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    state.growPerTabArrays(1);
    state.PageControl1.Pages.append(TTabSheet{1, &doc});
    state.PageControl1.ActivePageIndex = 0;
    state.CurrentFormMaps = &doc;
    state.AutoNumbering.Tag = 2;
    SilentPage page;
    MapRequestEvents events(state, services);

    events.AddToFavs(page, value);
    events.AddToGooglePOIs(page, value);
    events.NewVexaFavorite(page, value, QStringLiteral("n"));
    events.HomeIconPos(page, value);
    events.WorkIconPos(page, value);
    events.EditRecord(page, QStringLiteral("0|12|") + value);
    const QByteArray before = Contents(favourites);
    events.EditRecord(page, QStringLiteral("0|11|") + value);
    const bool rewritten = Contents(favourites) != before;
    events.CommandRecord(page, QStringLiteral("0|19|") + value);

    BookingAddress(value, QStringLiteral("www.booking.example"), QStringLiteral("42"));
    DecodeTipText(value);
    ReadSearchResults(value);
    ClipboardPosition(value, true);
    QString lat, lon, name;
    SplitFavouriteValue(value, &lat, &lon, &name);
    MarkerPosition(value, &lat, &lon);

    // A favourite that was added leaves a framed file behind.
    if (rewritten && !Framed(favourites))
        std::abort();
    PadDocCaption.clear();
    return 0;
}
