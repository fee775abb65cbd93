#pragma once
// The chain-route page of the library: a local page "Vexa_chain.html" of the
// data folder, put together at every opening from the parts the chain
// server serves below ChainPath + "vexa/9.111/": the head ("01yy.html"), the
// script ("01zz.html"), the page of the language ("01<lang>.html"), the
// country list ("<lang>_countries.txt") and the route list
// (ChainPath + "files/files.txt").

#include <QString>

struct ChainParts
{
    QString countries; // lines "|country|latitude|longitude|zoom|"
    QString part1, part2, part3;
    QString files;
};

struct ChainChoices
{
    QString chainPath;    // the chain server's base, ending in "/"
    QString chainPathCss; // the style sheet the page links
    int waypointImages = 0; // Options/MWaypoints
    QString country;        // Google/ChainCountry; empty for none
};

// The page from its parts: the style sheet link of part 1 set to
// chainPathCss, the waypoint image set written into part 2's script, the
// chosen country's name, latitude, longitude and zoom (when the country list
// has it) and the image folder written into part 3's values, the country and
// route lists put inside their forms "frmContent_2" and "frmContent_3".
// A marker a part lacks leaves that part as it was served.
QString AssembleChainPage(const ChainParts &parts, const ChainChoices &choices);

// The value between the quotes that follow marker and then after in text
// (both found without regard to case, from the first match) replaced by
// value; the text as it was when a marker or a quote is missing.
QString ReplaceQuotedValue(const QString &text, const QString &marker, const QString &after, const QString &value);

// Fetches the parts into the data folder (a part that cannot be fetched
// keeps the copy of an earlier opening) and writes "Vexa_chain.html" there
// (UTF-8 with byte-order mark). The language falls back to "en" when the
// chain server has no page for it. False when a part has neither a fresh nor
// an earlier copy, or the page cannot be written; the page is then left
// out.
bool CreateChainHTMLFileWithData(const QString &dataFolder, const QString &language, const ChainChoices &choices);
