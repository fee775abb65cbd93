/*
 * Reads a catalogue of sets in a loose tag format and answers the questions of a chooser: the
 * maps, the groups on a map, the sets in a group, and one set's details. The constructor cuts the
 * lines into blocks of text, and each query scans those blocks again, with no parsed form in
 * between. ReadGroupTable() gives two parallel columns that translate between group names and
 * descriptions, and its result is handed to the later queries. An entry that lacks its map element
 * ends the map, group and set lists at that point instead of being skipped.
 */
#include "Catalogue.h"

#include "Extra.h"
#include "Language.h"
#include "ServerLists.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace {

// A line without the blanks and control characters around it.
QStringView TrimmedLine(QStringView line)
{
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && line[from].unicode() <= u' ')
        ++from;
    while (to > from && line[to - 1].unicode() <= u' ')
        --to;
    return line.sliced(from, to - from);
}

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Whether the text equals the tag, ASCII letters compared without case (tags
// are ASCII; the search runs over every entry of large catalogues).
bool SameTag(QStringView text, QStringView tag)
{
    if (text.size() != tag.size())
        return false;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        if (AsciiLower(text[i].unicode()) != AsciiLower(tag[i].unicode()))
            return false;
    }
    return true;
}

bool EndsWithTag(QStringView line, QStringView tag)
{
    return line.size() >= tag.size() && SameTag(line.last(tag.size()), tag);
}

// The first place of the tag from a position on, case ignored; -1 for none.
qsizetype FindTag(QStringView text, QStringView tag, qsizetype from = 0)
{
    // Negative when the tag is longer than the text, and then the loop does not start.
    const qsizetype last = text.size() - tag.size();
    for (qsizetype at = from; at <= last; ++at) {
        // Jumps from one candidate to the next by the tag's first character. That search respects
        // case, which does no harm as the tags begin with "<".
        at = text.indexOf(tag[0], at);
        if (at < 0 || at > last)
            return -1;
        if (SameTag(text.sliced(at, tag.size()), tag))
            return at;
    }
    return -1;
}

// An element's two tags.
struct Tags
{
    explicit Tags(const QString &name) : open(u'<' + name + u'>'), close(QStringLiteral("</") + name + u'>') {}
    QString open, close;
};
// Built once, since the scans use them for entry after entry; GetString() makes a new pair at each
// call.
const Tags kMapTags(QStringLiteral("map"));
const Tags kGroupTags(QStringLiteral("group"));
const Tags kDescriptionTags(QStringLiteral("description"));

// The lines from start on, joined, up to the first that ends with close or
// starts the next block (ends with open).
QString JoinBlock(const QList<QStringView> &lines, qsizetype start, QStringView open, QStringView close)
{
    // The first pass finds the last line and adds up the lengths, so the text is allocated in one
    // go.
    qsizetype end = start;
    qsizetype size = 0;
    while (end < lines.size()) {
        size += lines[end].size();
        if (EndsWithTag(lines[end], close) || EndsWithTag(lines[end], open))
            break;
        ++end;
    }
    QString text;
    text.reserve(size);
    // The ending line is taken in too, be it the closing tag or the next block's opening one. When
    // neither comes, end equals lines.size() and the second condition stops the loop. Lines are
    // joined with nothing between them.
    for (qsizetype j = start; j <= end && j < lines.size(); ++j)
        text += lines[j];
    return text;
}

// The element's content between its first opening and its first closing tag,
// as written; false when either is missing or the closing one comes first.
bool ElementSpan(QStringView block, const Tags &tags, QStringView *content)
{
    const qsizetype start = FindTag(block, tags.open);
    if (start < 0)
        return false;
    const qsizetype end = FindTag(block, tags.close);
    // One comparison covers both cases: a missing closing tag is -1, and start is at least 0 here.
    if (end < start)
        return false;
    *content = block.sliced(start + tags.open.size(), end - start - tags.open.size());
    return true;
}

QString ElementString(QStringView block, const Tags &tags)
{
    QStringView span;
    if (!ElementSpan(block, tags, &span))
        return {};
    QString text = span.toString();
    // Text written in line elements becomes lines ended by CR LF: "<line>a</line><line>b</line>"
    // gives a, CR LF, b, CR LF. Values without "<" skip the two replacements.
    if (text.contains(u'<')) {
        text.remove(QLatin1String("<line>"), Qt::CaseInsensitive);
        text.replace(QLatin1String("</line>"), QLatin1String("\r\n"), Qt::CaseInsensitive);
    }
    return text;
}

QString CaseKey(const QString &text)
{
    return text.toCaseFolded();
}

