/*
 * Carries out the File menu commands that start, open, import, close and switch documents, along
 * with several option toggles and the maximised view of one document. The commands read and change
 * the shared main-window state and leave the visible work to the services: the main window for
 * tabs, the map page for maps and options, the route files for loading. Menu clicks arrive through
 * the RouteFilesServices methods at the end, which pass them to the FileMenu object. Switches kept
 * in the settings are written there as soon as they change. State and window each hold their own
 * copy of tab captions and visibility, so the code here updates both together.
 */
#include "FileMenu.h"

#include "FileMessages.h"
#include "RouteFilesServices.h"

#include "FileFormats.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <QFileInfo>

namespace {

// Marks where the distance starts in a maximised tab's caption. An ordinary space would not do,
// since file names may contain one and restoring cuts at the first mark found.
const QString kNoBreakSpace = QString(QChar(0x00A0));

// The chosen file, or the local copy of a file chosen on a portable device.
QString LocalName(Services &services, const QString &chosen)
{
    // An empty answer means there is no local copy to use, so the chosen name itself goes on.
    const QString local = services.Navigator->NewNameInCaseFromWPD(chosen);
    return local.isEmpty() ? chosen : local;
}

} // namespace

QString DialogStartFolder(const FormVexaState &state)
{
    // The remembered dialog folder wins; the document folder serves until there is one.
    return MyDialogPath.isEmpty() ? state.VexaDocLocatie : MyDialogPath;
}

QString BuiltInOpenFilter()
{
    return FileDialogFilter(FileDialogKind::Open);
}

QString BuiltInImportFilter()
{
    return FileDialogFilter(FileDialogKind::Import);
}

int OpenDialogStartFilter(bool garminMode, int vexaFileTypeDefault)
{
    // The default file type is tested first, so with value 1 the device mode has no influence. The
    // results are positions in the filter list given to the same dialog, so reordering that list,
    // translated or built in, changes which entry they select.
    if (vexaFileTypeDefault == 1)
        return 1;
    return garminMode ? 7 : 4;
}

QString MaximisedTabCaption(const QString &caption, const QString &distance)
{
    // With caption "Tour" and distance "120 km" the tab reads "Tour (120 km)", the space being the
    // no-break one that RestoredTabCaption looks for.
    return caption + kNoBreakSpace + u'(' + distance + u')';
}

QString RestoredTabCaption(const QString &caption)
{
    // Cuts from the first no-break space on, so "Tour (120 km)" becomes "Tour" again. A caption
    // without the mark comes back unchanged.
    const qsizetype at = caption.indexOf(kNoBreakSpace);
    return at < 0 ? caption : caption.left(at);
}

FileMenu::FileMenu(FormVexaState &state, Services &services) : state_(state), services_(services) {}

void FileMenu::M_File_NewClick(QObject *)
{
    // Told once the busy sign is gone, so the message is the one window the
    // user has to answer; not twice at the start, which said it already.
    if (!NewTab() && state_.StartToldNoConnection == 0)
        myMessageBox(NoConnectionText(), MsgBox::IconInformation);
}

// False means one thing: no connection was found, and the caller then tells the user. A refused
// start, a tab without a form and a cancelled wait return true as well, because none of them
// should bring up that message.
bool FileMenu::NewTab()
{
    // The new tab waits for the connection check and its map page: the busy
    // sign shows meanwhile, File > New is not started again inside itself,
    // and a wait the user cancels leaves no tab behind. Nor does a check
    // that finds no connection (the server says no, or the check gives up):
    // an empty document without its map is of no use, so the user is told
    // why instead.
    const CommandWait wait("M_File_New");
    if (wait.Refused())
        return true;
    ServicesMainWindow &window = *services_.MainWindow;
    const int tab = window.AddTab(true);
    TFormMaps *form = state_.PageControl1.FormOfTab(tab);
    if (!form)
        return true;
    const auto withoutTab = [&] {
        // Removing the tab comes with enabling the window by hand; leaving out the second step
        // would keep the user locked out.
        window.RemoveTab(tab);
        // The map page that would have enabled the window again never comes.
        window.EnableEnvironment(true, false);
    };
    // Tests for a cancelled wait and cleans up in the same call. It runs after adding the tab and
    // again after opening the map, the two steps during which the user may have cancelled.
    const auto gaveUp = [&] {
        if (!wait.Cancelled())
            return false;
        withoutTab();
        return true;
    };
    if (gaveUp())
        return true;
    // A tag of 1 is the sign that the check found no connection. The cancel test comes before it,
    // so a user who cancelled gets no connection message on top.
    if (form->lblBrowserTag.Tag == 1) {
        withoutTab();
        return false;
    }
    const QString extension = form->Identity.lowerEnding();
    // Documents with one of these two endings carry options of their own, marked by the tag. The
    // text is made only when it is still empty, so options already present are not overwritten.
    if (extension == u".vxr" || extension == u".vxp") {
        form->lblMyOptions.Tag = 1;
        if (form->lblMyOptions.Caption.isEmpty())
            form->lblMyOptions.Caption = services_.MapPage->MaakOptiesVoorVexaFile(form);
    }
    window.ShowHourglass(true);
    services_.MapPage->OpenMap(form, -1);
    window.ShowHourglass(false);
    // The answer is not needed, as both outcomes return true; the call is there to remove the tab
    // after a late cancel. The form must not be used after this point.
    gaveUp();
    return true;
}

