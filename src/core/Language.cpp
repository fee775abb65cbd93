/*
 * Keeps the text of one language file in memory and answers look-ups from that copy, falling back
 * on the English default the caller passes. Taal and TaalBestand name the language and
 * ActivateLanguage fills myLanguageContent, so the three have to change together. A look-up passes
 * through the INI search, the escapes and, in TomTom-only mode, the device wording.
 * LanguagePreview borrows the same globals for a while and then puts the names back and loads
 * again.
 */
#include "Language.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "Extra.h"
#include "IniFiles.h"
#include "IniText.h"
#include "SafeFile.h"
#include "TextFiles.h"
#include "Utf8.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace {

const QString kLanguageList = QStringLiteral("Languages.vxa");

QString LanguageFilePath(const QString &fileName)
{
    return PadDocCaption + fileName + ".kxl";
}

QString ResolveEscapes(QString text)
{
    // The pair goes first, since replacing single underscores first would leave no pair to find:
    // "a__b_c" becomes "a", CR LF, "b c".
    text.replace(QLatin1String("__"), QLatin1String("\r\n"));
    text.replace(u'_', u' ');
    return text;
}

// TomTom-only wording: the first "Garmin" becomes the device word, which
// takes the hot key when the text had one; all ampersands go.
QString RewordGarmin(const QString &text)
{
    QString bare = text;
    bare.remove(u'&');
    const qsizetype at = bare.indexOf(QLatin1String("garmin"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    // Asked with deviceWording off, so this look-up does not lead back here.
    const QString word = GetText("Strings", "S103", "Device", false);
    // An ampersand removed anywhere makes the text shorter, so "&Open Garmin" becomes "Open
    // &Device".
    const bool hadHotKey = bare.size() != text.size();
    bare.replace(at, 6, hadHotKey ? u'&' + word : word);
    return bare;
}

} // namespace

void ActivateLanguage(const QString &fileName)
{
    const QString path = LanguageFilePath(fileName);
    if (!QFileInfo(path).isFile())
        return;
    QByteArray bytes;
    if (platform::ReadWholeFile(path, &bytes) != platform::ReadResult::Read) {
        qWarning("The language file %s cannot be read; the language stays as it was", qPrintable(path));
        return;
    }
    // Without a byte-order mark the plain reading is the ANSI code page; a
    // file with one is always taken as UTF-8.
    QString text;
    if (IsUtf8Encoded(path))
        DecodeUtf8Strictly(bytes, &text);
    else
        text = AnsiToString(bytes);
    myLanguageContent = LinesText(SplitLines(text));

    // The shop follows the global Taal, not fileName, so a caller that switches language sets Taal
    // before calling.
    const QString language = Taal.toLower();
    if (language == u"nederlands" || language == u"frysk")
        WebShopLink = WebShop0_nl;
    else if (language == u"deutsch")
        WebShopLink = WebShop0_de;
    else
        WebShopLink = WebShop0;
}

QString GetText(const QString &section, const QString &key, const QString &englishDefault, bool deviceWording)
{
    QString text = englishDefault;
    // myLanguageContent can still hold an earlier language, because ActivateLanguage leaves it
    // alone when the new file is missing. Testing the file here makes the default stand instead of
    // those old texts.
    if (!TaalBestand.isEmpty() && QFileInfo(LanguageFilePath(TaalBestand)).isFile())
        text = FindIniValue(myLanguageContent, section, key).value_or(englishDefault);
    text = ResolveEscapes(text);
    // The device word itself is never reworded: a word that holds "Garmin"
    // would otherwise be reworded by itself without end.
    const bool isDeviceWord = FoldAscii(section) == u"strings" && FoldAscii(key) == u"s103";
    if (deviceWording && TTOnly == 1 && !isDeviceWord)
        text = RewordGarmin(text);
    return text;
}

QString GetText(const char *section, const char *key, const char *englishDefault, bool deviceWording)
{
    return GetText(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(englishDefault),
                   deviceWording);
}

QStringList LanguageFiles()
{
    return QDir(PadDocCaption)
        .entryList({QStringLiteral("*.kxl")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QList<LanguageChoice> AvailableLanguages()
{
    QList<LanguageChoice> choices{{QStringLiteral("English"), QStringLiteral("English")}};
    for (const QString &file : LanguageFiles()) {
        if (file.compare(u"english.kxl", Qt::CaseInsensitive) == 0)
            continue;
        const QString base = file.chopped(4);
        QString shown =
            GetMyPrivateProfileStringANSI("Language", base, QString(), PadDocCaption + kLanguageList);
        choices += {base, shown.isEmpty() ? base : shown};
    }
    return choices;
}

QString LanguageFileOf(const QString &shownName)
{
    for (const LanguageChoice &choice : AvailableLanguages())
        if (choice.displayName.compare(shownName, Qt::CaseInsensitive) == 0)
            return choice.fileName;
    const QString folded = StringZonderAccenten(shownName, false);
    // The spelling on disk is returned because LanguageFilePath uses the name as given and a file
    // system may tell upper from lower case. Without a matching file the folded name goes back,
    // and look-ups then give the defaults.
    for (const QString &file : LanguageFiles())
        if (file.chopped(4).compare(folded, Qt::CaseInsensitive) == 0)
            return file.chopped(4);
    return folded;
}

bool AddToLanguageList(const QString &fileName, const QString &displayName)
{
    return WriteMyPrivateProfileStringANSI("Language", fileName, displayName, PadDocCaption + kLanguageList);
}

void LanguagePreview::Begin(bool preferencesOpen, const QString &chosen)
{
    // A second Begin is ignored, or it would save the previewed language as the one to return to.
    if (active_ || !preferencesOpen || chosen.isEmpty())
        return;
    active_ = true;
    taal_ = Taal;
    taalBestand_ = TaalBestand;
    Taal = chosen;
    TaalBestand = LanguageFileOf(chosen);
    ActivateLanguage(TaalBestand);
}

void LanguagePreview::End()
{
    if (!active_)
        return;
    active_ = false;
    Taal = taal_;
    TaalBestand = taalBestand_;
    // The earlier content was not saved at Begin, only the names, so it is read from its file
    // again.
    ActivateLanguage(TaalBestand);
}
