/*
 * Builds the addresses the support and video windows work with, and fetches and parses the video
 * index. CurrentSupportPages collects the language, the site names and the configured addresses,
 * then leaves the joining to SupportPagesFor, which reads no settings itself. LoadVideoIndex takes
 * the address from VideoIndexAddress, downloads into VideoIndexFile and hands the text to
 * ParseVideoIndex. The index file and Main/VideoLanguage are what outlives a call.
 */
#include "SupportAndVideos.h"

#include "UpdateCheck.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "InetFile.h"
#include "Language.h"
#include "ServerLists.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QUrl>

namespace {

const char *const DefaultFaqSite = "https://faq.vexa-route.example/";
const char *const DefaultCommunity = "https://community.vexa-route.example/vexa";

// A missing, blank or refused setting falls back to builtIn without telling anyone. An accepted
// one is returned as written, only trimmed.
QString ConfiguredAddress(const char *key, const char *builtIn)
{
    const QString value = GetMyProfileString(QStringLiteral("Options"), QLatin1String(key), QString()).trimmed();
    if (!value.isEmpty() && IsAcceptableConfiguredAddress(QUrl(value, QUrl::StrictMode)))
        return value;
    return QLatin1String(builtIn);
}

} // namespace

SupportPages SupportPagesFor(const QString &language, const QString &websiteName, const QString &faqSite,
                             const QString &community)
{
    // The comparison is case-sensitive: "de" gives "krux/de_faqs.php", while "DE" or "en" gives
    // "krux/faqs.php".
    const QString prefix = language == QLatin1String("nl") || language == QLatin1String("de")
                               ? language + u'_'
                               : QString();
    SupportPages pages;
    pages.faq = faqSite + QStringLiteral("krux/") + prefix + QStringLiteral("faqs.php");
    pages.troubleShooter = faqSite + QStringLiteral("krux/") + prefix + QStringLiteral("troubleshooter.php");
    // Encoding keeps the language a single query value: an "&" in it would otherwise start another
    // parameter.
    pages.contact = QStringLiteral("https://") + websiteName + QStringLiteral("/contact/?lang=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(language));
    pages.community = community;
    return pages;
}

SupportPages CurrentSupportPages(const FormVexaState &state)
{
    QString faqSite = ConfiguredAddress("FaqSiteAddress", DefaultFaqSite);
    // SupportPagesFor appends "krux/" directly, so a configured ".../help" would otherwise end up
    // as ".../helpkrux/faqs.php".
    if (!faqSite.endsWith(u'/'))
        faqSite += u'/';
    return SupportPagesFor(GetText(QStringLiteral("Main"), QStringLiteral("GMLang"), QStringLiteral("en")),
                           state.WebsitePagina.Caption, faqSite,
                           ConfiguredAddress("CommunityAddress", DefaultCommunity));
}

QList<VideoEntry> ParseVideoIndex(const QString &text)
{
    QList<VideoEntry> entries;
    const int bound = MaxServerListEntries(ServerList::Videos);
    for (const QString &line : SplitLines(text)) {
        // Entries are counted, not lines, so blank lines do not use up the bound.
        if (entries.size() == bound)
            break;
        if (line.trimmed().isEmpty())
            continue;
        // Only the first tab splits: "a", tab, "b", tab, "c" gives the title "a" and keeps the
        // second tab in the address. Neither part is trimmed.
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            entries.append({QString(), line});
        else
            entries.append({line.left(tab), line.mid(tab + 1)});
    }
    return entries;
}

QStringList VideoLanguagesAtOpening(const QString &stored, const QString &ttLang)
{
    if (stored.isEmpty()) {
        QStringList languages{QStringLiteral("EN")};
        if (ttLang == QLatin1String("de-DE"))
            languages << QStringLiteral("DE");
        else if (ttLang == QLatin1String("nl-NL"))
            languages << QStringLiteral("NL");
        return languages;
    }
    for (const char *known : {"EN", "DE", "NL"})
        if (stored == QLatin1String(known))
            return {stored};
    return {};
}

QString VideoIndexAddress(const FormVexaState &state, const QString &language)
{
    return state.lblInternetPagina.Caption + QStringLiteral("video/VideoIndex") + language + QStringLiteral(".txt");
}

QString VideoIndexFile()
{
    return PadDocCaption + QStringLiteral("VideoIndex.vxa");
}

bool LoadVideoIndex(const FormVexaState &state, const QString &language, QList<VideoEntry> *entries)
{
    // Cleared first, so every failing return below leaves the caller with an empty list.
    entries->clear();
    bool fetched = false;
    try {
        // An exception from the download counts the same as a plain false, so the language below
        // is still stored.
        fetched = TFormOptionsBase::GetInetFile(VideoIndexAddress(state, language), VideoIndexFile(), true,
                                                SmallFileLimit);
    } catch (const std::exception &) {
        fetched = false;
    }
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("VideoLanguage"), language);
    if (!fetched)
        return false;
    try {
        *entries = ParseVideoIndex(OpenFileAsText(VideoIndexFile()));
    } catch (const FileError &) {
        return false;
    }
    return true;
}

bool OpenWebPage(Services &services, const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return services.MainWindow->OpenWebAddress(address.trimmed());
}
