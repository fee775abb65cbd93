/*
 * Keeps the user's choice of POI sets in one private-profile file and brings an earlier layout of
 * that file into the present one. The functions that write a set first create a missing file with
 * the base text, because later sections have to follow "[Main]". Single keys travel through
 * WriteChosen and ReadChosen, which ask ChosenSetsFile for the path each time. CompleteSelection
 * works in two passes over the same file: the raw lines give it the section names, then the
 * profile reader gives it the values under them.
 */
#include "ChosenSets.h"

#include "Catalogue.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "Extra.h"
#include "IniFiles.h"
#include "OsWrappers.h"
#include "TextFiles.h"

#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kChosenCrLf = QStringLiteral("\r\n");

// Lower-case digits give -1 as well, so DecodeEscapes leaves "%2f" as it stands and decodes "%2F".
int UpperHexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Every "%" followed by two upper-case hexadecimal digits made the character
// of that byte in the ANSI code page.
QString DecodeEscapes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: with "%4" at the very end, i + 2 equals the size
        // and the "%" is copied unchanged.
        if (text[i] == u'%' && i + 2 < text.size()) {
            const int high = UpperHexDigit(text[i + 1]);
            const int low = UpperHexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // For "%41" the digits are 4 and 1, so the byte is 4 * 16 + 1 = 65, an "A". The
                // extra step of 2 plus the loop's own passes all three characters, and the decoded
                // character is not looked at again: "%2541" becomes "%41".
                out += AnsiToChar(static_cast<unsigned char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The name with its stem percent-encoded; the name itself when that cannot
// be done.
QString EncodedStem(const QString &name)
{
    const QString encoded = PercentEncodedStem(name);
    return encoded.isEmpty() ? name : encoded;
}

// An address whose file name (after the last "/") gets its stem encoded.
QString EncodedFileOfAddress(const QString &address)
{
    if (!address.contains(u'/'))
        return EncodedStem(address);
    return GetWebSiteFromURL(address) + EncodedStem(GetFileNameFromURL(address));
}

bool WriteChosen(const QString &section, const QString &key, const QString &value)
{
    return WriteMyPrivateProfileStringANSI(section, key, value, ChosenSetsFile());
}

QString ReadChosen(const QString &section, const QString &key)
{
    return GetMyPrivateProfileStringANSI(section, key, QString(), ChosenSetsFile());
}

bool TickedChosen(const QString &section)
{
    // A number the reader rejects with a range error counts as not ticked, so one bad entry cannot
    // break off CompleteSelection.
    try {
        return GetMyPrivateProfileIntANSI(section, QStringLiteral("Download"), 0, ChosenSetsFile()) == 1;
    } catch (const std::range_error &) {
        return false;
    }
}

bool IsSectionLine(const QString &line)
{
    return line.startsWith(u'[') && line.endsWith(u']');
}

} // namespace

QString ChosenSetsFile()
{
    return PadDocCaption + QStringLiteral("DLPOIs.vxa");
}

QString ChosenSetsBaseText()
{
    return QStringLiteral("[Main]") + kChosenCrLf + QStringLiteral("DLPois=true") + kChosenCrLf;
}

QString ConvertEarlierChosenSets(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines) {
        const bool section = line.startsWith(u'[');
        // Section lines are kept out of this branch because the address they hold may itself
        // contain ".ov2"; their "=" signs, if any, belong to the address and separate nothing.
        if (!section && line.contains(QLatin1String(".ov2"), Qt::CaseInsensitive)) {
            const QString decoded = DecodeEscapes(line);
            const qsizetype equals = decoded.indexOf(u'=');
            if (equals < 0) {
                out.append(decoded);
                continue;
            }
            const QString value = decoded.mid(equals + 1);
            // The value is decoded before its stem is encoded, so escapes already in the file are
            // not taken for plain text. DisplayName below gets the value as it was before
            // encoding.
            out.append(decoded.left(equals + 1) + EncodedStem(value));
            if (decoded.left(equals + 1).compare(QLatin1String("filename="), Qt::CaseInsensitive) == 0)
                out.append(QStringLiteral("DisplayName=") + value);
        } else if (!section && line.contains(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
            const QString decoded = DecodeEscapes(line);
            const qsizetype equals = decoded.indexOf(u'=');
            out.append(equals < 0 ? decoded
                                  : decoded.left(equals + 1) + EncodedFileOfAddress(decoded.mid(equals + 1)));
        } else if (section && line.contains(QLatin1String(".ov2"), Qt::CaseInsensitive) &&
                   line.endsWith(u']')) {
            // mid(1, size - 2) drops the two brackets. Unlike the key lines, the address is not
            // decoded first.
            out.append(u'[' + EncodedFileOfAddress(line.mid(1, line.size() - 2)) + u']');
        } else {
            out.append(line);
        }
    }
    QString text = ChosenSetsBaseText();
    for (const QString &line : out)
        text += line + kChosenCrLf;
    return text;
}

// The result false covers three cases: the file already has the present layout, it could not be
// read, or the writing failed.
bool MaakBasisBestandDLPois()
{
    const QString file = ChosenSetsFile();
    if (!QFileInfo::exists(file))
        return SaveFileInProperFormat(file, ChosenSetsBaseText(), 2);
    QStringList lines;
    try {
        // Positions 0 to 9 pass as the present layout. The lines to convert come from the shared
        // myFileOpenLines after this call, so no other text file may be opened between the two.
        const qsizetype main = OpenFileForText(file).indexOf(QLatin1String("[Main]"));
        if (main >= 0 && main < 10)
            return false;
        lines = myFileOpenLines;
    } catch (const FileError &) {
        return false; // an unreadable file is left alone
    }
    return SaveFileInProperFormat(file, ConvertEarlierChosenSets(lines), 2);
}

bool WriteChosenSet(const QString &setAddress, const ChosenSet &set)
{
    if (!QFileInfo::exists(ChosenSetsFile()) &&
        !SaveFileInProperFormat(ChosenSetsFile(), ChosenSetsBaseText(), 2))
        return false;
    const QList<QPair<const char *, QString>> keys = {
        {"Download", set.download ? QStringLiteral("1") : QStringLiteral("0")},
        {"Site", set.site},
        {"Image", set.image},
        {"Query", set.query},
        {"FileName", set.fileName},
        {"DisplayName", set.displayName},
    };
    bool written = true;
    // The write stands before "&& written" so that the remaining keys are still tried after one
    // has failed; the other way round the first failure would skip them.
    for (const auto &[key, value] : keys)
        written = WriteChosen(setAddress, QLatin1String(key), value) && written;
    return written;
}

bool SetChosenSetDownload(const QString &setAddress, bool download)
{
    if (!QFileInfo::exists(ChosenSetsFile()) &&
        !SaveFileInProperFormat(ChosenSetsFile(), ChosenSetsBaseText(), 2))
        return false;
    // Only this key is touched. For a set that WriteChosenSet never recorded, the section then
    // holds no name or site.
    return WriteChosen(setAddress, QStringLiteral("Download"),
                 download ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ChosenSetTicked(const QString &setAddress)
{
    return QFileInfo::exists(ChosenSetsFile()) && TickedChosen(setAddress);
}

QList<CompleteSelectionRow> CompleteSelection()
{
    QList<CompleteSelectionRow> rows;
    if (!QFileInfo::exists(ChosenSetsFile()))
        return rows;
    QStringList lines;
    try {
        lines = OpenFileForLines(ChosenSetsFile());
    } catch (const FileError &) {
        return rows;
    }
    for (const QString &line : lines) {
        if (!IsSectionLine(line))
            continue;
        const QString section = line.mid(1, line.size() - 2);
        // This also drops "[Main]", whose base text has no Download key.
        if (!TickedChosen(section))
            continue;
        QString name = ReadChosen(section, QStringLiteral("DisplayName"));
        if (name.isEmpty())
            name = ReadChosen(section, QStringLiteral("FileName"));
        rows.append({name + QStringLiteral(" (") + ReadChosen(section, QStringLiteral("Site")) + u')', section});
    }
    const QCollator collator = ListRowCollator();
    // Rows whose texts compare equal are ordered by section, which keeps the order the same from
    // call to call.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const CompleteSelectionRow &a, const CompleteSelectionRow &b) {
                         const int order = collator.compare(a.text, b.text);
                         return order != 0 ? order < 0 : a.section < b.section;
                     });
    return rows;
}

bool ClearChosenSets()
{
    return SaveFileInProperFormat(ChosenSetsFile(), ChosenSetsBaseText(), 2);
}
