#pragma once
// Save and Save as of the current document: the writer chosen by the
// document's (or the chosen name's) ending, the write-back to the place a
// temporary copy came from, and the document's new name and marks.
//
// Every writer replaces its file only with a complete new one, so a failed
// or cancelled write keeps the old file byte for byte; a failure is
// reported with the path and leaves the document modified (and, for Save
// as, under its old name).

#include "FormatCode.h"

#include <QObject>
#include <QString>

struct FormVexaState;
class Services;
class TFormMaps;
struct FileDialogRequest;

// The Save-as filter: one entry a writable format of the format table
// (FileFormats.h), each index its format.
QString BuiltInSaveFilter();

// The filter index Save as starts on for a document with extension ext
// (its case ignored): the default from the file-type and device settings,
// then, for a named document, the index of its own ending.
int SaveAsPresetIndex(const QString &ext, bool named, bool vexaDefault, bool garminMode);

// The base name (without folder) and ending of a written file name
// (SplitFileName).
void SplitSavedName(const QString &fileName, QString *base, QString *extension);

class RouteFilesServices;

class SaveCommands
{
public:
    SaveCommands(FormVexaState &state, Services &services, RouteFilesServices &files);

    // One save at a time: either is ignored while a save runs.
    void M_File_SaveClick(QObject *sender);
    void M_File_SaveAsClick(QObject *sender);

private:
    void OneSaveAtATime(void (SaveCommands::*save)(QObject *), QObject *sender);
    void Save(QObject *sender);
    void SaveAs(QObject *sender);
    // The steps of Save as (SaveCommands.cpp says what each does).
    struct SaveAsUndo;
    FileDialogRequest SaveAsRequest(TFormMaps &form, const QString &e0, bool p0);
    bool AskSaveAsName(TFormMaps &form, FileDialogRequest request, QString &name, QString &ending);
    void OfferToReduceItinerary(TFormMaps &form, const QString &e0, const QString &name, QObject *sender);
    SaveAsUndo RememberBeforeSaveAs(TFormMaps &form, int n);
    void SetSavedTabCaption(const SaveAsUndo &undo, const QString &caption);
    bool PrepareForSaveAs(TFormMaps &form, const SaveAsUndo &undo, const QString &e0, const QString &name,
                          const QString &ending, bool o0, bool p0);
    void GiveBackAfterSaveAs(TFormMaps &form, const SaveAsUndo &undo);
    QString DocumentSavedAs(TFormMaps &form, const SaveAsUndo &undo, const QString &name,
                            const QString &ending, bool p0, bool freshOwnOptions);
    void ShowRideModeOfOptions(TFormMaps &form, const QString &low);
    void FinishSaveAs(TFormMaps &form, int n, const QString &name, const QString &low, bool o0);
    using Write = FormatWrite;
    // Writes the document to name with the writer of extension (lower
    // case), the format table's (FormatCode.h).
    Write WriteByEnding(TFormMaps &form, const QString &name, const QString &extension, bool newFile,
                        QObject *sender, bool backup);
    // After a write that did not happen: the window on again after a
    // cancel, the failure message for a failure. False unless written.
    bool Written(Write result, const QString &place);
    bool WriteItinerary(TFormMaps &form, const QString &name, bool newFile, QObject *sender, bool sizeCheck);
    // The write-backs to the document's origins; false after the first
    // failure (reported).
    bool WriteBack(TFormMaps &form, const QString &name);
    // Asks the once-a-document question about the own route format; true
    // when the user wants to save in it.
    bool AskOwnFormat(TFormMaps &form, const QString &name);
    bool EmptyList(TFormMaps &form);
    // Writing name over the file the document was thinned from asks first;
    // true when the write may go on.
    bool OverThinnedFileAllowed(TFormMaps &form, const QString &name);
    // Whether Save may write the file of a document reopened from the
    // backup (lblRestored): a name that does not exist yet, the document's
    // own file (it reads as the points the document was last loaded or
    // saved with: RouteFilesServices::ReadsAsPoints), or another ordinary file
    // the user agrees to replace. A link, a pipe, a device or a folder is
    // never written: the user is told why. False when Save writes nothing
    // there.
    bool RestoredFileAllowed(TFormMaps &form, const QString &file);
    // The file name holds the document now: a thinning mark for it is done.
    void FileNowHoldsDocument(TFormMaps &form, const QString &name);

    FormVexaState &state_;
    Services &services_;
    RouteFilesServices &files_;
    QObject activeRouteSender_;
};
