// Converting the current document between route and POI list, publishing a
// POI list in XML, and the options refresh after Save as changed a
// document's kind.
#include "FileMenu.h"

#include "BusyScope.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "UndoActions.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "WaypointListServices.h"

#include <QFileInfo>

namespace {

const QString kTimerUpdateOptions = QStringLiteral("TimerUpdateOptions");
const QString kRouteMark = QStringLiteral("-vexaroute-");

void SetImage(TListView &list, int row, int image)
{
    if (row >= 0 && row < list.Count())
        list.Items(row).ImageIndex = image;
}

void SetCaption(TListView &list, int row, const QString &caption)
{
    if (row >= 0 && row < list.Count())
        list.Items(row).Caption = caption;
}

} // namespace

int DestinationTypeOf(int type)
{
    if (type >= 1100)
        type -= 1100;
    else if (type >= 1000)
        type -= 1000;
    else if (type >= 100)
        type -= 100;
    if (type == 0 || type == 1 || type == 5 || type == 6)
        type += 2;
    return type;
}

void FileMenu::M_File_Convert1Click(QObject *sender)
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    ServicesMainWindow &window = *services_.MainWindow;
    const int n = form->Tag;
    state_.growPerTabArrays(n);

    if (state_.ConvertVexaRouteTracks == 1) {
        // A route kept as a POI file for its track: it was a route, so no
        // question and nothing to undo.
        const QString base = form->Identity.baseName;
        const qsizetype at = base.toLower().indexOf(kRouteMark);
        state_.SetDocumentBaseName(*form, at >= 0 ? base.left(at) : base);
        const QString caption = QFileInfo(form->Identity.baseName).fileName();
        if (const int index = state_.PageControl1.IndexOfTab(n); index >= 0)
            state_.PageControl1.Pages[index].Caption = caption;
        window.SetTabCaption(n, caption);
    } else {
        const bool fromSaveAs = sender && sender->objectName() == u"M_File_SaveAs";
        if (state_.ListView1.Count() > 0 && !fromSaveAs &&
            myMessageBox(GetText(QStringLiteral("Questions"), QStringLiteral("Q26"),
                                 QStringLiteral("Are you sure you want to convert this file?")),
                         MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
            return;
    }
    BusyScope scope(window, BusyScope::WindowOnAtEnd);
    // The undo of a change of kind gives the document its former ending and
    // the state that goes with it, not the point lists.
    if (state_.ConvertVexaRouteTracks != 1 && !services_.Editing->MaakUndoPunt(UNDO_KIND))
        return;

    if (state_.M_File_Convert1.Tag == 0)
        RouteToPOIList(*form);
    else
        POIListToRoute(*form);

    // A converted document has no options of its own.
    form->lblMyOptions.Tag = 0;
    form->lblMyOptions.Caption.clear();
    const bool named = !form->Identity.unnamed();
    TTabEntries &entries = state_.PerTab[n];
    if (named)
        state_.DataGewijzigd = entries.myDataGewijzigd = 1;
    ForgetRoadGeometry(state_, form);

    auto activate = [&] {
        const int index = state_.PageControl1.IndexOfTab(n);
        if (index >= 0)
            window.ActivateTab(&state_.PageControl1.Pages[index]);
    };
    activate();
    // Save as offers the former name.
    if (named || state_.ListView1.Count() > 0) {
        form->ConvertFileName.Tag = 1;
        form->ConvertFileName.Caption = form->Identity.baseName;
    }
    if (form->Identity.ending == state_.DefaultExt1 || form->Identity.lowerEnding() == u".vxr") {
        if (!window.BestandsGrootteOK(false))
            window.ActieBijTeGrootBestand(false);
    }
    state_.SetDocumentBaseName(*form, QString());
    activate();
    services_.MapPage->OpenMap(form, -1);
}

void FileMenu::RouteToPOIList(TFormMaps &form)
{
    // A POI's display name shows no telephone number; its point line keeps it.
    for (int i = 0; i < state_.ListView1.Count(); ++i) {
        const QString caption = state_.ListView1.Items(i).Caption;
        const qsizetype mark = caption.indexOf(u'>');
        if (mark < 0)
            continue;
        state_.ListView1.Items(i).Caption = caption.left(mark);
        SetCaption(form.ListView2, i, caption.left(mark));
    }
    form.ListViewSounds.Clear();
    state_.SetDocumentEnding(form, state_.DefaultExt2);
    state_.M_File_Convert1.Tag = 1;
    state_.M_File_Convert1.Visible = false;
    state_.M_File_Convert2.Visible = true;
    form.PanelButtonsOnTop.Visible = false;
    form.PanelElevation.Visible = false;
    form.lblClickOnMap.Left = 5;
    services_.Editing->DoAutoNumbering(true, false);
}

void FileMenu::POIListToRoute(TFormMaps &form)
{
    // A route shows a point's telephone number behind its name.
    for (int i = 0; i < form.ListView1.Count(); ++i) {
        TPointLine point;
        if (!form.ListView1.Items(i).Caption.contains(u'>') ||
            !ReadPointLine(form.ListView1.Items(i).Caption, &point))
            continue;
        SetCaption(state_.ListView1, i, point.Name);
        SetCaption(form.ListView2, i, point.Name);
    }
    form.ListViewSounds.Clear();

    // The last point becomes the destination.
    const int last = state_.ListView1.Count() - 1;
    if (last >= 1 && last < form.ListView1.Count() && state_.ListView1.Items(last).ImageIndex < 2) {
        TListItem &line = form.ListView1.Items(last);
        const int type = GetWPTypeFromWP(line.Caption);
        if (type != NO_POINT_LINE) {
            const int destination = DestinationTypeOf(type);
            line.Caption = myLonFromWP + u'|' + myLatFromWP + u'|' + myNameFromWP + u'|' +
                           QString::number(destination) + u'|';
            const int image = destination > 4 ? destination - 5 : destination;
            for (TListView *list : {&state_.ListView1, &form.ListView1, &form.ListView2, &form.ListViewNotes})
                SetImage(*list, last, image);
        }
    }

    state_.SetDocumentEnding(form, state_.DefaultExt1);
    state_.M_File_Convert1.Tag = 0;
    state_.M_File_Convert1.Visible = true;
    state_.M_File_Convert2.Visible = false;
    form.PanelButtonsOnTop.Visible = true;
    form.PanelElevation.Visible =
        form.lblThisMapOSM.Tag == 0 &&
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("useElevationData"), 0) == 1;
    // Right of the route buttons; 0 lets the window place it there when it
    // knows their width better than the document does.
    form.lblClickOnMap.Left =
        form.PanelButtonsOnTop.Width > 0 ? form.PanelButtonsOnTop.Left + form.PanelButtonsOnTop.Width + 2 : 0;
    services_.Editing->DoAutoNumbering(false, false);
}

