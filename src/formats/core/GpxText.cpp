#include "GpxText.h"

#include <QHash>

namespace {

enum class NsKind { Other, Gpx, Garmin, Trip };

const QString kGpxNs10 = QStringLiteral("http://www.topografix.com/GPX/1/0");
const QString kGpxNs11 = QStringLiteral("http://www.topografix.com/GPX/1/1");
const QString kGarminNs = QStringLiteral("http://www.garmin.com/xmlschemas/GpxExtensions/v3");
const QString kTripNs = QStringLiteral("http://www.garmin.com/xmlschemas/TripExtensions/v1");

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

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsNameChar(QChar c)
{
    return !IsBlank(c) && c != u'>' && c != u'/' && c != u'=' && c != u'<' && c != u'"' && c != u'\'';
}

// The prefixes that the text binds to the namespaces the reader knows, found
// in one pass over the text before it is rewritten (a binding may follow the
// root tag that must declare it).
struct Bindings
{
    QHash<QString, NsKind> prefixes;
    QString gpxUri;             // the GPX namespace a dropped prefix was bound to
    bool garminRenamed = false; // a prefix other than "gpxx" names Garmin's extensions
    bool tripRenamed = false;
    QString garminUri, tripUri;
};

Bindings FindBindings(const QString &text)
{
    Bindings found;
    const QStringView all(text);
    qsizetype at = 0;
    while ((at = text.indexOf(QLatin1String("xmlns:"), at)) >= 0) {
        qsizetype i = at + 6;
        const qsizetype nameStart = i;
        while (i < all.size() && IsNameChar(all[i]))
            ++i;
        const QString prefix = all.mid(nameStart, i - nameStart).toString();
        while (i < all.size() && IsBlank(all[i]))
            ++i;
        at = i;
        if (prefix.isEmpty() || i >= all.size() || all[i] != u'=')
            continue;
        ++i;
        while (i < all.size() && IsBlank(all[i]))
            ++i;
        if (i >= all.size() || (all[i] != u'"' && all[i] != u'\''))
            continue;
        const QChar quote = all[i];
        const qsizetype close = text.indexOf(quote, i + 1);
        if (close < 0)
            break;
        const QString uri = all.mid(i + 1, close - i - 1).toString();
        at = close + 1;
        const NsKind kind = KindOf(uri);
        if (kind == NsKind::Other)
            continue;
        found.prefixes.insert(prefix, kind);
        if (kind == NsKind::Gpx && found.gpxUri.isEmpty())
            found.gpxUri = uri.trimmed();
        if (kind == NsKind::Garmin && prefix != u"gpxx") {
            found.garminRenamed = true;
            found.garminUri = uri.trimmed();
        }
        if (kind == NsKind::Trip && prefix != u"trp") {
            found.tripRenamed = true;
            found.tripUri = uri.trimmed();
        }
    }
    return found;
}

// Rewrites the text in one pass. Markup that is already in the one spelling
// is not copied: the result is built only from the first change on, and a
// text without any change comes back as it is (shared, not copied).
class Normaliser
{
public:
    explicit Normaliser(const QString &text) : src_(text), in_(text), bindings_(FindBindings(text)) {}

    bool upperCaseNames() const { return upper_; }

    QString run()
    {
        const qsizetype n = in_.size();
        qsizetype i = 0;
        while (i < n) {
            const qsizetype lt = in_.indexOf(u'<', i);
            if (lt < 0)
                break;
            i = markup(lt);
        }
        if (!changed_)
            return src_;
        out_ += in_.sliced(copied_);
        return out_;
    }

private:
    bool startsAt(qsizetype at, QLatin1String what, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return in_.sliced(at).startsWith(what, cs);
    }

    // The text from `at` to `to` is replaced by `with` (nothing for a removal).
    void replace(qsizetype at, qsizetype to, QStringView with)
    {
        if (!changed_) {
            changed_ = true;
            out_.reserve(in_.size() + 256);
        }
        out_ += in_.sliced(copied_, at - copied_);
        out_ += with;
        copied_ = to;
    }

    // Keeps the rewritten markup [at, to) only when it differs.
    void rewritten(qsizetype at, qsizetype to)
    {
        if (!upper_) {
            // Names only: a value runs from a quote to the next one.
            bool quoted = false;
            for (const QChar c : QStringView(tag_)) {
                if (c == u'"')
                    quoted = !quoted;
                else if (!quoted && c >= u'A' && c <= u'Z') {
                    upper_ = true;
                    break;
                }
            }
        }
        if (in_.sliced(at, to - at) != QStringView(tag_))
            replace(at, to, tag_);
    }

