#pragma once
// The support window's pages and the instruction-video index: what the two
// help windows show, without the windows.

#include <QList>
#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;

// The four pages of the support window.
struct SupportPages
{
    QString faq, troubleShooter, contact, community;
};
// By the language of the language file: "nl" and "de" have FAQ and
// troubleshooter pages of their own ("krux/nl_faqs.php" …), every other
// language the plain ones; the contact form is asked for in the language.
// websiteName has no scheme; faqSite ends with "/".
SupportPages SupportPagesFor(const QString &language, const QString &websiteName, const QString &faqSite,
                             const QString &community);
// The same for the current language file and settings (Options/FaqSiteAddress,
// Options/CommunityAddress; an address that is no https, nor http on this
// machine, gives the built-in one).
SupportPages CurrentSupportPages(const FormVexaState &state);

// One line of the video index: "title<TAB>address"; a line without a tab is
// an address without a title. Blank lines are skipped, and every line past
// Options/MaxVideoListEntries (ServerLists.h) is left out.
struct VideoEntry
{
    QString title, address;
};
QList<VideoEntry> ParseVideoIndex(const QString &text);

// The languages the video window selects when it opens, in order: the
// stored Main/VideoLanguage when it is "EN", "DE" or "NL"; none for any
// other stored value; without one English, then German or Dutch when the
// language file's TTLang is "de-DE" or "nl-NL".
QStringList VideoLanguagesAtOpening(const QString &stored, const QString &ttLang);

// The index of a language ("EN", "DE", "NL") on the product server.
QString VideoIndexAddress(const FormVexaState &state, const QString &language);
// "VideoIndex.vxa" in the data folder.
QString VideoIndexFile();
// Downloads the language's index over the stored one and reads it; stores
// the language in Main/VideoLanguage whatever the outcome. False (and no
// entries) when the download failed; the stored index then stays as it was.
bool LoadVideoIndex(const FormVexaState &state, const QString &language, QList<VideoEntry> *entries);

// Opens a web address (http or https with a host) in the user's browser;
// anything else is refused (false).
bool OpenWebPage(Services &services, const QString &address);