void FileMenu::M_File_XMLClick(QObject *)
{
    XMLMaken();
}

void FileMenu::XMLMaken()
{
    const TFormMaps *form = state_.CurrentFormMaps;
    if (!form || !IsFileOfPOI(form->Identity.ending))
        return;
    if (state_.ListView1.Count() == 0) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M43"),
                             QStringLiteral("You cannot publish an empty file in XML!")),
                     MsgBox::IconInformation);
        return;
    }
    ServicesMainWindow &window = *services_.MainWindow;
    QObject *mainWindow = window.Component(QStringLiteral("FormVexa"));
    if (form->Identity.unnamed()) {
        const QString question =
            GetText(QStringLiteral("Questions"), QStringLiteral("Q17"),
                    QStringLiteral("You have to save the file before it can be published.__"
                                   "Do you want to save it now?"));
        if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
            return;
        services_.RouteFiles->M_File_SaveAsClick(mainWindow);
        if (form->Identity.unnamed())
            return;
    }
    if (state_.DataGewijzigd == 1) {
        const QString question = GetText(
            QStringLiteral("Questions"), QStringLiteral("Q18"),
            QStringLiteral("The list of POIs has been changed.__"
                           "It is recommended to save it before publishing the file.__"
                           "(If you do not save the file first, the changes will not be published.)____"
                           "Do you want to save the file now?"));
        const int answer = myMessageBox(question, MsgBox::YesNoCancel | MsgBox::IconQuestion);
        if (answer != MsgBox::IdYes && answer != MsgBox::IdNo)
            return;
        if (answer == MsgBox::IdYes) {
            services_.RouteFiles->M_File_SaveClick(mainWindow);
            if (state_.DataGewijzigd == 1)
                return;
        }
        // No: the file is published as last saved.
    }
    services_.POIs->ShowFormXML();
}

void FileMenu::TimerUpdateOptionsTimer()
{
    ServicesMainWindow &window = *services_.MainWindow;
    window.SetTimerEnabled(kTimerUpdateOptions, false);
    if (state_.WaitForUpdatingOptions == 1) {
        QString answer;
        {
            // Paused for the read only: a page that never answers must not
            // keep the housekeeping, the page pump and the window state
            // stopped.
            ProcessMessagesPause pause;
            answer = services_.MapPage->CurrentPageField(QStringLiteral("mapmayrepaint"));
        }
        if (answer.trimmed().toInt() == 1) {
            // The tab's activation applies the options now.
            optionsRefreshTicks_ = 0;
            return;
        }
        if (++optionsRefreshTicks_ < kOptionsRefreshTries) {
            window.SetTimerEnabled(kTimerUpdateOptions, true);
            return;
        }
    }
    // A page that stays silent gets the options anyway.
    optionsRefreshTicks_ = 0;
    services_.MapPage->ApplyNewOptionsNow();
}