void FileMenu::M_File_OpenClick(QObject *)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    // The default is left empty on purpose, so that a missing translation can be recognised and
    // replaced by the built-in filter.
    request.filter = GetText(QStringLiteral("Strings"), QStringLiteral("S28_"), QString(), false);
    if (request.filter.isEmpty())
        request.filter = BuiltInOpenFilter();
    request.caption = Text2Garmin(
        GetText(QStringLiteral("Strings"), QStringLiteral("S7"), QStringLiteral("Open File")), false);
    request.folder = DialogStartFolder(state_);
    // The stored Dialog/IndexOpen is remembered only; the start follows the
    // default file type and the device family.
    request.filterIndex = OpenDialogStartFilter(
        services_.Navigator->CurrentGarminMode() != 0,
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("VexaFileTypeDefault"), 1));
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen())
        return;
    // Written after the cancel test, so a cancelled dialog leaves the stored index as it was.
    WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("IndexOpen"),
                         QString::number(answer.filterIndex));
    const QString name = LocalName(services_, answer.path());
    // The opening road checks the file itself.
    services_.RouteFiles->BestandOpenenInTab(name);
}

void FileMenu::M_File_ImportClick(QObject *)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.filter = GetText(QStringLiteral("Strings"), QStringLiteral("S18"), BuiltInImportFilter(), false);
    request.caption =
        GetText(QStringLiteral("Strings"), QStringLiteral("S19"), QStringLiteral("Import File"));
    request.folder = DialogStartFolder(state_);
    // Unlike Open, Import starts with the filter used last time, or the first one when nothing is
    // stored.
    request.filterIndex = GetMyProfileInt(QStringLiteral("Dialog"), QStringLiteral("IndexImport"), 1);
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen())
        return;
    WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("IndexImport"),
                         QString::number(answer.filterIndex));
    const QString name = LocalName(services_, answer.path());
    // The local name is tested, not the chosen one, so a file from a portable device is judged by
    // its copy. A missing file is reported here and does not reach the opening code.
    if (QFileInfo::exists(name))
        services_.RouteFiles->BestandOpenenInTab(name);
    else
        ShowFileNotFound(name);
}

void FileMenu::M_File_CloseFileClick(QObject *)
{
    // The document window's close asks about unsaved changes itself.
    if (TFormMaps *form = state_.CurrentFormMaps)
        services_.MainWindow->CloseDocument(form);
}

void FileMenu::M_File_NextFileClick(QObject *)
{
    ShowTabBeside(+1);
}

void FileMenu::M_File_PreviousFileClick(QObject *)
{
    ShowTabBeside(-1);
}

// The tab `step` places from the current one in the strip's order, round
// from the last to the first and back; the point list gets the keyboard.
void FileMenu::ShowTabBeside(int step)
{
    const QList<TTabSheet> &pages = state_.PageControl1.Pages;
    if (!state_.CurrentFormMaps || pages.isEmpty())
        return;
    const int count = int(pages.size());
    const int active = state_.PageControl1.ActivePageIndex;
    // The remainder in C++ keeps the sign, hence the added count: with 3 tabs, active 0 and step
    // -1, (-1 + 3) % 3 gives 2, the last tab. An active index out of range shows the first tab,
    // whatever the step. The empty strip was turned away above, so the division is never by zero.
    const int shown = active < 0 || active >= count ? 0 : ((active + step) % count + count) % count;
    ServicesMainWindow &window = *services_.MainWindow;
    // The window wants the tab's own number from Tag, not its position in the strip.
    window.ShowTab(pages[shown].Tag);
    window.FocusPointList();
}

void FileMenu::M_File_LibraryClick(QObject *)
{
    // Main/ButtonInternalAd1 stays as it is: the video-routes button resets
    // its notice itself before it opens the library.
    services_.Library->ShowFormLibrary();
    services_.MainWindow->BringToFront(0);
}

