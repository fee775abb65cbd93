// Favourites sets: a set file of any bytes loaded, sorted, cleaned and added
// to by the favourites store, and the same text read as the cloud account's
// favourites list.
#include "FuzzSupport.h"

#include "DeviceFavourites.h"
#include "FavouritesStore.h"
#include "FavouritesText.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "TextFiles.h"

#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    FuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    PadDocCaption = FuzzFolder() + QStringLiteral("/");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzFile(QStringLiteral("Default.vxl"), bytes);

    FormVexaState state;
    state.FavoritesPath = PadDocCaption;
    Services services;
    FavouritesStore store(state, services);
    store.FavorietenBestand();
    store.Add2FavFile(QStringLiteral("520000|5210000|Home|0|"), QStringLiteral("a\r\nnote|"));
    store.FavorietenBestand();

    // The loaded set never holds a line that splits a favourite.
    try {
        for (const QString &line : Favourites::FavouriteLines(OpenFileForLines(store.WorkingList())))
            Q_UNUSED(Favourites::NameOf(line));
    } catch (const FileError &) {
    }
    const QString text = QString::fromUtf8(bytes);
    DeviceFavourites::CloudFavouriteLines(text, true);
    QStringList lines = text.split(QLatin1Char('\n'));
    Favourites::RenameDuplicates(lines);
    Favourites::SortLines(lines, Favourites::SortKey::NameAndNote);
    return 0;
}
