/*
 * Rewrites GPX text so that plain substring searches find its tags, and thins long point lists by
 * index. Normalising takes two passes: FindBindings collects the namespace prefixes, then
 * Normaliser goes from one "<" to the next and drops, escapes or rebuilds markup where its
 * spelling differs. Templates over a string type and its view run the same code on UTF-16 and
 * UTF-8, with small overloads covering the differences. The functions after that keep no state:
 * the lower-casing ones give copies with unchanged positions, the tag lookups expect such a copy,
 * and the entity functions convert between markup and plain text.
 */
#include "GpxText.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace {

enum class NsKind { Other, Gpx, Garmin, Trip };

// KindOf cuts trailing slashes before it compares, so a URI listed here with a "/" at its end
// could never match.
const QString kGpxNs10 = QStringLiteral("http://www.topografix.com/GPX/1/0");
const QString kGpxNs11 = QStringLiteral("http://www.topografix.com/GPX/1/1");
const QString kGarminNs = QStringLiteral("http://www.garmin.com/xmlschemas/GpxExtensions/v3");
const QString kTripNs = QStringLiteral("http://www.garmin.com/xmlschemas/TripExtensions/v1");

// Blanks around the URI, trailing slashes and letter case are ignored: a URI ending in "/GPX/1/1/
// " is compared as "/GPX/1/1". Both GPX versions give the same kind, so later code treats their
// prefixes alike.
NsKind KindOf(QString uri)
{
    uri = uri.trimmed();
    while (uri.endsWith(u'/'))
        uri.chop(1);
    if (uri.compare(kGpxNs10, Qt::CaseInsensitive) == 0 || uri.compare(kGpxNs11, Qt::CaseInsensitive) == 0)
        return NsKind::Gpx;
    if (uri.compare(kGarminNs, Qt::CaseInsensitive) == 0)
        return NsKind::Garmin;
    if (uri.compare(kTripNs, Qt::CaseInsensitive) == 0)
        return NsKind::Trip;
    return NsKind::Other;
}