void FileMenu::M_File_PropertiesClick(QObject *)
{
    if (state_.CurrentFormMaps)
        services_.Planning->ShowFormProperties();
}

void FileMenu::M_File_PrintClick(QObject *)
{
    if (state_.CurrentFormMaps)
        services_.Online->PrintAndSaveDoc(0);
}

void FileMenu::M_File_DocumentClick(QObject *)
{
    if (state_.CurrentFormMaps)
        services_.Online->PrintAndSaveDoc(1);
}

void FileMenu::M_File_OpenRoadBookClick(QObject *)
{
    TFormMaps *form = state_.CurrentFormMaps;
    // The menu entry follows the document's button: while that is disabled, the entry does
    // nothing.
    if (form && form->SpeedButton7.Enabled)
        services_.MainWindow->SpeedButton7Click(form);
}

void M_File_AlwaysAsANSIClick(FormVexaState &state)
{
    StateControl &item = state.M_File_AlwaysAsANSI;
    // Read before the flip, because the stored value is derived from the old state.
    const bool wasChecked = item.Checked;
    item.Checked = !wasChecked;
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("ITNsaveANSI"),
                         wasChecked ? QStringLiteral("0") : QStringLiteral("1"));
}

void FileMenu::M_File_DebugClick(QObject *)
{
    // Any value other than 0 counts as on, so the click then brings it back to 0.
    const bool on = state_.MyBrowserDebugMode == 0;
    state_.MyBrowserDebugMode = on ? 1 : 0;
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("BrowserDebug"),
                         on ? QStringLiteral("1") : QStringLiteral("0"));
    myMessageBox(on ? QStringLiteral("Debug has been set to ON!")
                    : QStringLiteral("Debug has been set to OFF!"),
                 MsgBox::IconInformation);
}

void FileMenu::M_File_DeviceMessageClick(QObject *)
{
    // The setting itself is the only state used here. When it was never stored it counts as off,
    // so the first click turns the messages on.
    const bool wasOn =
        GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("MessageOnDeviceConnect"), 0) != 0;
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("MessageOnDeviceConnect"),
                         wasOn ? QStringLiteral("0") : QStringLiteral("1"));
    myMessageBox(wasOn ? QStringLiteral("Messages on connecting devices are disabled.")
                       : QStringLiteral("Messages on connecting devices are enabled."),
                 MsgBox::Ok);
}

void FileMenu::M_File_DevicesInRegistryClick(QObject *)
{
    services_.Devices->ShowFormDeviceSelect2();
}

void FileMenu::M_File_InsertClick(QObject *)
{
    // A setting never stored counts as 1, so the first click writes 0. Any value other than 1
    // becomes 1.
    const int was = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MDraggableRouteLines"), 1);
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("MDraggableRouteLines"),
                         was == 1 ? QStringLiteral("0") : QStringLiteral("1"));
    // Every page takes the changed options when its tab shows next; the
    // page on screen at once.
    for (TTabSheet &sheet : state_.PageControl1.Pages) {
        // The page on screen is marked too, before its options are applied below. Sheets without a
        // form are skipped.
        if (sheet.Form)
            sheet.Form->lblNewOptions.Tag = 1;
    }
    if (state_.PageControl1.Visible)
        services_.MapPage->ApplyNewOptionsNow();
}