// Sorted as a sorted list box shows its rows.
void SortAsList(QStringList &rows)
{
    const QCollator collator = ListRowCollator();
    // Rows that differ only in case compare equal, and the stable sort keeps them in the order
    // they came.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
}

QString WithSlash(const QString &site)
{
    return site.endsWith(u'/') ? site : site + u'/';
}

// An address of the catalogue: one beginning with "/" lies below the site,
// another relative one is resolved against the site as a browser would, an
// absolute one stays as written.
QString BelowSite(const QString &address, const QString &site)
{
    if (address.startsWith(u'/'))
        return WithSlash(site) + address.mid(1);
    // The added slash makes the site's last part a folder: below a site ending in /a, the address
    // b.ov2 resolves to /a/b.ov2, where without it the a would be replaced.
    const QUrl base(WithSlash(site));
    const QUrl relative(address);
    if (!site.isEmpty() && !base.isRelative() && relative.isValid() && relative.isRelative())
        return base.resolved(relative).toString();
    return address;
}

// The "group" elements of an entry, in order, as the chooser visits them:
// each call gives the next element's text, empty when it is empty or
// malformed; done() once no further "<group>" remains.
class GroupVisit
{
public:
    explicit GroupVisit(const QString &block) : rest_(block) {}
    bool done() const { return done_; }
    QString next()
    {
        const QString text = ElementString(rest_, kGroupTags);
        const qsizetype open = FindTag(rest_, kGroupTags.open);
        // Searched from the opening tag on, while ElementString() searches from the start of the
        // text. A stray closing tag in front therefore gives an empty text, but the visit still
        // moves past the element.
        const qsizetype close = open < 0 ? -1 : FindTag(rest_, kGroupTags.close, open);
        // Without a closing tag nothing more can be read; the emptied rest also makes done() true.
        rest_ = close < 0 ? QString() : rest_.mid(close + kGroupTags.close.size());
        done_ = FindTag(rest_, kGroupTags.open) < 0;
        return text;
    }

private:
    QString rest_;
    // False before the first next(), even for an entry without groups, whose first call then gives
    // an empty text.
    bool done_ = false;
};

// The raw group name that qualifies an entry for a group choice; all is set
// for "[All]".
QString GroupFilter(const QString &choice, const GroupTable &table, bool *all)
{
    *all = choice == AllGroupsText();
    // A description is turned back into the name in the same row; a choice found in no row is
    // taken as the name itself. ReadGroupTable() has converted the names in GroepA, while entries
    // are compared as written, hence the conversion back.
    const qsizetype row = table.GroepB.indexOf(choice);
    const QString name = row >= 0 ? table.GroepA.value(row) : choice;
    return BijzondereTekensTerugZetten(name);
}

// Whether the entry lies on the map and in the group (any of its groups).
bool InChoice(const QString &block, const QString &map, const QString &filter, bool all)
{
    if (ElementString(block, kMapTags) != map)
        return false;
    if (all)
        return true;
    GroupVisit groups(block);
    for (;;) {
        const QString group = groups.next();
        // An empty or malformed group ends the visit, even when a matching one follows.
        if (group.isEmpty())
            return false;
        if (group == filter)
            return true;
        if (groups.done())
            return false;
    }
}

void TakeDetails(const QString &block, const QString &description, const QString &site, SetDetails *details)
{
    details->found = true;
    details->note = GetString(QStringLiteral("note"), block);
    details->displayName = description + QLatin1String(".ov2");
    try {
        details->fileName = StringToHexString(description) + QLatin1String(".ov2");
    } catch (const std::range_error &) {
        // When the description cannot be encoded, only the file name stays empty; the rest is
        // still filled in.
        details->fileName.clear();
    }
    const QString url = GetString(QStringLiteral("url"), block);
    // The details fill up in steps: without a url just the note and the names are set, and a file
    // part without a dot adds the set's address but no query or icon address.
    if (url.isEmpty())
        return;
    const SetAddress set = ResolveSetAddress(url, site);
    details->setAddress = set.address;
    details->filePart = set.filePart;
    if (!set.filePart.contains(u'.'))
        return;
    const QString query = GetString(QStringLiteral("query"), block);
    details->queryAddress = query.isEmpty() ? query : BelowSite(query, site);
    details->iconAddress = IconAddress(GetString(QStringLiteral("image"), block), site);
}

} // namespace

