/*
 * Puts a local HTML page together by editing the text of separately served parts.
 * CreateChainHTMLFileWithData settles the language, fetches each part into a file and reads it
 * back from there, so fresh and earlier copies take the same way. The texts then go to
 * AssembleChainPage, which touches neither network nor disk and can be run on any strings. The
 * page is written only when every part was found as a file.
 */
#include "ChainPage.h"

#include "InetFile.h"
#include "SafeFile.h"
#include "TextFiles.h"

#include <QFileInfo>

#include <system_error>

namespace {

constexpr const char *kChainVersionFolder = "vexa/9.111/";

// Works on a copy; a length of 0 takes nothing out and so inserts, which InsertAfter relies on.
QString Replaced(const QString &text, qsizetype from, qsizetype length, const QString &value)
{
    QString out = text;
    out.replace(from, length, value);
    return out;
}

// The first two quotes from start on bound the value; both stay, only the text between them
// changes.
QString WithQuotedValue(const QString &text, qsizetype start, const QString &value)
{
    const qsizetype open = text.indexOf(u'"', start);
    if (open < 0)
        return text;
    const qsizetype close = text.indexOf(u'"', open + 1);
    if (close < 0)
        return text;
    return Replaced(text, open + 1, close - open - 1, value);
}

QString InsertAfter(const QString &text, const QString &tag, const QString &insert)
{
    const qsizetype at = text.indexOf(tag);
    if (at < 0)
        return text;
    return Replaced(text, at + tag.size(), 0, insert);
}

// An error thrown as system_error becomes false here, so one failing part does not end the
// caller's loop over the others.
bool FetchPart(const QString &address, const QString &file)
{
    try {
        return TFormOptionsBase::GetInetFile(address, file, true, SmallFileLimit);
    } catch (const std::system_error &) {
        return false;
    }
}

} // namespace

QString ReplaceQuotedValue(const QString &text, const QString &marker, const QString &after, const QString &value)
{
    const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    // Searching behind the marker skips an equal text before it: of several "value" attributes,
    // the one following the marker is set.
    const qsizetype then = text.indexOf(after, at + marker.size(), Qt::CaseInsensitive);
    if (then < 0)
        return text;
    return WithQuotedValue(text, then, value);
}

QString AssembleChainPage(const ChainParts &parts, const ChainChoices &choices)
{
    // The quote search begins at the href match itself, so the quote inside it is the opening one
    // and the whole address, "https:" included, gives way to chainPathCss.
    const QString part1 =
        ReplaceQuotedValue(parts.part1, QStringLiteral("stylesheet"), QStringLiteral("href=\"https:"),
                           choices.chainPathCss);

    QString part2 = parts.part2;
    const QString imageMarker = QStringLiteral("var myimgtype = 0");
    const qsizetype image = part2.indexOf(imageMarker, 0, Qt::CaseInsensitive);
    // Found in any case but written back as "myImgType": with waypointImages 2, "var myimgtype =
    // 0" becomes "var myImgType = 2".
    if (image >= 0)
        part2.replace(image, imageMarker.size(),
                      QStringLiteral("var myImgType = ") + QString::number(choices.waypointImages));

    QString part3 = parts.part3;
    // The bars on both sides make the name match a whole field, so "Niger" does not find
    // "Nigeria".
    const QString key = u'|' + choices.country + u'|';
    const qsizetype listed = choices.country.isEmpty() ? -1 : parts.countries.indexOf(key);
    if (listed >= 0) {
        // Starting behind the leading bar, "|X|52.1|4.3|7|" gives X, 52.1, 4.3, 7 and the rest;
        // asking for five fields makes sure a bar closes the zoom.
        const QStringList fields = parts.countries.mid(listed + 1).split(u'|');
        if (fields.size() >= 5) {
            const char *names[] = {"mycountry", "mylat", "mylng", "myzoom"};
            for (int i = 0; i < 4; ++i)
                part3 = ReplaceQuotedValue(part3, QLatin1String(names[i]), QStringLiteral("value"), fields.at(i));
        }
    }
    part3 = ReplaceQuotedValue(part3, QStringLiteral("websource"), QStringLiteral("value"),
                               choices.chainPath + QStringLiteral("images/"));

    QString page = part1 + part2 + part3;
    page = InsertAfter(page, QStringLiteral("<form name=\"frmContent_2\" id=\"frmContent_2\">"), parts.countries);
    page = InsertAfter(page, QStringLiteral("<form name=\"frmContent_3\" id=\"frmContent_3\">"), parts.files);
    return page;
}

bool CreateChainHTMLFileWithData(const QString &dataFolder, const QString &language, const ChainChoices &choices)
{
    const QString folder = choices.chainPath + QLatin1String(kChainVersionFolder);
    QString lang = language.isEmpty() ? QStringLiteral("en") : language;
    // The language chosen here also names the country list, so both come in the same language.
    if (!IsUrlValid(folder + QStringLiteral("01") + lang + QStringLiteral(".html")))
        lang = QStringLiteral("en");

    struct Part
    {
        QString address, file;
        QString *text;
    };
    ChainParts parts;
    const Part wanted[] = {
        {folder + lang + QStringLiteral("_countries.txt"), QStringLiteral("chain_countries.txt"), &parts.countries},
        {folder + QStringLiteral("01yy.html"), QStringLiteral("chain_part1.txt"), &parts.part1},
        {folder + QStringLiteral("01zz.html"), QStringLiteral("chain_part2.txt"), &parts.part2},
        {folder + QStringLiteral("01") + lang + QStringLiteral(".html"), QStringLiteral("chain_part3.txt"),
         &parts.part3},
        {choices.chainPath + QStringLiteral("files/files.txt"), QStringLiteral("chain_files.txt"), &parts.files},
    };
    bool complete = true;
    for (const Part &part : wanted) {
        const QString file = dataFolder + part.file;
        // A failed fetch leaves the copy of an earlier opening in place.
        FetchPart(part.address, file);
        // The loop goes on after a missing part, so the later ones are still fetched and kept for
        // another opening.
        if (!QFileInfo(file).isFile()) {
            complete = false;
            continue;
        }
        *part.text = OpenFileForText(file, true);
    }
    const QString page = dataFolder + QStringLiteral("Vexa_chain.html");
    if (!complete) {
        // Without this, the page of an earlier opening would stay under the same name and look
        // current.
        platform::RemoveLeftover(page);
        return false;
    }
    return platform::WriteFileAtomically(page, QByteArray("\xEF\xBB\xBF") + AssembleChainPage(parts, choices).toUtf8());
}
