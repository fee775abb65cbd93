// The pages of the product's servers that the help services read: the video
// index gives titles and addresses without line breaks, and the version page
// gives a version text that the comparison answers with 1, 2 or 3.
#include "FuzzSupport.h"
#include "SupportAndVideos.h"
#include "UpdateCheck.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (QuietProcess(), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    for (const VideoEntry &entry : ParseVideoIndex(text)) {
        if (entry.title.contains(u'\t') || entry.title.contains(u'\n') || entry.address.contains(u'\n'))
            std::abort();
    }
    const QString version = GetNewVersionInfo(FuzzFile(QStringLiteral("version.html"), data, size));
    if (version.contains(u'\r') || version.contains(u'\n') || version != version.trimmed())
        std::abort();
    const int result = UpdateAvailable(version, FileVersion{3, 9, 5, 2});
    if (result < 1 || result > 3 || (result == 3) != !version.contains(u'.'))
        std::abort();
    return 0;
}