void FileMenu::M_File_MaximizeClick(QObject *)
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    ServicesMainWindow &window = *services_.MainWindow;
    TPageControl &tabs = state_.PageControl1;
    const int active = form->Tag;
    // Stays null when the tab is not in the strip; the caption steps are then skipped while the
    // layout still switches. It points into Pages, so no sheet may be added or removed while it is
    // in use.
    TTabSheet *sheet = nullptr;
    if (const int index = tabs.IndexOfTab(active); index >= 0)
        sheet = &tabs.Pages[index];

    // The button's tag holds the mode per document: 0 is normal, 1 is maximised. The click goes to
    // the other one.
    if (form->SpeedButton2.Tag == 0) {
        form->SpeedButton2.Tag = 1;
        form->SpeedButton2.Glyph = QStringLiteral("ImgNormal");
        window.ShowMaximisedLayout(true);
        for (TTabSheet &other : tabs.Pages) {
            if (other.Tag == active)
                continue;
            other.TabVisible = false;
            window.SetTabVisible(other.Tag, false);
        }
        if (tabs.OwnerDraw) {
            for (int glyph : std::as_const(state_.MyCloseButtons)) {
                // The entries are tab numbers, and those of 0 or below are passed over. The active
                // tab keeps its close sign, as it stays visible.
                if (glyph > 0 && glyph != active)
                    window.SetCloseGlyphVisible(glyph, false);
            }
        }
        if (sheet) {
            // The distance is taken as it stands at this moment and becomes part of the caption
            // text.
            sheet->Caption = MaximisedTabCaption(sheet->Caption, state_.lblDistance.Caption);
            window.SetTabCaption(active, sheet->Caption);
        }
        return;
    }

    // The caption may have been replaced while maximised, for instance by a conversion that sets
    // it to the file name; without the mark there is nothing to cut off.
    if (sheet && sheet->Caption.contains(kNoBreakSpace)) {
        sheet->Caption = RestoredTabCaption(sheet->Caption);
        window.SetTabCaption(active, sheet->Caption);
    }
    // Shows all tabs without comparing with the active one, since showing that one again changes
    // nothing.
    for (TTabSheet &other : tabs.Pages) {
        other.TabVisible = true;
        window.SetTabVisible(other.Tag, true);
    }
    if (tabs.OwnerDraw) {
        for (int glyph : std::as_const(state_.MyCloseButtons)) {
            if (glyph > 0)
                window.SetCloseGlyphVisible(glyph, true);
        }
    }
    form->SpeedButton2.Tag = 0;
    form->SpeedButton2.Glyph = QStringLiteral("ImgMax");
    window.ShowMaximisedLayout(false);
}

// --- The route files' entries of the File menu ------------------------------

void RouteFilesServices::M_File_NewClick(QObject *sender)
{
    // This and the following methods use the menu object without a test, so it must be set before
    // the first command arrives.
    fileMenu_->M_File_NewClick(sender);
}
void RouteFilesServices::M_File_OpenClick(QObject *sender)
{
    fileMenu_->M_File_OpenClick(sender);
}
void RouteFilesServices::M_File_ImportClick(QObject *sender)
{
    fileMenu_->M_File_ImportClick(sender);
}
void RouteFilesServices::M_File_CloseFileClick(QObject *sender)
{
    fileMenu_->M_File_CloseFileClick(sender);
}
void RouteFilesServices::M_File_NextFileClick(QObject *sender)
{
    fileMenu_->M_File_NextFileClick(sender);
}
void RouteFilesServices::M_File_PreviousFileClick(QObject *sender)
{
    fileMenu_->M_File_PreviousFileClick(sender);
}
void RouteFilesServices::M_File_LibraryClick(QObject *sender)
{
    fileMenu_->M_File_LibraryClick(sender);
}
void RouteFilesServices::M_File_PropertiesClick(QObject *sender)
{
    fileMenu_->M_File_PropertiesClick(sender);
}
void RouteFilesServices::M_File_PrintClick(QObject *sender)
{
    fileMenu_->M_File_PrintClick(sender);
}
void RouteFilesServices::M_File_DocumentClick(QObject *sender)
{
    fileMenu_->M_File_DocumentClick(sender);
}
void RouteFilesServices::M_File_OpenRoadBookClick(QObject *sender)
{
    fileMenu_->M_File_OpenRoadBookClick(sender);
}
void RouteFilesServices::M_File_DebugClick(QObject *sender)
{
    fileMenu_->M_File_DebugClick(sender);
}
void RouteFilesServices::M_File_DeviceMessageClick(QObject *sender)
{
    fileMenu_->M_File_DeviceMessageClick(sender);
}
void RouteFilesServices::M_File_DevicesInRegistryClick(QObject *sender)
{
    fileMenu_->M_File_DevicesInRegistryClick(sender);
}
void RouteFilesServices::M_File_InsertClick(QObject *sender)
{
    fileMenu_->M_File_InsertClick(sender);
}
void RouteFilesServices::M_File_MaximizeClick(QObject *sender)
{
    fileMenu_->M_File_MaximizeClick(sender);
}
void RouteFilesServices::M_File_Convert1Click(QObject *sender)
{
    // The sender has to be passed on: the conversion looks at its object name and leaves out the
    // question when the call comes from Save as.
    fileMenu_->M_File_Convert1Click(sender);
}
void RouteFilesServices::M_File_XMLClick(QObject *sender)
{
    fileMenu_->M_File_XMLClick(sender);
}
void RouteFilesServices::TimerUpdateOptionsTimer()
{
    // The handler switches its timer off first and starts it again while the page is not ready, up
    // to a fixed number of tries, so each call here is a single attempt.
    fileMenu_->TimerUpdateOptionsTimer();
}
