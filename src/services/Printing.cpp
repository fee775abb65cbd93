/*
 * Runs the print and save-as-document commands from template to result. PrintAndSaveDoc reads the
 * template, has PreparePrintTexts store three finished texts in the shared state, and opens the
 * choice window; the number left in DoMyPrint then decides what follows. Choices 4 and 5 are
 * handed on to the main window or the map page, and the other positive ones save or show the text
 * that ChosenText picks. DoMyPrint must therefore be set before the choice window opens and stay
 * unchanged until the chosen action is over.
 */
#include "Printing.h"

#include "PrintDocument.h"
#include "ui/FormPrint.h"
#include "ui/FormPrintRoute.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Language.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>

namespace {

// The variant of the choice (1 to 3).
const QString &ChosenText(const FormVexaState &state)
{
    // Any choice other than 2 or 3 falls to the first text, in step with PrintVariants::variant.
    return state.DoMyPrint == 2   ? state.PrintExampleString2
           : state.DoMyPrint == 3 ? state.PrintExampleString3
                                  : state.PrintExampleString1;
}

QWidget *MainWindowOf(Services &services)
{
    return qobject_cast<QWidget *>(services.MainWindow->Component(QStringLiteral("FormVexa")));
}

void SaveDocument(FormVexaState &state)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.caption = GetText(QStringLiteral("Form1"), QStringLiteral("SpeedButton3.Hint"), QStringLiteral("Save"));
    request.filter = GetText(QStringLiteral("Strings"), QStringLiteral("S156"), QStringLiteral("RTF File (*.rtf)|*.rtf|"));
    request.filterIndex = 1;
    const QString stored = GetMyProfileString(QStringLiteral("Dialog"), QStringLiteral("RTFSavePath"), QString());
    // The remembered folder is used only while it still exists; otherwise the dialog opens in the
    // program's document folder.
    request.folder = !stored.isEmpty() && QFileInfo(stored).isDir() ? stored : state.VexaDocLocatie;
    // The name is checked once ".rtf" is on it.
    request.confirmReplace = false;
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen())
        return;
    QString path = answer.path();
    // Remembered before the file is written, so the folder is kept even when the user then
    // declines to replace a file or the save fails.
    WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("RTFSavePath"), QFileInfo(path).path() + u'/');
    // The ending is compared without regard to case and added, not exchanged: "Trip.RTF" stays,
    // "Trip.txt" becomes "Trip.txt.rtf".
    if (path.right(4).toLower() != QLatin1String(".rtf"))
        path += QStringLiteral(".rtf");
    // Asked only now because the dialog may have seen a name without the ending, which is not the
    // file that would be replaced.
    if (!MayReplace(path))
        return;
    if (!SaveFileInProperFormat(path, ChosenText(state), 2, platform::NewFile::Document))
        ReportSaveError(path);
}

void PrintDocumentPage(FormVexaState &state, Services &services)
{
    const QString file = PadDocCaption + QStringLiteral("PrintInfo.html");
    // The window is given only the path, so the page has to be on disk before it opens; when the
    // write fails, no window is shown.
    if (!SaveFileInProperFormat(file, ChosenText(state), 1)) {
        ReportSaveError(file);
        return;
    }
    TFormPrint2 window(file);
    if (const QWidget *main = MainWindowOf(services))
        window.move(main->pos());
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

} // namespace

void ReportSaveError(const QString &path)
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M48"),
                         QStringLiteral("An error has occurred trying to save the file:")) +
                     QStringLiteral("\r\n") + path,
                 MsgBox::IconInformation);
}

bool MayReplace(const QString &path)
{
    // The question comes up only when something already has this path; any answer but Yes counts
    // as a refusal.
    return !QFileInfo::exists(path) ||
           myMessageBox(GetText(QStringLiteral("Questions"), QStringLiteral("Q7"),
                                QStringLiteral("This file name already exists.__Do you want to replace the file?")),
                        MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

void PreparePrintTexts(FormVexaState &state, Services &services, const QString &templateText, bool saving)
{
    const PrintVariants variants = FillPrintTemplate(templateText, PrintSourceOf(state, services),
                                                     saving ? TemplateKind::RichText : TemplateKind::Html);
    // Texts 1 to 3 match the choices 1 to 3 that ChosenText looks up, so the order must not
    // change.
    state.PrintExampleString1 = variants.withList;
    state.PrintExampleString2 = variants.fileInfoOnly;
    state.PrintExampleString3 = variants.listOnly;
}

void PrintAndSaveDoc(FormVexaState &state, Services &services, int kind)
{
    const bool saving = kind == 1;
    const QString templateFile = PadDocCaption + (saving ? QStringLiteral("DocInfo.vxa") : QStringLiteral("PrintInfo.vxa"));
    QString templateText;
    // A missing file, a folder of that name and a read that throws FileError all end in the same
    // message below.
    bool readable = QFileInfo(templateFile).isFile();
    if (readable) {
        try {
            templateText = OpenFileAsText(templateFile);
        } catch (const FileError &) {
            readable = false;
        }
    }
    if (!readable) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M7A"), QStringLiteral("The file")) +
                         QStringLiteral(" \"") + templateFile + QStringLiteral("\" ") +
                         GetText(QStringLiteral("Messages"), QStringLiteral("M7B"), QStringLiteral("cannot be found!")),
                     MsgBox::IconInformation);
        return;
    }
    // Both start values are below 1, so if the choice window leaves the number alone, the command
    // ends without doing anything.
    state.DoMyPrint = saving ? -1 : 0;
    PreparePrintTexts(state, services, templateText, saving);
    {
        // The inner block destroys the choice window before the chosen action opens a window of
        // its own.
        TFormPrint choice(state, services, saving);
        CurrentDialogSeam()->execModal(&choice, choice.objectName());
    }
    if (state.DoMyPrint <= 0)
        return;
    TFormMaps *form = state.CurrentFormMaps;
    switch (state.DoMyPrint) {
    case 4:
        if (saving) {
            services.MainWindow->SpeedButton7Click(form);
        } else {
            // The document's print-road-book command.
            services.MapPage->SetPageField(form, QStringLiteral("decimalseparator"), QLocale::system().decimalPoint());
            // Set after the decimal separator, so that the page already has the separator when it
            // is given the action.
            services.MapPage->SetPageField(form, QStringLiteral("thisaction"), QStringLiteral("btn_printroadbook"));
        }
        break;
    case 5:
        // The document's print-map command.
        if (!saving)
            services.MapPage->SetPageField(form, QStringLiteral("thisaction"), QStringLiteral("btn_printmap"));
        break;
    default:
        if (saving)
            SaveDocument(state);
        else
            PrintDocumentPage(state, services);
    }
    // Cleared last, because ChosenText still reads the number while the document is saved or
    // shown.
    state.DoMyPrint = 0;
}

void ShowFormPrintRoute(FormVexaState &state, Services &services, bool printBook, bool printMap)
{
    TFormPrintRoute window(state, services, printBook, printMap);
    CurrentDialogSeam()->execModal(&window, window.objectName());
}
