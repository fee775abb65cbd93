/*
 * Works out how a name will read in a file with a limited character set, and asks the user before
 * names change. NameCharactersOf picks the set and HeldName gives the name in it, going through
 * Replaced when a character does not fit. Replaced asks Spelled for each character and then
 * adjusts the result to its neighbours. ChangedNames compares names with their held form, and
 * AskBeforeNamesChange builds its question from that list, so the question shows what HeldName
 * returns.
 */
#include "NameCharacters.h"

#include "Ansi.h"
#include "Dialogs.h"
#include "Extra.h"
#include "FileFormats.h"
#include "Language.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <optional>

namespace {

struct Spelling
{
    char32_t c;
    const char *latin; // UTF-8; upper-case letters spelled in title case ("Zh")
};

// The usual Latin spelling of letters and marks that neither a code page nor
// their decomposition gives: Cyrillic as in travel documents (ICAO 9303),
// Greek after ELOT 743 without its accents, Latin letters without a
// decomposition, and punctuation that Windows-1252 or ISO-8859-1 lacks.
// Sorted by character. Letters with accents are not listed: their
// decomposition gives the listed letter.
constexpr Spelling kSpellings[] = {
    {0x0110, "D"},  {0x0111, "d"},    {0x0126, "H"},  {0x0127, "h"},        {0x0131, "i"},   {0x0141, "L"},
    {0x0142, "l"},  {0x014A, "N"},    {0x014B, "n"},  {0x0152, "Oe"},       {0x0153, "oe"},  {0x0166, "T"},
    {0x0167, "t"},  {0x0192, "f"},    {0x02B9, "'"},  {0x02BA, "\""},       {0x02BC, "'"},   {0x02C6, "^"},
    {0x02DC, "~"},  {0x0391, "A"},    {0x0392, "V"},  {0x0393, "G"},        {0x0394, "D"},   {0x0395, "E"},
    {0x0396, "Z"},  {0x0397, "I"},    {0x0398, "Th"}, {0x0399, "I"},        {0x039A, "K"},   {0x039B, "L"},
    {0x039C, "M"},  {0x039D, "N"},    {0x039E, "X"},  {0x039F, "O"},        {0x03A0, "P"},   {0x03A1, "R"},
    {0x03A3, "S"},  {0x03A4, "T"},    {0x03A5, "Y"},  {0x03A6, "F"},        {0x03A7, "Ch"},  {0x03A8, "Ps"},
    {0x03A9, "O"},  {0x03B1, "a"},    {0x03B2, "v"},  {0x03B3, "g"},        {0x03B4, "d"},   {0x03B5, "e"},
    {0x03B6, "z"},  {0x03B7, "i"},    {0x03B8, "th"}, {0x03B9, "i"},        {0x03BA, "k"},   {0x03BB, "l"},
    {0x03BC, "m"},  {0x03BD, "n"},    {0x03BE, "x"},  {0x03BF, "o"},        {0x03C0, "p"},   {0x03C1, "r"},
    {0x03C2, "s"},  {0x03C3, "s"},    {0x03C4, "t"},  {0x03C5, "y"},        {0x03C6, "f"},   {0x03C7, "ch"},
    {0x03C8, "ps"}, {0x03C9, "o"},    {0x0401, "E"},  {0x0402, "Dj"},       {0x0404, "Ie"},  {0x0405, "Dz"},
    {0x0406, "I"},  {0x0408, "J"},    {0x0409, "Lj"}, {0x040A, "Nj"},       {0x040B, "C"},   {0x040F, "Dz"},
    {0x0410, "A"},  {0x0411, "B"},    {0x0412, "V"},  {0x0413, "G"},        {0x0414, "D"},   {0x0415, "E"},
    {0x0416, "Zh"}, {0x0417, "Z"},    {0x0418, "I"},  {0x0419, "I"},        {0x041A, "K"},   {0x041B, "L"},
    {0x041C, "M"},  {0x041D, "N"},    {0x041E, "O"},  {0x041F, "P"},        {0x0420, "R"},   {0x0421, "S"},
    {0x0422, "T"},  {0x0423, "U"},    {0x0424, "F"},  {0x0425, "Kh"},       {0x0426, "Ts"},  {0x0427, "Ch"},
    {0x0428, "Sh"}, {0x0429, "Shch"}, {0x042A, "Ie"}, {0x042B, "Y"},        {0x042C, ""},    {0x042D, "E"},
    {0x042E, "Iu"}, {0x042F, "Ia"},   {0x0430, "a"},  {0x0431, "b"},        {0x0432, "v"},   {0x0433, "g"},
    {0x0434, "d"},  {0x0435, "e"},    {0x0436, "zh"}, {0x0437, "z"},        {0x0438, "i"},   {0x0439, "i"},
    {0x043A, "k"},  {0x043B, "l"},    {0x043C, "m"},  {0x043D, "n"},        {0x043E, "o"},   {0x043F, "p"},
    {0x0440, "r"},  {0x0441, "s"},    {0x0442, "t"},  {0x0443, "u"},        {0x0444, "f"},   {0x0445, "kh"},
    {0x0446, "ts"}, {0x0447, "ch"},   {0x0448, "sh"}, {0x0449, "shch"},     {0x044A, "ie"},  {0x044B, "y"},
    {0x044C, ""},   {0x044D, "e"},    {0x044E, "iu"}, {0x044F, "ia"},       {0x0451, "e"},   {0x0452, "dj"},
    {0x0454, "ie"}, {0x0455, "dz"},   {0x0456, "i"},  {0x0458, "j"},        {0x0459, "lj"},  {0x045A, "nj"},
    {0x045B, "c"},  {0x045F, "dz"},   {0x0490, "G"},  {0x0491, "g"},        {0x1E9E, "Ss"},  {0x2010, "-"},
    {0x2011, "-"},  {0x2012, "-"},    {0x2013, "-"},  {0x2014, "-"},        {0x2015, "-"},   {0x2018, "'"},
    {0x2019, "'"},  {0x201A, ","},    {0x201B, "'"},  {0x201C, "\""},       {0x201D, "\""},  {0x201E, "\""},
    {0x201F, "\""}, {0x2020, "+"},    {0x2021, "+"},  {0x2022, "\xC2\xB7"}, {0x2030, "%"},   {0x2032, "'"},
    {0x2033, "\""}, {0x2039, "<"},    {0x203A, ">"},  {0x2044, "/"},        {0x20AC, "EUR"}, {0x2212, "-"},
    {0x2215, "/"},
};
// SpellingOf uses a binary search, which can miss entries in an unsorted table; an entry put out
// of order stops the build here.
static_assert(std::is_sorted(std::begin(kSpellings), std::end(kSpellings),
                             [](const Spelling &a, const Spelling &b) { return a.c < b.c; }));

const Spelling *SpellingOf(char32_t c)
{
    // The search stops at the first entry not below c, which may be another letter: 0x0112 lands
    // on 0x0126. Hence the test for equality, and a null pointer when c is not listed.
    const auto at = std::lower_bound(std::begin(kSpellings), std::end(kSpellings), c,
                                     [](const Spelling &s, char32_t value) { return s.c < value; });
    return at != std::end(kSpellings) && at->c == c ? at : nullptr;
}

bool Holds(NameCharacters characters, char32_t c)
{
    // The range test comes before the cast, which would cut U+10041 down to U+0041 and take it for
    // "A".
    const bool ansi = c <= 0xFFFF && CharToAnsi(QChar(char16_t(c))) >= 0;
    switch (characters) {
    case NameCharacters::Windows1252:
    case NameCharacters::PlainLetters:
        return ansi;
    case NameCharacters::Latin1:
        return c <= 0xFF;
    case NameCharacters::TomTomPairs:
        return ansi || c < 0xA000 || (c >= 0xF000 && c <= 0xFFFF);
    case NameCharacters::Any:
    case NameCharacters::Tour:
        break;
    }
    return true;
}

// Marks, joiners, variation selectors and skin tones: nothing a reader sees
// on its own.
bool Invisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        // Skin tones have the category of modifier symbols, not of marks, so they are tested by
        // their range.
        return c >= 0x1F3FB && c <= 0x1F3FF;
    }
}

