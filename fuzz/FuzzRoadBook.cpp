// A road-book page as the map page hands it over, made into CSV lines and
// numbered pictures: whatever the page holds, the CSV ends in CR LF, its
// bytes read back as the same text, and a page without waypoint pictures
// is not changed by the numbering.
#include "FuzzSupport.h"

#include "RoadBook.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

// The text of a CSV file's bytes as a CSV reader takes them: the first
// byte-order mark is the file's; a name's own U+FEFF right behind it stays
// (QString::fromUtf8 would drop it as a second mark).
QString ReadBack(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    return utf8(QByteArrayView(bytes).sliced(3));
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 200000)
        return 0;
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (QChar delimiter : {QChar(u';'), QChar(u',')}) {
        const QString csv = RoadBookToCsv(page, delimiter);
        if (!csv.isEmpty() && !csv.endsWith(QLatin1String("\r\n")))
            std::abort();
        const QByteArray bytes = CsvBytes(csv);
        if (bytes.startsWith("\xEF\xBB\xBF") && ReadBack(bytes) != csv)
            std::abort();
    }
    const QString numbered = ImagesWithNumbers(page);
    if (!page.contains(QLatin1String("<img src=\"waypoint"), Qt::CaseInsensitive) && numbered != page)
        std::abort();
    RoadBookOptions options{};
    for (int i = 0; i < RoadBookOptionCount; ++i)
        options[i] = size > size_t(i) && (data[i] & 1);
    ApplyRoadBookOptions(page, page, options);
    return 0;
}