    // Handles the markup that starts at `at` (a "<") and returns where the
    // text goes on.
    qsizetype markup(qsizetype at)
    {
        const qsizetype n = in_.size();
        if (startsAt(at, QLatin1String("<!--"))) {
            const qsizetype end = in_.indexOf(QLatin1String("-->"), at + 4);
            const qsizetype to = end < 0 ? n : end + 3;
            replace(at, to, {});
            return to;
        }
        if (startsAt(at, QLatin1String("<![CDATA["))) {
            const qsizetype from = at + 9;
            const qsizetype end = in_.indexOf(QLatin1String("]]>"), from);
            const qsizetype to = end < 0 ? n : end + 3;
            replace(at, to, EscapeGpxText(in_.sliced(from, (end < 0 ? n : end) - from)));
            return to;
        }
        if (startsAt(at, QLatin1String("<!"))) { // a document type declaration or other declarations
            const qsizetype to = skipDeclaration(at + 2);
            replace(at, to, {});
            return to;
        }
        if (startsAt(at, QLatin1String("<?"))) {
            const bool declaration = startsAt(at, QLatin1String("<?xml"), Qt::CaseInsensitive) &&
                                     at + 5 < n && IsBlank(in_[at + 5]);
            if (declaration)
                return tag(at, 5, true);
            const qsizetype end = in_.indexOf(QLatin1String("?>"), at + 2);
            const qsizetype to = end < 0 ? n : end + 2;
            replace(at, to, {});
            return to;
        }
        if (startsAt(at, QLatin1String("</"))) {
            qsizetype i = at + 2;
            while (i < n && IsBlank(in_[i]))
                ++i;
            const qsizetype nameStart = i;
            while (i < n && IsNameChar(in_[i]))
                ++i;
            const qsizetype gt = in_.indexOf(u'>', i);
            if (gt < 0)
                return n; // cut off: kept as it stands
            tag_.truncate(0);
            tag_ += QLatin1String("</");
            appendElementName(tag_, in_.sliced(nameStart, i - nameStart));
            tag_ += u'>';
            rewritten(at, gt + 1);
            return gt + 1;
        }
        if (at + 1 < n && IsNameChar(in_[at + 1]))
            return tag(at, 1, false);
        return at + 1; // a lone "<" is text
    }