POICatalogue::POICatalogue(const QStringList &lines)
{
    // These views point into lines, which outlives the constructor's work. JoinBlock() copies the
    // characters, so the finished blocks no longer depend on it.
    QList<QStringView> trimmed;
    trimmed.reserve(lines.size());
    for (const QString &line : lines)
        trimmed.append(TrimmedLine(line));
    const int bound = MaxServerListEntries(ServerList::Catalogue);
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        // Entries past the bound are left out (ServerLists.h).
        if (EndsWithTag(trimmed[i], u"<poi>")) {
            if (entries_.size() < bound)
                entries_.append(JoinBlock(trimmed, i + 1, u"<poi>", u"</poi>"));
        } else if (EndsWithTag(trimmed[i], u"<groups>") && groupTables_.size() < bound) {
            groupTables_.append(JoinBlock(trimmed, i + 1, u"<groups>", u"</groups>"));
        }
    }
}

QCollator ListRowCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QString GetString(const QString &name, const QString &block)
{
    return ElementString(block, Tags(name));
}

QString WegMetBijzondereTekens(const QString &text)
{
    return BijzondereTekensOmZetten(text, true);
}

QString AllGroupsText()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S54"), QStringLiteral("[All]"));
}

QStringList MapsQuery(const POICatalogue &catalogue)
{
    QStringList maps;
    // The first set holds exact spellings and spares repeats the case folding; the second holds
    // folded ones. Europe, EUROPE, Europe gives one row, in the first spelling.
    QSet<QString> written, seen;
    for (const QString &block : catalogue.entries()) {
        QStringView span;
        // Only a missing or malformed element ends the scan; the span may be empty.
        if (!ElementSpan(block, kMapTags, &span))
            break;
        const QString map = span.toString();
        if (written.contains(map))
            continue;
        written.insert(map);
        if (!seen.contains(CaseKey(map))) {
            seen.insert(CaseKey(map));
            maps.append(map);
        }
    }
    SortAsList(maps);
    return maps;
}

GroupTable ReadGroupTable(const POICatalogue &catalogue)
{
    GroupTable table;
    for (const QString &groups : catalogue.groupTables()) {
        qsizetype from = 0;
        for (;;) {
            const qsizetype open = FindTag(groups, kGroupTags.open, from);
            const qsizetype close = FindTag(groups, kGroupTags.close, from);
            // Ends the block when no opening tag is left, or when the closing one is missing or
            // comes first.
            if (open < 0 || close < open)
                break;
            const qsizetype start = open + kGroupTags.open.size();
            const QString group = groups.mid(start, close - start);
            // Both columns get a row for each group, even when a text is empty, because readers
            // use an index from one column in the other.
            table.GroepA.append(WegMetBijzondereTekens(GetString(QStringLiteral("name"), group)));
            table.GroepB.append(GetString(QStringLiteral("description"), group));
            from = close + kGroupTags.close.size();
        }
    }
    return table;
}

QStringList GroupsQuery(const POICatalogue &catalogue, const QString &map, const GroupTable &table)
{
    QStringList groups;
    QSet<QString> seen;
    for (const QString &block : catalogue.entries()) {
        const QString entryMap = ElementString(block, kMapTags);
        if (entryMap.isEmpty())
            break;
        // Case is ignored here, whereas SetsQuery() and InChoice() compare the map exactly.
        if (entryMap.compare(map, Qt::CaseInsensitive) != 0)
            continue;
        GroupVisit visit(block);
        while (!visit.done()) {
            const QString group = visit.next();
            if (group.isEmpty())
                break;
            // Merged by the text as written against the texts as shown.
            if (!seen.contains(CaseKey(group))) {
                // Where the conversion changes a name, the key stored here differs from the key
                // looked up above, so a later entry can add the same name again; std::unique()
                // below takes such repeats out.
                const QString shown = WegMetBijzondereTekens(group);
                seen.insert(CaseKey(shown));
                groups.append(shown);
            }
        }
    }
    // Done after the merging, so two names with the same description give two equal rows at first.
    for (QString &group : groups) {
        const qsizetype row = table.GroepA.indexOf(group);
        if (row >= 0)
            group = table.GroepB.value(row);
    }
    // std::unique() drops equal neighbours only, which is why the rows are sorted before it.
    SortAsList(groups);
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    groups.append(AllGroupsText());
    // The row for all groups is sorted in among the others, so its place follows the collation and
    // is not fixed at the top.
    SortAsList(groups);
    return groups;
}

