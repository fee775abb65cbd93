// The street-view data that a map page hands over ("SVData.txt"), read as the
// opener reads it and put into the street-view page: whatever the page sent,
// it stays text inside the page's data block.
#include "FuzzSupport.h"

#include "StreetView.h"

#include "TextFiles.h"

#include <cstdint>
#include <cstdlib>

namespace {

const QString kPage = QStringLiteral("<script type=\"text/plain\" id=\"vexaPlace\">") +
                      QLatin1String(kStreetViewMarker) +
                      QStringLiteral("</form></script><div id=\"where\"></div>");

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString file = FuzzFile("SVData.txt", data, size);
    QString text;
    try {
        text = OpenFileForText(file);
    } catch (const FileError &) {
        return 0;
    }
    const QString page = InsertStreetViewData(kPage, text);
    // The page's own markup is all the markup there is.
    if (page.count(u'<') != kPage.count(u'<') || page.count(u'>') != kPage.count(u'>') ||
        !page.endsWith(QStringLiteral("</form></script><div id=\"where\"></div>")))
        std::abort();
    return 0;
}