// The normaliser reads either text form: UTF-16 (QString) or UTF-8 bytes
// (QByteArray, which the GPX reader searches without widening a large file).
// These helpers give both the same few operations.
char16_t Unit(QChar c)
{
    return c.unicode();
}
char16_t Unit(char c)
{
    // Where char is signed, the byte 0xC3 would widen to 0xFFC3; going through uchar gives 0x00C3.
    // Bytes of a multi-byte UTF-8 character are all 0x80 or above, so they never equal the ASCII
    // characters the parser looks for.
    return uchar(c);
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Defined by what ends a name, not by the XML name rules, so "?", "!" and ":" count as name
// characters too. That is why markup() has to deal with "<!" and "<?" before it tests for a start
// tag.
bool IsNameChar(char16_t c)
{
    return !IsBlank(c) && c != u'>' && c != u'/' && c != u'=' && c != u'<' && c != u'"' && c != u'\'';
}

qsizetype FindChar(QStringView text, char16_t c, qsizetype from)
{
    return text.indexOf(QChar(c), from);
}
// memchr compares single bytes, so c must be an ASCII character here; a larger value would be cut
// to its low byte.
qsizetype FindChar(QByteArrayView text, char16_t c, qsizetype from)
{
    // A start at or past the end finds nothing, which also covers an empty text whose data pointer
    // may be null.
    if (from < 0 || from >= text.size())
        return -1;
    const void *at = std::memchr(text.data() + from, int(c), size_t(text.size() - from));
    return at ? static_cast<const char *>(at) - text.data() : -1;
}

qsizetype FindText(QStringView text, QLatin1String what, qsizetype from)
{
    return text.indexOf(what, from);
}
qsizetype FindText(QByteArrayView text, QLatin1String what, qsizetype from)
{
    if (from < 0 || from > text.size())
        return -1;
    if (what.isEmpty())
        return from;
    // memmem takes no null pointer, which an empty text may hold.
    if (text.size() - from < what.size())
        return -1;
    const void *at = memmem(text.data() + from, size_t(text.size() - from), what.data(), size_t(what.size()));
    return at ? static_cast<const char *>(at) - text.data() : -1;
}

// Whether the text holds `what` at `at` (ASCII letters in either case when
// caseless).
template <typename View> bool StartsAt(View text, qsizetype at, QLatin1String what, bool caseless = false)
{
    // When fewer characters are left than `what` needs, the answer is false, so callers may ask at
    // any position near the end without a test of their own.
    if (at < 0 || text.size() - at < what.size())
        return false;
    for (qsizetype k = 0; k < what.size(); ++k) {
        char16_t c = Unit(text[at + k]), w = what[k].unicode();
        if (caseless) {
            // Adding 32 turns "A" (65) into "a" (97). Both sides are folded, so `what` may be
            // given in either case.
            c = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
            w = w >= u'A' && w <= u'Z' ? char16_t(w + 32) : w;
        }
        if (c != w)
            return false;
    }
    return true;
}

template <typename View> bool SameText(View a, View b)
{
    // The sizes are compared first because std::equal with three iterators reads as many elements
    // of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

void Append(QString &to, QStringView text)
{
    to.append(text);
}
void Append(QByteArray &to, QByteArrayView text)
{
    to.append(text);
}
void Append(QString &to, QLatin1String text)
{
    to.append(text);
}
void Append(QByteArray &to, QLatin1String text)
{
    to.append(text.data(), text.size());
}
void Append(QString &to, char16_t c)
{
    to.append(QChar(c));
}
// Narrows to one byte, so only ASCII characters may be passed; other text has to go through the
// view overload.
void Append(QByteArray &to, char16_t c)
{
    to.append(char(c));
}

QString ToQString(QStringView text)
{
    return text.toString();
}
QString ToQString(QByteArrayView text)
{
    return QString::fromUtf8(text);
}

template <typename Str> Str FromQString(const QString &text);
template <> QString FromQString<QString>(const QString &text)
{
    return text;
}
template <> QByteArray FromQString<QByteArray>(const QString &text)
{
    return text.toUtf8();
}

// Works unit by unit and copies everything but the three markup characters as it is, so multi-byte
// UTF-8 sequences pass through whole. An "&" is escaped even when it looks like a reference:
// "&lt;" gives "&amp;lt;", which is right for CDATA, where references have no meaning.
template <typename Str, typename View> void AppendEscaped(Str &to, View text)
{
    for (const auto c : text) {
        const char16_t u = Unit(c);
        if (u == u'&')
            Append(to, QLatin1String("&amp;"));
        else if (u == u'<')
            Append(to, QLatin1String("&lt;"));
        else if (u == u'>')
            Append(to, QLatin1String("&gt;"));
        else
            to.append(c);
    }
}

// Maps an owning string type to its view, so that a template needs to be told the string type
// alone.
template <typename Str> struct ViewOf;
template <> struct ViewOf<QString>
{
    using Type = QStringView;
};
template <> struct ViewOf<QByteArray>
{
    using Type = QByteArrayView;
};

// The prefixes that the text binds to the namespaces the reader knows, found
// in one pass over the text before it is rewritten (a binding may follow the
// root tag that must declare it).
template <typename Str> struct Bindings
{
    // The key is a QString for both text forms. A prefix bound to an unknown namespace is not
    // entered, so an empty hash means that no element name needs a new prefix.
    QHash<QString, NsKind> prefixes;
    Str gpxUri;                 // the GPX namespace a dropped prefix was bound to
    bool garminRenamed = false; // a prefix other than "gpxx" names Garmin's extensions
    bool tripRenamed = false;
    // The URIs as the text writes them, blanks at the ends removed, ready to be declared on the
    // root.
    Str garminUri, tripUri;
};

// Bindings are collected for the whole text, not per element: when a prefix is bound to known
// namespaces more than once, the last one holds everywhere.
template <typename Str, typename View = typename ViewOf<Str>::Type> Bindings<Str> FindBindings(View all)
{
    Bindings<Str> found;
    qsizetype at = 0;
    while ((at = FindText(all, QLatin1String("xmlns:"), at)) >= 0) {
        // Steps over the six characters of "xmlns:" to the prefix.
        qsizetype i = at + 6;
        const qsizetype nameStart = i;
        while (i < all.size() && IsNameChar(Unit(all[i])))
            ++i;
        const QString prefix = ToQString(all.sliced(nameStart, i - nameStart));
        while (i < all.size() && IsBlank(Unit(all[i])))
            ++i;
        // Set before the checks below, so that a candidate given up by "continue" is not found
        // again; the search goes on behind its name.
        at = i;
        if (prefix.isEmpty() || i >= all.size() || Unit(all[i]) != u'=')
            continue;
        ++i;
        while (i < all.size() && IsBlank(Unit(all[i])))
            ++i;
        if (i >= all.size() || (Unit(all[i]) != u'"' && Unit(all[i]) != u'\''))
            continue;
        // The value ends at the same kind of quote that opened it; the other kind may stand
        // inside.
        const char16_t quote = Unit(all[i]);
        const qsizetype close = FindChar(all, quote, i + 1);
        if (close < 0)
            break;
        const QString uri = ToQString(all.sliced(i + 1, close - i - 1));
        at = close + 1;
        const NsKind kind = KindOf(uri);
        if (kind == NsKind::Other)
            continue;
        found.prefixes.insert(prefix, kind);
        // The first GPX binding wins here, while for the two extension namespaces below the last
        // renamed binding does.
        if (kind == NsKind::Gpx && found.gpxUri.isEmpty())
            found.gpxUri = FromQString<Str>(uri.trimmed());
        // A text that uses "gpxx" itself needs no new declaration; the flag is set just for other
        // prefixes, which appendElementName turns into "gpxx".
        if (kind == NsKind::Garmin && prefix != u"gpxx") {
            found.garminRenamed = true;
            found.garminUri = FromQString<Str>(uri.trimmed());
        }
        if (kind == NsKind::Trip && prefix != u"trp") {
            found.tripRenamed = true;
            found.tripUri = FromQString<Str>(uri.trimmed());
        }
    }
    return found;
}

// Rewrites the text in one pass. Markup that is already in the one spelling
// is not copied: the result is built only from the first change on, and a
// text without any change comes back as it is (shared, not copied).
template <typename Str> class Normaliser
{
    using View = typename ViewOf<Str>::Type;

public:
    // The normaliser holds a reference to the text and a view of it, so the text must outlive it.
    // The bindings are read from in_, which therefore has to be declared before bindings_.
    explicit Normaliser(const Str &text) : src_(text), in_(text), bindings_(FindBindings<Str>(in_)) {}

    // Has its final value only after run(), since the flag is gathered tag by tag.
    bool upperCaseNames() const { return upper_; }

    // Jumps from "<" to "<"; markup() returns a position past the one it was given, so the loop
    // moves on every time. Text between tags is not looked at, and is copied later in one piece by
    // the next replace() or by the final append.
    Str run()
    {
        const qsizetype n = in_.size();
        qsizetype i = 0;
        while (i < n) {
            const qsizetype lt = FindChar(in_, u'<', i);
            if (lt < 0)
                break;
            i = markup(lt);
        }
        if (!changed_)
            return src_;
        // What follows the last change has not been copied yet, including a tag that was cut off
        // by the end of the text.
        Append(out_, in_.sliced(copied_));
        return out_;
    }

private:
    char16_t at(qsizetype i) const { return Unit(in_[i]); }

    // The text from `at` to `to` is replaced by `with` (nothing for a removal).
    void replace(qsizetype at, qsizetype to, View with)
    {
        if (!changed_) {
            changed_ = true;
            // The extra room is there because the result can outgrow the input, through escapes
            // and the declarations added to the root.
            out_.reserve(in_.size() + 256);
        }
        Append(out_, in_.sliced(copied_, at - copied_));
        Append(out_, with);
        copied_ = to;
    }

    // Keeps the rewritten markup [at, to) only when it differs.
    void rewritten(qsizetype at, qsizetype to)
    {
        // One upper-case letter settles the answer for the whole text, so later tags skip this
        // scan.
        if (!upper_) {
            // Names only: a value runs from a quote to the next one.
            bool quoted = false;
            for (const auto c : View(tag_)) {
                const char16_t u = Unit(c);
                // Toggling is enough because tag() writes values in double quotes and turns a
                // double quote inside a value into "&quot;".
                if (u == u'"')
                    quoted = !quoted;
                else if (!quoted && u >= u'A' && u <= u'Z') {
                    upper_ = true;
                    break;
                }
            }
        }
        if (!SameText(in_.sliced(at, to - at), View(tag_)))
            replace(at, to, tag_);
    }

    // Handles the markup that starts at `at` (a "<") and returns where the
    // text goes on.
    qsizetype markup(qsizetype at)
    {
        const qsizetype n = in_.size();
        // The comment and CDATA tests must come before the general "<!" test below, which would
        // match both and drop the CDATA text.
        if (StartsAt(in_, at, QLatin1String("<!--"))) {
            const qsizetype end = FindText(in_, QLatin1String("-->"), at + 4);
            // A comment that is never closed takes the rest of the text with it.
            const qsizetype to = end < 0 ? n : end + 3;
            replace(at, to, {});
            return to;
        }
        if (StartsAt(in_, at, QLatin1String("<![CDATA["))) {
            const qsizetype from = at + 9;
            const qsizetype end = FindText(in_, QLatin1String("]]>"), from);
            const qsizetype to = end < 0 ? n : end + 3;
            Str escaped;
            // Without "]]>" the rest of the text counts as the section's content. As an example,
            // "<![CDATA[a<b]]>" becomes "a&lt;b".
            AppendEscaped(escaped, in_.sliced(from, (end < 0 ? n : end) - from));
            replace(at, to, escaped);
            return to;
        }
        if (StartsAt(in_, at, QLatin1String("<!"))) { // a document type declaration or other declarations
            const qsizetype to = skipDeclaration(at + 2);
            replace(at, to, {});
            return to;
        }
        if (StartsAt(in_, at, QLatin1String("<?"))) {
            // The blank after "<?xml" is required so that "<?xml-stylesheet" is taken as an
            // ordinary processing instruction and removed.
            const bool declaration =
                StartsAt(in_, at, QLatin1String("<?xml"), true) && at + 5 < n && IsBlank(this->at(at + 5));
            if (declaration)
                return tag(at, 5, true);
            const qsizetype end = FindText(in_, QLatin1String("?>"), at + 2);
            const qsizetype to = end < 0 ? n : end + 2;
            replace(at, to, {});
            return to;
        }
        if (StartsAt(in_, at, QLatin1String("</"))) {
            // Most end tags are in the one spelling already: "</name>".
            qsizetype i = at + 2;
            bool upper = false, colon = false;
            const qsizetype plain = nameEnd(i, upper, colon);
            // With a colon in the name and known prefixes in the text the name may have to change,
            // so it goes the long way below. An empty name or a blank before ">" goes there too.
            if (plain > i && plain < n && this->at(plain) == u'>' && (!colon || bindings_.prefixes.isEmpty())) {
                upper_ = upper_ || upper;
                return plain + 1;
            }
            while (i < n && IsBlank(this->at(i)))
                ++i;
            const qsizetype nameStart = i;
            while (i < n && IsNameChar(this->at(i)))
                ++i;
            // Whatever stands between the name and ">" is dropped: with g bound to GPX, "</ g:wpt
            // >" becomes "</wpt>".
            const qsizetype gt = FindChar(in_, u'>', i);
            if (gt < 0)
                return n; // cut off: kept as it stands
            tag_.truncate(0);
            Append(tag_, QLatin1String("</"));
            appendElementName(tag_, in_.sliced(nameStart, i - nameStart));
            Append(tag_, u'>');
            rewritten(at, gt + 1);
            return gt + 1;
        }
        if (at + 1 < n && IsNameChar(this->at(at + 1))) {
            // The quick check changes no state when it gives up, so tag() can start over from the
            // same position.
            const qsizetype plain = plainStartTag(at);
            return plain >= 0 ? plain : tag(at, 1, false);
        }
        return at + 1; // a lone "<" is text
    }

    // Where a name that starts at i ends; notes whether it holds an
    // upper-case letter (A to Z) or a colon.
    qsizetype nameEnd(qsizetype i, bool &upper, bool &colon) const
    {
        const qsizetype n = in_.size();
        for (; i < n; ++i) {
            const char16_t c = at(i);
            if (!IsNameChar(c))
                break;
            upper = upper || (c >= u'A' && c <= u'Z');
            colon = colon || c == u':';
        }
        return i;
    }

    // The end of the start tag at `at` when it is in the one spelling already
    // (as most tags are: nothing is rewritten then), else -1. The root tag
    // and names with a prefix the text binds always take the long way.
    qsizetype plainStartTag(qsizetype at)
    {
        const qsizetype n = in_.size();
        bool upper = false, colon = false;
        qsizetype i = nameEnd(at + 1, upper, colon);
        if (colon && !bindings_.prefixes.isEmpty())
            return -1;
        // The first "gpx" element goes through tag() even when well spelled, because namespace
        // declarations may have to be added to it and rootDone_ is set there.
        if (!rootDone_ && i - at - 1 == 3 && StartsAt(in_, at + 1, QLatin1String("gpx"), true))
            return -1;
        for (;;) {
            if (i >= n)
                return -1;
            const char16_t c = this->at(i);
            if (c == u'>') {
                ++i;
                break;
            }
            if (c == u'/') {
                if (i + 1 < n && this->at(i + 1) == u'>') {
                    i += 2;
                    break;
                }
                return -1;
            }
            // One blank, a name, "=" and a value in double quotes.
            if (c != u' ' || i + 1 >= n || !IsNameChar(this->at(i + 1)))
                return -1;
            // A colon found from here on has no effect: the prefixes of attribute names are never
            // rewritten, only those of elements.
            i = nameEnd(i + 1, upper, colon);
            if (i + 1 >= n || this->at(i) != u'=' || this->at(i + 1) != u'"')
                return -1;
            const qsizetype close = FindChar(in_, u'"', i + 2);
            if (close < 0)
                return -1;
            i = close + 1;
        }
        // Stored only once the whole tag has passed; if it failed, rewritten() looks at the names
        // instead.
        upper_ = upper_ || upper;
        return i;
    }

    // Skips "<!" … ">", an internal subset in brackets and quoted texts
    // included.
    qsizetype skipDeclaration(qsizetype i) const
    {
        const qsizetype n = in_.size();
        int depth = 0;
        while (i < n) {
            const char16_t c = at(i);
            // A quoted text is skipped as a whole, so that a ">" or a bracket inside it does not
            // count.
            if (c == u'"' || c == u'\'') {
                const qsizetype close = FindChar(in_, c, i + 1);
                if (close < 0)
                    return n;
                i = close + 1;
                continue;
            }
            if (c == u'[')
                ++depth;
            else if (c == u']' && depth > 0)
                --depth;
            else if (c == u'>' && depth == 0)
                return i + 1;
            ++i;
        }
        return n;
    }

    // A start tag (or the XML declaration) whose name begins at at + skip.
    // A tag cut off by the end of the text is kept as it stands.
    qsizetype tag(qsizetype at, qsizetype skip, bool declaration)
    {
        const qsizetype n = in_.size();
        qsizetype i = at + skip;
        bool root = false;
        tag_.truncate(0);
        Append(tag_, u'<');
        if (declaration) {
            Append(tag_, QLatin1String("?xml"));
        } else {
            const qsizetype nameStart = i;
            while (i < n && IsNameChar(this->at(i)))
                ++i;
            appendElementName(tag_, in_.sliced(nameStart, i - nameStart));
            // Tested on the rewritten name, so a prefixed root counts as well once its prefix is
            // dropped. The four characters are "<" and "gpx".
            root = !rootDone_ && tag_.size() == 4 && StartsAt(View(tag_), 1, QLatin1String("gpx"), true);
        }
        bool hasDefault = false, hasGarmin = false, hasTrip = false;
        for (;;) {
            while (i < n && IsBlank(this->at(i)))
                ++i;
            if (i >= n)
                return n;
            const char16_t c = this->at(i);
            if (c == u'>' || (declaration && c == u'?' && i + 1 < n && this->at(i + 1) == u'>') ||
                (c == u'/' && i + 1 < n && this->at(i + 1) == u'>'))
                break;
            // The character is left out of the new tag; stepping over it keeps the loop from
            // standing still.
            if (!IsNameChar(c)) { // a stray character inside a tag
                ++i;
                continue;
            }
            const qsizetype nameStart = i;
            while (i < n && IsNameChar(this->at(i)))
                ++i;
            const View attributeName = in_.sliced(nameStart, i - nameStart);
            if (root) {
                auto is = [&](QLatin1String name) {
                    return attributeName.size() == name.size() && StartsAt(attributeName, 0, name);
                };
                // Remembers which declarations the root already has, since a second attribute of
                // the same name would make the XML malformed.
                hasDefault = hasDefault || is(QLatin1String("xmlns"));
                hasGarmin = hasGarmin || is(QLatin1String("xmlns:gpxx"));
                hasTrip = hasTrip || is(QLatin1String("xmlns:trp"));
            }
            Append(tag_, u' ');
            Append(tag_, attributeName);
            qsizetype j = i;
            while (j < n && IsBlank(this->at(j)))
                ++j;
            // A name without "=" stays as a bare name. The loop goes on from i, right behind the
            // name, as j has only looked ahead.
            if (j >= n || this->at(j) != u'=')
                continue;
            ++j;
            while (j < n && IsBlank(this->at(j)))
                ++j;
            if (j >= n)
                return n;
            qsizetype valueStart = j, valueEnd;
            if (this->at(j) == u'"' || this->at(j) == u'\'') {
                const qsizetype close = FindChar(in_, this->at(j), j + 1);
                if (close < 0)
                    return n;
                valueStart = j + 1;
                valueEnd = close;
                i = close + 1;
            } else {
                // A value without quotes runs to the next blank or ">", and gets its quotes below.
                while (j < n && !IsBlank(this->at(j)) && this->at(j) != u'>')
                    ++j;
                valueEnd = i = j;
            }
            Append(tag_, QLatin1String("=\""));
            const View value = in_.sliced(valueStart, valueEnd - valueStart);
            // Only a value that stood in single quotes, or in none, can hold a double quote; it
            // has to be escaped now that double quotes enclose the value.
            if (FindChar(value, u'"', 0) < 0) {
                Append(tag_, value);
            } else {
                for (const auto v : value) {
                    if (Unit(v) == u'"')
                        Append(tag_, QLatin1String("&quot;"));
                    else
                        tag_.append(v);
                }
            }
            Append(tag_, u'"');
        }
        if (root) {
            rootDone_ = true;
            // The URI needs no escaping: it matched one of the known namespaces, so it holds no
            // quote or markup character.
            auto declare = [&](QLatin1String attributeName, const Str &uri) {
                Append(tag_, u' ');
                Append(tag_, attributeName);
                Append(tag_, QLatin1String("=\""));
                Append(tag_, View(uri));
                Append(tag_, u'"');
            };
            // Elements that lost their prefix would otherwise be in no namespace. For instance,
            // "<g:gpx xmlns:g=..." keeps that attribute and gains an "xmlns" with the same URI.
            if (!bindings_.gpxUri.isEmpty() && !hasDefault)
                declare(QLatin1String("xmlns"), bindings_.gpxUri);
            if (bindings_.garminRenamed && !hasGarmin)
                declare(QLatin1String("xmlns:gpxx"), bindings_.garminUri);
            if (bindings_.tripRenamed && !hasTrip)
                declare(QLatin1String("xmlns:trp"), bindings_.tripUri);
        }
        qsizetype to;
        // The loop was left at ">", "/>" or "?>"; the first is one character long, the others two.
        if (this->at(i) == u'>') {
            Append(tag_, u'>');
            to = i + 1;
        } else {
            Append(tag_, declaration ? QLatin1String("?>") : QLatin1String("/>"));
            to = i + 2;
        }
        rewritten(at, to);
        return to;
    }

    // Appends an element's name with the prefix the reader searches for.
    void appendElementName(Str &to, View written) const
    {
        const qsizetype colon = FindChar(written, u':', 0);
        if (colon >= 0 && !bindings_.prefixes.isEmpty()) {
            // A prefix without a known binding gives Other, and the name is then kept with its
            // prefix. The lookup is case-sensitive, as XML names are.
            switch (bindings_.prefixes.value(ToQString(written.first(colon)), NsKind::Other)) {
            case NsKind::Gpx:
                Append(to, written.sliced(colon + 1));
                return;
            case NsKind::Garmin:
                Append(to, QLatin1String("gpxx:"));
                Append(to, written.sliced(colon + 1));
                return;
            case NsKind::Trip:
                Append(to, QLatin1String("trp:"));
                Append(to, written.sliced(colon + 1));
                return;
            case NsKind::Other:
                break;
            }
        }
        Append(to, written);
    }

    // No copy is held, so an unchanged text can be returned as the caller's own string, sharing
    // its data.
    const Str &src_;
    View in_;
    Bindings<Str> bindings_;
    Str out_;
    Str tag_; // the markup being rewritten
    // Input before this position is already in out_ or was removed on purpose; it has meaning only
    // in step with replace().
    qsizetype copied_ = 0;
    bool changed_ = false;
    bool rootDone_ = false;
    bool upper_ = false;
};

// Takes the part between "&" and ";" and appends its character. On false nothing has been
// appended, so the caller can write the "&" as it stands.
bool AppendReference(QStringView name, QString &out, bool lineBreaks)
{
    static const struct
    {
        const char16_t *name;
        char16_t c;
    } named[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    for (const auto &entry : named) {
        if (name == QStringView(entry.name)) {
            out += QChar(entry.c);
            return true;
        }
    }
    // Fewer than two characters cannot be a numeric reference, and the test guards the reads of
    // name[0] and name[1] as well.
    if (name.size() < 2 || name[0] != u'#')
        return false;
    bool ok = false;
    const uint code =
        (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
    // Rejects missing or bad digits, zero, values past the end of Unicode and lone surrogates,
    // none of which stand for a character.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    if (lineBreaks && (code == '\r' || code == '\n')) {
        out += u' ';
        return true;
    }
    // Code points above 0xFFFF become a surrogate pair, which a single QChar could not hold.
    out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
    return true;
}

} // namespace

QString NormaliseGpxText(const QString &text, bool *upperCaseNames)
{
    Normaliser<QString> normaliser(text);
    // The run has to come first, as it sets the flag that is read next.
    QString result = normaliser.run();
    if (upperCaseNames)
        *upperCaseNames = normaliser.upperCaseNames();
    return result;
}

QByteArray NormaliseGpxText(const QByteArray &utf8, bool *upperCaseNames)
{
    Normaliser<QByteArray> normaliser(utf8);
    QByteArray result = normaliser.run();
    if (upperCaseNames)
        *upperCaseNames = normaliser.upperCaseNames();
    return result;
}

// No byte of a multi-byte UTF-8 character lies between "A" and "Z", so such characters stay intact
// and the size stays the same.
QByteArray LowerSameLength(const QByteArray &utf8)
{
    QByteArray lower(utf8.size(), Qt::Uninitialized);
    const char *from = utf8.constData();
    char *to = lower.data();
    for (qsizetype i = 0, n = utf8.size(); i < n; ++i) {
        const char c = from[i];
        to[i] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    }
    return lower;
}

qsizetype GpxRootStart(QStringView lower)
{
    for (qsizetype at = lower.indexOf(QLatin1String("<gpx")); at >= 0;
         at = lower.indexOf(QLatin1String("<gpx"), at + 4)) {
        // The character after "<gpx" decides: "<gpxx:" and "<gpx:" are passed over. A text that
        // ends right after "<gpx" also counts as a match.
        if (at + 4 >= lower.size() || lower[at + 4].isSpace() || lower[at + 4] == u'>' || lower[at + 4] == u'/')
            return at;
    }
    return -1;
}

// Walks the attributes in order and returns the first with that name. The value is cut from the
// lower-cased text and so is lower-cased too; an attribute without "=" gives an empty value, which
// differs from nullopt for a missing one.
std::optional<QString> GpxTagAttribute(QStringView lower, qsizetype tag, QLatin1String name)
{
    const qsizetype n = lower.size();
    auto blank = [&](qsizetype i) { return i < n && lower[i].isSpace(); };
    qsizetype i = tag + 1;
    while (i < n && !lower[i].isSpace() && lower[i] != u'>' && lower[i] != u'/')
        ++i; // the element's name
    for (;;) {
        while (blank(i) || (i < n && lower[i] == u'/'))
            ++i;
        if (i >= n || lower[i] == u'>')
            return std::nullopt;
        const qsizetype nameAt = i;
        while (i < n && !lower[i].isSpace() && lower[i] != u'=' && lower[i] != u'>' && lower[i] != u'/')
            ++i;
        const QStringView attribute = lower.mid(nameAt, i - nameAt);
        while (blank(i))
            ++i;
        QStringView value;
        if (i < n && lower[i] == u'=') {
            ++i;
            while (blank(i))
                ++i;
            if (i < n && (lower[i] == u'"' || lower[i] == u'\'')) {
                const qsizetype close = lower.indexOf(lower[i], i + 1);
                // Without a closing quote the value runs to the end of the text. Jumping behind
                // the quote also keeps a ">" inside a value from ending the tag.
                const qsizetype end = close < 0 ? n : close;
                value = lower.mid(i + 1, end - i - 1);
                i = close < 0 ? n : close + 1;
            } else {
                const qsizetype from = i;
                while (i < n && !lower[i].isSpace() && lower[i] != u'>')
                    ++i;
                value = lower.mid(from, i - from);
            }
        }
        if (attribute == name)
            return value.toString();
    }
}

QString LowerSameLength(const QString &text)
{
    QString lower(text.size(), Qt::Uninitialized);
    const QChar *from = text.constData();
    QChar *to = lower.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = from[i].unicode();
        // The ASCII range is lowered by arithmetic; only the other characters need the Unicode
        // lookup below.
        if (c < 0x80)
            to[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
        else if (from[i].isSurrogate())
            to[i] = from[i];
        else
            to[i] = from[i].toLower();
    }
    return lower;
}

QString DecodeGpxEntities(QStringView text, bool lineBreaks)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            // A reference is short; a ";" further away belongs to something else.
            const qsizetype limit = qMin(n, i + 12);
            qsizetype semicolon = i + 1;
            // Stopping at another "&" lets that one start a reference of its own: in "&x&lt;" the
            // first "&" is kept and "&lt;" is still decoded.
            while (semicolon < limit && text[semicolon] != u';' && text[semicolon] != u'&')
                ++semicolon;
            if (semicolon < limit && text[semicolon] == u';' &&
                AppendReference(text.mid(i + 1, semicolon - i - 1), out, lineBreaks)) {
                // Goes on behind the ";", so decoded characters are never read again as part of a
                // new reference.
                i = semicolon;
                continue;
            }
            out += c;
        } else if (lineBreaks && c == u'\r') {
            out += u' ';
            // Skips the LF of a CR LF pair, which would otherwise add a second blank.
            if (i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else if (lineBreaks && c == u'\n') {
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Quotes are left as they are, so the result suits element text but not an attribute value that
// contains its own delimiter.
QString EscapeGpxText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

// With count 10 and maximum 4 the step is 3: index 3 is kept as 3/3 = 1, index 6 as 6/3 = 2, while
// 1, 2, 4, 5 and 7 go. Then 10 - 5 = 5 equals maximum + 1 and marking stops, so 8 stays; 9 goes as
// the last one. The result is 0, 3, 6, 8.
QList<int> ThinningWalk(int count, int maximum)
{
    // Keeps the divisor of the step from being zero.
    maximum = qMax(1, maximum);
    QList<int> kept(count);
    for (int i = 0; i < count; ++i)
        kept[i] = i;
    if (count <= maximum)
        return kept;
    QList<bool> removed;
    do {
        const int n = int(kept.size());
        const int step = (n + maximum - 1) / maximum;
        // Also resizes the list to n, which shrinks from round to round.
        removed.fill(false, n);
        int round = 1;
        int marked = 0;
        for (int i = 1; i < n; ++i) {
            if (i / step == round) {
                ++round;
                continue;
            }
            removed[i] = true;
            ++marked;
            // Everything behind this index stays unmarked, except the last one, which is removed
            // below.
            if (n - marked == maximum + 1)
                break;
        }
        removed[n - 1] = true;
        // One compaction a round.
        int to = 0;
        // Works in place: `to` never runs ahead of i, so no index is overwritten before it has
        // been read.
        for (int i = 0; i < n; ++i)
            if (!removed[i])
                kept[to++] = kept[i];
        kept.resize(to);
    } while (kept.size() > maximum + 1);
    return kept;
}

QList<int> GpxThinning(int count, int maximum)
{
    maximum = qMax(1, maximum);
    // Here the walk returns all indices, the last one included, so adding it again would double
    // it.
    if (count <= maximum)
        return ThinningWalk(count, maximum);
    QList<int> kept = ThinningWalk(count, maximum);
    // The walk has removed index count - 1, so this adds no duplicate and keeps the order. For
    // count 10 and maximum 4, the list 0, 3, 6, 8 becomes 0, 3, 6, 8, 9; that is one too many, so
    // 8 goes and 0, 3, 6, 9 remain.
    kept += count - 1;
    if (kept.size() == maximum + 1)
        kept.removeAt(kept.size() - 2);
    return kept;
}
