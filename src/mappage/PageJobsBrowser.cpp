/*
 * Passes page loads and field reads and writes on to one of the two browsers in the global
 * FormBrowsers window. A caller opens that window first, then loads a page, then writes and reads
 * its fields. Until the window exists, these methods report failure or an empty string instead of
 * creating it.
 */
#include "PageJobsBrowser.h"

#include "Browser.h"
#include "FormBrowsers.h"
#include "MapPageFiles.h"
#include "PageChannel.h"

#include "AppGlobals.h"
#include "TextFiles.h"

#include <QFileInfo>

namespace {

// Number 2 picks the second browser; any other number, 0 included, falls to the first.
ChromiumBrowser *JobBrowser(int browser)
{
    if (!FormBrowsers)
        return nullptr;
    return browser == 2 ? FormBrowsers->Chromium2 : FormBrowsers->Chromium1;
}

} // namespace

bool PageJobsBrowser::LoadJobPage(int browser, const QString &pageBaseName)
{
    ChromiumBrowser *chromium = JobBrowser(browser);
    if (!chromium || !QFileInfo::exists(PadDocCaption + pageBaseName + QStringLiteral(".html")))
        return false;
    QString page;
    // A FileError becomes false before the browser is touched, so it is not sent to another page.
    try {
        page = Vexa_file_local(state_, pageBaseName);
    } catch (const FileError &) {
        return false;
    }
    myLoadURL(page, chromium, browser == 2 ? FormBrowsers->CEFWindowParent2 : FormBrowsers->CEFWindowParent1);
    return true;
}

bool PageJobsBrowser::SetJobForm(int browser, const QString &formName, const QString &text)
{
    ChromiumBrowser *chromium = JobBrowser(browser);
    return chromium && mySetFormValue(chromium, formName, text);
}

bool PageJobsBrowser::SetJobField(int browser, const QString &fieldName, const QString &text)
{
    ChromiumBrowser *chromium = JobBrowser(browser);
    return chromium && mySetFieldValue(chromium, fieldName, text);
}

QString PageJobsBrowser::JobField(int browser, const QString &fieldName)
{
    // An empty result also stands for a missing window, so it does not prove that the field is
    // empty.
    ChromiumBrowser *chromium = JobBrowser(browser);
    return chromium ? myGetFieldValue(chromium, fieldName) : QString();
}

QString PageJobsBrowser::JobForm(int browser, const QString &formName)
{
    ChromiumBrowser *chromium = JobBrowser(browser);
    return chromium ? myGetFormValue(chromium, formName) : QString();
}

// True means that this call created the window: closing returns false, and so does opening when
// one exists.
bool PageJobsBrowser::OpenJobWindow(bool open)
{
    if (!open) {
        if (FormBrowsers)
            FormBrowsers->close();
        return false;
    }
    if (FormBrowsers)
        return false;
    FormBrowsers = new TFormBrowsers;
    FormBrowsers->show();
    return true;
}