// The letter under a letter's accents.
char32_t BaseLetter(char32_t c)
{
    // Only a canonical decomposition counts: "ύ" gives "υ", while the ligature "ﬁ" comes back as
    // it is. Replaced uses this to find "ου" with or without accents.
    const QString parts = QChar::decomposition(c);
    return parts.isEmpty() || QChar::decompositionTag(c) != QChar::Canonical ? c : parts.toUcs4().value(0);
}

// What stands for c in the set, empty for nothing; none when the set can
// spell it neither by a spelling nor by its decomposition.
std::optional<QString> Spelled(char32_t c, NameCharacters characters)
{
    // An empty text means the character is dropped, no value means it cannot be spelled. Take "ő"
    // for Latin1: it is not held, visible and not in the table, so it is split into "o" and a
    // combining accent; "o" is held, the accent is invisible, and "o" remains.
    if (Holds(characters, c))
        return QString::fromUcs4(&c, 1);
    if (Invisible(c))
        return QString();
    // The spelling is returned without asking Holds again, so table entries may use only
    // characters that every limited set has.
    if (const Spelling *spelling = SpellingOf(c))
        return QString::fromUtf8(spelling->latin);
    const QString parts = QChar::decomposition(c);
    if (parts.isEmpty())
        return std::nullopt;
    QString out;
    for (const char32_t part : parts.toUcs4()) {
        const std::optional<QString> spelled = Spelled(part, characters);
        // One part that cannot be spelled fails the whole character, so it becomes "?" and not a
        // fragment.
        if (!spelled)
            return std::nullopt;
        out += *spelled;
    }
    return out;
}

