// The answers of the split window's distance page and of the touristic
// routes page: the input's first byte picks the number of points of a split
// route, the rest is read both as a distance reply and as a results text.
// Leg lengths stay 0 or more with the first leg 0; a kept proposal holds at
// least two "lat,lng" points within range.
#include "SplitRoute.h"
#include "TouristicRoutes.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int count = data[0] % 30;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QList<TSplitRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append(
            {QString::number(500000 + i * 1000) + QStringLiteral("|5200000|P|0|"), QStringLiteral("P"), 0});
    TSplitModel model(rows, 7);
    model.DefineDistances();
    model.TakeRoadDistances(text);
    for (size_t k = 0; k < model.Distances().size(); ++k) {
        if (model.Distances()[k] < 0 || (k == 0 && model.Distances()[k] != 0))
            std::abort();
    }

    for (const QString &track : SplitProposals(text)) {
        const TProposal proposal = ConvertRoute(track);
        if (proposal.points.isEmpty())
            continue;
        const QStringList points = proposal.points.split(u'|');
        if (points.size() < 2 || proposal.metres < 0)
            std::abort();
        for (const QString &point : points) {
            const QStringList ll = point.split(u',');
            if (ll.size() != 2 || std::fabs(ll[0].toDouble()) > 90 || std::fabs(ll[1].toDouble()) > 180)
                std::abort();
        }
    }
    return 0;
}