    // Skips "<!" … ">", an internal subset in brackets and quoted texts
    // included.
    qsizetype skipDeclaration(qsizetype i) const
    {
        const qsizetype n = in_.size();
        int depth = 0;
        while (i < n) {
            const QChar c = in_[i];
            if (c == u'"' || c == u'\'') {
                const qsizetype close = in_.indexOf(c, i + 1);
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
        tag_ += u'<';
        if (declaration) {
            tag_ += QLatin1String("?xml");
        } else {
            const qsizetype nameStart = i;
            while (i < n && IsNameChar(in_[i]))
                ++i;
            appendElementName(tag_, in_.sliced(nameStart, i - nameStart));
            root = !rootDone_ &&
                   QStringView(tag_).sliced(1).compare(QLatin1String("gpx"), Qt::CaseInsensitive) == 0;
        }
        bool hasDefault = false, hasGarmin = false, hasTrip = false;
        for (;;) {
            while (i < n && IsBlank(in_[i]))
                ++i;
            if (i >= n)
                return n;
            const QChar c = in_[i];
            if (c == u'>' || (declaration && c == u'?' && i + 1 < n && in_[i + 1] == u'>') ||
                (c == u'/' && i + 1 < n && in_[i + 1] == u'>'))
                break;
            if (!IsNameChar(c)) { // a stray character inside a tag
                ++i;
                continue;
            }
            const qsizetype nameStart = i;
            while (i < n && IsNameChar(in_[i]))
                ++i;
            const QStringView attributeName = in_.sliced(nameStart, i - nameStart);
            if (root) {
                hasDefault = hasDefault || attributeName == QLatin1String("xmlns");
                hasGarmin = hasGarmin || attributeName == QLatin1String("xmlns:gpxx");
                hasTrip = hasTrip || attributeName == QLatin1String("xmlns:trp");
            }
            tag_ += u' ';
            tag_ += attributeName;
            qsizetype j = i;
            while (j < n && IsBlank(in_[j]))
                ++j;
            if (j >= n || in_[j] != u'=')
                continue;
            ++j;
            while (j < n && IsBlank(in_[j]))
                ++j;
            if (j >= n)
                return n;
            qsizetype valueStart = j, valueEnd;
            if (in_[j] == u'"' || in_[j] == u'\'') {
                const qsizetype close = in_.indexOf(in_[j], j + 1);
                if (close < 0)
                    return n;
                valueStart = j + 1;
                valueEnd = close;
                i = close + 1;
            } else {
                while (j < n && !IsBlank(in_[j]) && in_[j] != u'>')
                    ++j;
                valueEnd = i = j;
            }
            tag_ += QLatin1String("=\"");
            const QStringView value = in_.sliced(valueStart, valueEnd - valueStart);
            if (value.contains(u'"'))
                tag_ += value.toString().replace(u'"', QLatin1String("&quot;"));
            else
                tag_ += value;
            tag_ += u'"';
        }
        if (root) {
            rootDone_ = true;
            auto declare = [&](QLatin1String attributeName, const QString &uri) {
                tag_ += u' ';
                tag_ += attributeName;
                tag_ += QLatin1String("=\"");
                tag_ += uri;
                tag_ += u'"';
            };
            if (!bindings_.gpxUri.isEmpty() && !hasDefault)
                declare(QLatin1String("xmlns"), bindings_.gpxUri);
            if (bindings_.garminRenamed && !hasGarmin)
                declare(QLatin1String("xmlns:gpxx"), bindings_.garminUri);
            if (bindings_.tripRenamed && !hasTrip)
                declare(QLatin1String("xmlns:trp"), bindings_.tripUri);
        }
        qsizetype to;
        if (in_[i] == u'>') {
            tag_ += u'>';
            to = i + 1;
        } else {
            tag_ += declaration ? QLatin1String("?>") : QLatin1String("/>");
            to = i + 2;
        }
        rewritten(at, to);
        return to;
    }

    // Appends an element's name with the prefix the reader searches for.
    void appendElementName(QString &to, QStringView written) const
    {
        const qsizetype colon = written.indexOf(u':');
        if (colon >= 0 && !bindings_.prefixes.isEmpty()) {
            switch (bindings_.prefixes.value(written.left(colon).toString(), NsKind::Other)) {
            case NsKind::Gpx:
                to += written.sliced(colon + 1);
                return;
            case NsKind::Garmin:
                to += QLatin1String("gpxx:");
                to += written.sliced(colon + 1);
                return;
            case NsKind::Trip:
                to += QLatin1String("trp:");
                to += written.sliced(colon + 1);
                return;
            case NsKind::Other:
                break;
            }
        }
        to += written;
    }

    const QString &src_;
    QStringView in_;
    Bindings bindings_;
    QString out_;
    QString tag_; // the markup being rewritten
    qsizetype copied_ = 0;
    bool changed_ = false;
    bool rootDone_ = false;
    bool upper_ = false;
};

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
    if (name.size() < 2 || name[0] != u'#')
        return false;
    bool ok = false;
    const uint code =
        (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    if (lineBreaks && (code == '\r' || code == '\n')) {
        out += u' ';
        return true;
    }
    out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
    return true;
}

} // namespace

QString NormaliseGpxText(const QString &text, bool *upperCaseNames)
{
    Normaliser normaliser(text);
    QString result = normaliser.run();
    if (upperCaseNames)
        *upperCaseNames = normaliser.upperCaseNames();
    return result;
}

QString LowerSameLength(const QString &text)
{
    QString lower(text.size(), Qt::Uninitialized);
    const QChar *from = text.constData();
    QChar *to = lower.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = from[i].unicode();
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
            while (semicolon < limit && text[semicolon] != u';' && text[semicolon] != u'&')
                ++semicolon;
            if (semicolon < limit && text[semicolon] == u';' &&
                AppendReference(text.mid(i + 1, semicolon - i - 1), out, lineBreaks)) {
                i = semicolon;
                continue;
            }
            out += c;
        } else if (lineBreaks && c == u'\r') {
            out += u' ';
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

QList<int> ThinningWalk(int count, int maximum)
{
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
            if (n - marked == maximum + 1)
                break;
        }
        removed[n - 1] = true;
        // One compaction a round.
        int to = 0;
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
    if (count <= maximum)
        return ThinningWalk(count, maximum);
    QList<int> kept = ThinningWalk(count, maximum);
    kept += count - 1;
    if (kept.size() == maximum + 1)
        kept.removeAt(kept.size() - 2);
    return kept;
}