bool UpperLetter(const QList<uint> &text, qsizetype i)
{
    // The range test lets callers ask for the neighbour before the first character or after the
    // last.
    return i >= 0 && i < text.size() && QChar::isLetter(text[i]) && QChar::isUpper(text[i]);
}

QString Replaced(const QString &name, NameCharacters characters)
{
    // Code points are used so that a neighbour is a whole character, never half a surrogate pair.
    // For Latin1 "Που" gives "Pou": the "υ" would be "y" by the table but becomes "u" after "ο".
    const QList<uint> text = name.normalized(QString::NormalizationForm_C).toUcs4();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        std::optional<QString> spelled = Spelled(c, characters);
        if (!spelled) {
            out += u'?';
            continue;
        }
        // Greek "ου" is "ou".
        if ((BaseLetter(c) == 0x03C5 || BaseLetter(c) == 0x03A5) && i > 0 && !Holds(characters, c) &&
            (BaseLetter(text[i - 1]) == 0x03BF || BaseLetter(text[i - 1]) == 0x039F))
            spelled = QChar::isUpper(c) ? QStringLiteral("U") : QStringLiteral("u");
        // A capital spelled by several letters is all capitals among capitals
        // ("ЖУК" gives "ZHUK", "Жук" "Zhuk").
        if (spelled->size() > 1 && !Holds(characters, c) && QChar::isUpper(c) &&
            (UpperLetter(text, i + 1) || (!QChar::isLetter(text.value(i + 1)) && UpperLetter(text, i - 1))))
            *spelled = spelled->toUpper();
        // By now the case of a longer spelling is settled. The next character decides, and the one
        // before only when no letter follows: "НОЖ" gives "NOZH" because "О" is a capital, "Жук"
        // keeps "Zh" because a small letter follows, and so does a lone "Ж".
        out += *spelled;
    }
    return out;
}

