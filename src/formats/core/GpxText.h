#pragma once
// The text of a GPX file as the GPX reader searches it, and the thinning walk
// that keeps a long point list within a maximum.
//
// GPX files come from many programs. Before the reader searches a text for
// its tags and attributes, the text is brought into one spelling in a single
// pass (NormaliseGpxText), so that the plain substring searches of the reader
// find "<wpt lat=" whatever prefix, quotes, line breaks or comments the writer
// used. The normalised text is also what a document keeps of its GPX file,
// so that a part written back lands in the same text.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The GPX text in one spelling:
// - comments, processing instructions other than the XML declaration and a
//   document type declaration are removed (no entity of a DTD is expanded);
// - a CDATA section becomes its text with "&", "<" and ">" escaped;
// - every tag is rewritten: a prefix bound to the GPX 1.0 or 1.1 namespace is
//   dropped (the root then declares that namespace as its default), prefixes
//   bound to Garmin's GPX extensions v3 and trip extensions v1 become "gpxx"
//   and "trp" (declared on the root when it lacks them); one blank before
//   each attribute, none around "=", values in double quotes, no blank
//   before ">" or "/>".
// Text between tags stays as it is. A tag cut off by the end of the text is
// kept as it stands. upperCaseNames, when given, tells whether an element or
// attribute name holds an upper-case letter (A to Z).
QString NormaliseGpxText(const QString &text, bool *upperCaseNames = nullptr);
// The same for a text in UTF-8, which is read byte by byte (a large file is
// never widened to UTF-16).
QByteArray NormaliseGpxText(const QByteArray &utf8, bool *upperCaseNames = nullptr);

// A copy with every character lower-cased on its own, so that a position in
// the copy is the same position in the text.
QString LowerSameLength(const QString &text);
// The same for UTF-8: the letters A to Z lower-cased, other bytes as they
// are (the reader searches for ASCII tags only).
QByteArray LowerSameLength(const QByteArray &utf8);

// Where the root's start tag begins in a lower-cased GPX text: the first
// "<gpx" followed by a blank, ">" or "/"; -1 when there is none.
qsizetype GpxRootStart(QStringView lower);

// The value of the attribute `name` (lower case) of the start tag that
// begins at `tag` ("<" of the tag) in a lower-cased text, wherever it stands
// among the tag's attributes; nothing when the tag lacks it. Values may be
// in double or single quotes, with blanks around the "=".
std::optional<QString> GpxTagAttribute(QStringView lower, qsizetype tag, QLatin1String name);

// Decodes character references in one pass from left to right: "&amp;",
// "&lt;", "&gt;", "&quot;", "&apos;" and numeric ones ("&#233;", "&#xE9;");
// a reference it does not know stays as it is ("&amp;lt;" gives "&lt;").
// With lineBreaks every line break (CR LF, a lone CR or a lone LF, written or
// referenced) becomes one blank.
QString DecodeGpxEntities(QStringView text, bool lineBreaks);

// Escapes "&", "<" and ">" for the text of an element.
QString EscapeGpxText(QStringView text);

// The rounds of the thinning walk over `count` points with the maximum
// `maximum` (at least 1): the indices, in order, that the rounds keep. Each
// round takes the step count / maximum rounded up and keeps an index i
// (1 <= i < count) whose quotient by the step equals the round's counter,
// which then goes up; other indices go, until count less the removed ones
// equals maximum + 1 (tested after a removal only); the last index always
// goes. Rounds repeat until at most maximum + 1 points are left. Index 0 is
// never removed. Returns all indices when count <= maximum.
QList<int> ThinningWalk(int count, int maximum);

// The thinning of the GPX reader: the walk, then the last point again, and
// when that makes maximum + 1 points the one before the last goes. At most
// `maximum` points: the first, spaced ones and the last.
QList<int> GpxThinning(int count, int maximum);
