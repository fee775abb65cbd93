// The answers of the ordering and tuning pages: the input's first byte picks
// the start, its second the end, its third the number of points, the rest is
// the answer text. An order taken must hold every point once.
#include "OptimizeEntry.h"
#include "RoadTuning.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int start = data[0] % 40, end = data[1] % 40, count = data[2] % 40;
    const QString answer = QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    const QString order = AddFirstAndLast(answer, start, end, count);
    if (!order.isEmpty()) {
        std::vector<char> seen(count, 0);
        const QStringList entries = order.split(u',');
        if (entries.size() != count || entries.first().toInt() != start || entries.last().toInt() != end)
            std::abort();
        for (const QString &entry : entries) {
            const int i = entry.toInt();
            if (i < 0 || i >= count || seen[i])
                std::abort();
            seen[i] = 1;
        }
    }
    if (const auto positions = ReadNewPositions(answer, count)) {
        if (positions->size() != count)
            std::abort();
    }
    return 0;
}
