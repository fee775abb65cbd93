/*
 * Gives a new document its starting values and supplies the single steps that a window's timers
 * repeat while its page loads. Nothing here starts a timer or counts tries: the two tick functions
 * answer false to be called again and true when finished. They find the page through the current
 * document in the shared state, so a tick acts on whichever document is current when it runs. The
 * notice page is built as text first and then written to the data folder.
 */
#include "DocumentWindow.h"

#include "TFormMaps.h"

#include "FormBusy.h"
#include "FormVexaState.h"
#include "PageChannel.h"

#include "AppGlobals.h"
#include "InetFile.h"
#include "Language.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

int Option(const char *key, int defaultValue)
{
    return GetMyProfileInt(QStringLiteral("Options"), QLatin1String(key), defaultValue);
}

} // namespace

QString ZeroDistanceText(const QString &kilometresDefault)
{
    if (Option("MDisplayMiles", 0) == 1)
        return QStringLiteral("0 ") +
               GetText(QStringLiteral("Maps"), QStringLiteral("G22"), QStringLiteral("miles"));
    return QStringLiteral("0 ") + GetText(QStringLiteral("Maps"), QStringLiteral("G26"), kilometresDefault);
}

void PrepareDocumentWindow(const FormVexaState &FormVexa, TFormMaps &form)
{
    // Zoom bar and ruler exclude each other: with UseOSM at 1 the ruler shows whatever
    // ZoomEnhanced says, otherwise the ruler stays hidden.
    if (FormVexa.UseOSM == 1) {
        form.lblThisMapOSM.Tag = 1;
        form.PanelZoom.Visible = false;
        form.PanelRuler.Visible = true;
    } else {
        form.lblThisMapOSM.Tag = 0;
        form.PanelZoom.Visible = Option("ZoomEnhanced", 1) != 0;
        form.PanelRuler.Visible = false;
    }
    form.PanelRuler.Tag = -1;

    form.MemoGpxContent.Text.clear();
    form.LabelGpxPartName.Caption.clear();
    form.LabelGpxFileName.Caption.clear();
    const QString maps = PadDocCaption + QStringLiteral("Vexa_ShowMap.vxa");
    // Without the file the list is emptied, so no earlier text stays in it.
    form.MemoMaps.Text = QFile::exists(maps) ? OpenFileForText(maps) : QString();
    form.MemoFileInfo.Text.clear();
    form.lblMyOptions.Caption.clear();
    form.PanelWait.Caption =
        GetText(QStringLiteral("Maps"), QStringLiteral("G47"), QStringLiteral("Loading. Please wait"));
    form.Auteur.Caption.clear();
    form.lblClickOnMap.Caption.clear();
    form.Label7.Caption = ZeroDistanceText(QStringLiteral("km."));
    form.PanelWait.Visible = true;
}

int DocumentAvailableMapSize()
{
    return Option("MapSize", 2);
}

double ZoomFactorForLevel(double level)
{
    // Level 0 gives 1.0, level 2 gives 1.44 and level -1 about 0.83, so negative levels shrink the
    // page.
    return std::pow(1.2, level);
}

bool SizeTimerTick(FormVexaState &FormVexa, int mapSize)
{
    const TFormMaps *form = FormVexa.CurrentFormMaps;
    if (form && form->lblBrowserTag.Tag == 1)
        return true;
    ChromiumBrowser *page = form ? form->MapPage() : nullptr;
    // The size must be in place before the action that uses it, so a refused write ends the tick
    // before "thisaction" is touched.
    if (!mySetFieldValue(page, QStringLiteral("newSize"), QString::number(mapSize)))
        return false;
    mySetFieldValue(page, QStringLiteral("thisaction"), QStringLiteral("changeSizes"));
    return true;
}

bool TimerPanelWaitTick(FormVexaState &FormVexa, TFormMaps &form)
{
    if (FormVexa.BusyImporting == 1 || FormBusyActive == 1)
        return false;
    if (FormVexa.CurrentFormMaps)
        mySetFieldValue(FormVexa.CurrentFormMaps->MapPage(), QStringLiteral("panelWait"), QString());
    form.PanelWait.Visible = false;
    return true;
}

int ProgressBarMaximum(int rows)
{
    // 10 rows give 8; 0, 1 or 2 rows give 0, as the maximum must not turn negative.
    return std::max(0, rows - 2);
}

QString NoServerPageText()
{
    const QString notice = NoConnectionText();
    // The text comes from a language file: shown as text, never as markup.
    return QStringLiteral("<html><head><title>Vexa</title></head><body>") + notice.toHtmlEscaped() +
           QStringLiteral(R"(<form id="frmDoAction" name="frmDoAction" width="300" height="300" )"
                          R"(style="display:none"></form></body></html>)");
}

QString WriteNoServerPage()
{
    const QString path = PadDocCaption + QStringLiteral("noserverfound.html");
    SaveFileInProperFormat(path, NoServerPageText(), 1);
    return path;
}
