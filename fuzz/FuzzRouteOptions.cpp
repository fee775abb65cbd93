// The options line of an own route file, as the per-route Preferences read
// it: any line is read (or repaired from the fresh one) and written back as
// a line of 17 fields, each closed by exactly one "|".
#include "RouteOptionsLine.h"

#include <cstdint>
#include <cstdlib>

namespace {

const QString kFresh = QStringLiteral("0|22|22|0|1|0|0|0|0|#0000ff|5|2|1|1|1|0|1|");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const RouteOptions options = ReadRouteOptions(line, kFresh);
    if (RideTag(options) < 0 || RideTag(options) > 3)
        std::abort();
    const QString written = RouteOptionsLine(options);
    const QStringList fields = written.split(u'|');
    if (fields.size() != kRouteOptionsFields + 1 || !fields.last().isEmpty() || fields[16].isEmpty())
        std::abort();
    return 0;
}