bool HoldsAll(const QString &name, NameCharacters characters)
{
    // The name is tested as it stands, not composed. An "e" with a separate accent therefore fails
    // for Latin1, and Replaced then joins the two into an "é" that fits.
    for (const char32_t c : name.toUcs4())
        if (!Holds(characters, c))
            return false;
    return true;
}

} // namespace

NameCharacters NameCharactersOf(const QString &ending, bool itineraryInAnsi)
{
    const QString e = ending.toLower();
    if (e == u".itn")
        return itineraryInAnsi ? NameCharacters::Windows1252 : NameCharacters::Any;
    const FileFormat *format = FileFormatOf(e);
    // An ending that the format table does not know counts as Any, so its names stay as they are
    // and no question is asked.
    return format ? format->names : NameCharacters::Any;
}

QString HeldName(const QString &name, NameCharacters characters)
{
    switch (characters) {
    case NameCharacters::Any:
        return name;
    case NameCharacters::Tour:
        return QString(name).replace(u'&', u'+');
    case NameCharacters::PlainLetters:
        // LetterWissel runs last and on either form, so it also folds letters that a replacement
        // left in the name.
        return LetterWissel(HoldsAll(name, characters) ? name : Replaced(name, characters));
    default:
        // A name that fits is returned untouched, without even being composed.
        return HoldsAll(name, characters) ? name : Replaced(name, characters);
    }
}

QList<NameChange> ChangedNames(const QStringList &names, NameCharacters characters, int *count,
                               bool cutAtPhoneMark)
{
    QList<NameChange> changes;
    int changed = 0;
    for (const QString &name : names) {
        QString held = HeldName(name, characters);
        // The cut follows the replacement because that can bring in a ">" of its own: in Latin1
        // "›" is spelled ">", so "A › B" is cut to "A ".
        if (const qsizetype mark = held.indexOf(u'>'); cutAtPhoneMark && mark >= 0)
            held.truncate(mark);
        if (held == name ||
            held.normalized(QString::NormalizationForm_C) == name.normalized(QString::NormalizationForm_C))
            continue;
        // Counts repeats, while the list takes each change once: "Łódź" twice and "Rome" for
        // Latin1 give a count of 2 and the single change "Łódź" to "Lódz".
        ++changed;
        const NameChange change{name, held};
        if (!changes.contains(change))
            changes.append(change);
    }
    if (count)
        *count = changed;
    return changes;
}

bool AskBeforeNamesChange(const QString &file, const QStringList &names, NameCharacters characters,
                          bool cutAtPhoneMark)
{
    constexpr int kShown = 5;
    int count = 0;
    const QList<NameChange> changes = ChangedNames(names, characters, &count, cutAtPhoneMark);
    if (changes.isEmpty())
        return true;
    QStringList lines;
    for (qsizetype i = 0; i < changes.size() && i < kShown; ++i)
        lines += QStringLiteral("    ") + changes[i].name + QStringLiteral(" \u2192 ") + changes[i].held;
    if (changes.size() > kShown)
        lines += QStringLiteral("    \u2026");
    // GetText turns "____" into two line breaks before the values go in, so underscores in names
    // survive. The file name and the lines go in with one arg call; separate calls would take a
    // "%4" within the file name for a placeholder.
    const QString text =
        GetText(QStringLiteral("Questions"), QStringLiteral("NamesChange"),
                QStringLiteral("%1 of the %2 names cannot be written as they are into \"%3\" "
                               "and will read:____%4____OK writes the file with these names, "
                               "Cancel writes nothing."))
            .arg(count)
            .arg(names.size())
            .arg(QFileInfo(file).fileName(), lines.join(QStringLiteral("\r\n")));
    // Any answer other than OK counts as Cancel.
    return myMessageBox(text, MsgBox::OkCancel | MsgBox::IconQuestion) == MsgBox::IdOk;
}
