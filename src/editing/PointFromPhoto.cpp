/*
 * Asks for a picture and passes its GPS position to the map page as an action; no row is added to
 * the lists here. The checks run in order (document, dialog answer, readable image, position), and
 * the page is reached only when all of them hold.
 */
#include "PointFromPhoto.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Dialogs.h"
#include "Language.h"
#include "OsWrappers.h"
#include "PhotoPosition.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QFileInfo>
#include <QImage>

namespace {

void PhotoWithoutPosition()
{
    myMessageBox(
        GetText(QStringLiteral("Messages"), QStringLiteral("M22"),
                QStringLiteral("This file does not have a valid format____or it does not contain any "
                               "useful data!")),
        MsgBox::IconInformation);
}

} // namespace

bool AddPointFromPhoto(FormVexaState &F, Services &services)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return false;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.filter = GetText(QStringLiteral("Strings"), QStringLiteral("S44_"),
                             QStringLiteral("Pictures|*.jpg;*.jpeg;*.tif;*.tiff"));
    request.caption =
        GetText(QStringLiteral("Strings"), QStringLiteral("S45_"), QStringLiteral("Open picture"));
    request.folder = GetMyProfileString(QStringLiteral("Dialog"), QStringLiteral("AddLocFromPic"), QString());
    // Until a folder has been stored, the dialog starts in the user's pictures folder.
    if (request.folder.isEmpty())
        request.folder = SpecialDirectory(Csidl::MyPictures);
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen())
        return false;
    const QString path = answer.path();
    // The file is loaded once to test that it is a picture (read as every
    // file the user opens is read).
    QByteArray bytes;
    // The bytes serve only this test; the position is read from the path afterwards. A file that
    // could not be read gets the same message as one that is no image.
    if (platform::ReadWholeFile(path, &bytes, MaxOpenFileBytes()) != platform::ReadResult::Read ||
        QImage::fromData(bytes).isNull()) {
        PhotoWithoutPosition();
        return false;
    }
    const QString position = GetImageGpsLocation(path);
    if (position.isEmpty()) {
        PhotoWithoutPosition();
        return false;
    }
    // Stored only now, so a photo without a position leaves the dialog's starting folder as it
    // was.
    WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("AddLocFromPic"),
                         QFileInfo(path).absolutePath());
    services.MapPage->SetPageField(form, QStringLiteral("thisaction"),
                                   QStringLiteral("addFromPic_") + position);
    return true;
}
