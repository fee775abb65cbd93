#pragma once
// The program's own pages reach its browsers through the scheme "vexa", never
// as "file:" addresses. A page address carries the absolute path of its file
// ("vexa://local/home/u/.local/share/Vexa/Vexa_1.html"), so a page's relative
// addresses (its scripts, styles and images) keep working. Only files with a
// page-resource ending inside a served folder are given out; the engine keeps
// pages of this scheme away from "file:" addresses altogether, so a script in
// a page cannot read local files. A bitmap is given out as a PNG with its
// magenta see-through, as icon bitmaps are meant to be shown.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

inline constexpr char PageSchemeName[] = "vexa";

// Makes the scheme known to the engine; must run before the application
// object exists. Later calls do nothing.
void RegisterPageScheme();
// True once RegisterPageScheme ran before the engine started.
bool PageSchemeRegistered();
// Serves the scheme to the browsers of the profile.
void InstallPageScheme(QWebEngineProfile *profile);

// The page address of a local file.
QUrl PageAddress(const QString &localPath);
// The local path a page address stands for; empty for any other address.
QString LocalPathOfPage(const QUrl &address);
// The address a browser loads for what the program asks to show: a local
// path or "file:" address becomes a page address, anything else stays.
QUrl BrowserAddress(const QString &address);

// The folders pages are served from: the data folder (PadDocCaption and the
// browser host's) and any folder added here (the run's other page folders).
void ServePageFolder(const QString &folder);
void StopServingPageFolder(const QString &folder);
// True for a file that the scheme gives out: an existing file with a
// page-resource ending (page, script, style, picture, font) whose real path
// lies inside a served folder.
bool IsServedPageFile(const QString &path);

class PageSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override;
};