QList<CatalogueSet> SetsQuery(const POICatalogue &catalogue, const QString &map, const QString &group,
                              const GroupTable &table, const QString &site)
{
    bool all = false;
    const QString filter = GroupFilter(group, table, &all);
    QList<CatalogueSet> sets;
    QSet<QString> listed;
    for (const QString &block : catalogue.entries()) {
        // Some faulty entries on the chosen map end the list with what was gathered so far: an
        // empty group after the first, no url, or a file part without a dot. A different map,
        // group or format only skips the entry.
        const QString entryMap = ElementString(block, kMapTags);
        if (entryMap.isEmpty())
            return sets;
        if (entryMap != map)
            continue;
        if (!all) {
            GroupVisit visit(block);
            bool qualifies = false;
            // The flag tells an entry whose first group is empty, which is skipped, from one where
            // a later group is empty, which ends the query. With groups A and B and the filter B,
            // the second round qualifies the entry.
            for (bool first = true;; first = false) {
                const QString name = visit.next();
                if (name.isEmpty()) {
                    if (!first)
                        return sets;
                    break;
                }
                if (name == filter) {
                    qualifies = true;
                    break;
                }
                if (visit.done())
                    break;
            }
            if (!qualifies)
                continue;
        }
        const QString description = WegMetBijzondereTekens(ElementString(block, kDescriptionTags));
        if (listed.contains(CaseKey(description)))
            continue;
        const QString url = GetString(QStringLiteral("url"), block);
        if (url.isEmpty())
            return sets;
        const SetAddress set = ResolveSetAddress(url, site);
        if (!set.filePart.contains(u'.'))
            return sets;
        const QString format = GetString(QStringLiteral("format"), block);
        // An absent format passes, and so does one that begins with ov2 in either case.
        if (!format.isEmpty() && format.left(3).toLower() != QLatin1String("ov2"))
            continue;
        // Recorded only now, so an entry dropped for its format does not hide a later one with the
        // same description.
        listed.insert(CaseKey(description));
        sets.append({description, entryMap, set.address});
    }
    return sets;
}

SetAddress ResolveSetAddress(const QString &url, const QString &site)
{
    // The file part keeps its folders here: "/sets/a.ov2" gives "sets/a.ov2". Without the leading
    // slash, "sets/a.ov2" gives "a.ov2", and an address with no slash at all is its own file part.
    if (url.startsWith(u'/'))
        return {WithSlash(site) + url.mid(1), url.mid(1)};
    return {BelowSite(url, site), url.mid(url.lastIndexOf(u'/') + 1)};
}

QString PercentEncodedStem(const QString &fileName)
{
    // The first dot counts, not the last: of "a b.tar.gz" only "a b" is encoded and ".tar.gz" is
    // added unchanged.
    const qsizetype dot = fileName.indexOf(u'.');
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    try {
        return StringToHexString(stem) + fileName.mid(stem.size());
    } catch (const std::range_error &) {
        // The empty result tells IconAddress() that the name could not be encoded.
        return {};
    }
}

QString IconAddress(const QString &image, const QString &site)
{
    if (image.isEmpty())
        return {};
    // Sub-folders of a relative address stay part of the folder, as in an
    // absolute one: only the file's own name is encoded.
    const QString address = BelowSite(image, site);
    const qsizetype slash = address.lastIndexOf(u'/');
    if (slash < 0)
        return image;
    const QString name = HexStringToString(address.mid(slash + 1));
    const QString encoded = PercentEncodedStem(name);
    // The fallback is the image text as written, not the resolved address, when the name has no
    // dot or cannot be encoded.
    if (!name.contains(u'.') || encoded.isEmpty())
        return image;
    return address.left(slash + 1) + encoded;
}

SetDetails FindSetDetails(const POICatalogue &catalogue, const QString &description, const QString &map,
                          const QString &group, const GroupTable &table, const QString &site)
{
    bool all = false;
    const QString filter = GroupFilter(group, table, &all);
    SetDetails details;
    // The first pass takes only entries within the chosen map and group, the second any entry with
    // the description, so a set outside the choice is still found. An empty map leaves just the
    // second pass.
    for (const bool onChoice : {true, false}) {
        if (onChoice && map.isEmpty())
            continue;
        for (const QString &block : catalogue.entries()) {
            const QString entry = WegMetBijzondereTekens(ElementString(block, kDescriptionTags));
            // Ends this pass only; after the first pass the second still starts again from the
            // first entry.
            if (entry.isEmpty())
                break;
            if (entry.compare(description, Qt::CaseInsensitive) != 0)
                continue;
            if (onChoice && !InChoice(block, map, filter, all))
                continue;
            // Passes the caller's description, so the names built from it keep the caller's
            // spelling where the entry differs in case.
            TakeDetails(block, description, site, &details);
            return details;
        }
    }
    return details;
}
