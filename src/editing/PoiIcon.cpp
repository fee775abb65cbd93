/*
 * Turns a bitmap file into the icon of the current document. The command finds the file, by dialog
 * or from the name kept in the state, and passes it to the setter. The setter checks and converts
 * the image, encodes it once in memory, writes the files, and only then replaces the copies in the
 * state and opens the map page again. Each refusal therefore returns before the state is touched.
 */
#include "PoiIcon.h"

#include "DocumentRows.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

void IconMessage(const QString &key, const QString &text)
{
    myMessageBox(GetText(QStringLiteral("Strings"), key, text), MsgBox::IconInformation);
}

// An empty array stands for a failed encoding; the write loop in SetPoiIcon tests for it before it
// goes to the disk.
QByteArray BitmapBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    return writer.write(image) ? bytes : QByteArray();
}

struct IconFile
{
    QString path;
    QByteArray bytes;
    platform::NewFile kind; // the icons beside the document are the user's
};

} // namespace

void M_Waypoint_ImageClick(FormVexaState &F, Services &services, bool fromMenu)
{
    const TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return;
    QString file;
    if (fromMenu) {
        if (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("GarminImgMsg"), 1) == 1 &&
            form->Identity.lowerEnding() == u".gpi")
            services.POIs->ShowFormGpiImage();
        FileDialogRequest request;
        request.kind = FileDialogRequest::Open;
        request.caption =
            GetText(QStringLiteral("Strings"), QStringLiteral("S45"), QStringLiteral("Open bitmap"));
        request.filter =
            GetText(QStringLiteral("Strings"), QStringLiteral("S44"), QStringLiteral("Bitmaps|*.bmp"));
        const FileDialogAnswer answer = ShowFileDialog(request);
        if (!answer.chosen())
            return;
        // An empty answer means there is no other local name, so the chosen path is used as it is.
        const QString local = services.Navigator->NewNameInCaseFromWPD(answer.path());
        file = local.isEmpty() ? answer.path() : local;
    } else {
        file = F.NaamOnthouden;
    }
    SetPoiIcon(F, services, file);
}

bool SetPoiIcon(FormVexaState &F, Services &services, const QString &bitmapFile)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return false;
    const QString extension = form->Identity.lowerEnding();
    const QString &baseName = form->Identity.baseName;
    QImage icon = ReadPoiBitmap(bitmapFile);
    if (icon.isNull()) {
        IconMessage(QStringLiteral("S47_"), QStringLiteral("This is not a valid bitmap file!"));
        return false;
    }
    // Only these two kinds are limited: 44 x 44 passes, 45 x 10 is refused because one side is
    // enough.
    if ((extension == u".ov2" || extension == u".vxp") &&
        (icon.width() > kPoiIconMaxSide || icon.height() > kPoiIconMaxSide)) {
        IconMessage(QStringLiteral("S46"), QStringLiteral("This image does not have the correct size!"));
        return false;
    }
    // Converting before encoding gives the files and the copies in the state the same pixels.
    icon = PoiIcon24Bit(icon);

    // Every file is made first and written whole or not at all, so a failure
    // leaves the icon, its files and the document as they were.
    const QByteArray bytes = BitmapBytes(icon);
    QList<IconFile> files;
    // With the base name "shops" an ".ov2" list gets shops.bmp and shops_x2.bmp with identical
    // bytes; an unnamed document gets only the private file below.
    if (extension != u".gpi" && extension != u".vxp" && !baseName.isEmpty()) {
        files.append({baseName + QStringLiteral(".bmp"), bytes, platform::NewFile::Document});
        if (extension == u".ov2")
            files.append({baseName + QStringLiteral("_x2.bmp"), bytes, platform::NewFile::Document});
    }
    files.append({PadDocCaption + QStringLiteral("PoiImage_%1.bmp").arg(form->Tag), bytes,
                  platform::NewFile::Private});
    for (const IconFile &f : std::as_const(files)) {
        QString error;
        // After a failed encoding nothing is written and error stays empty, so the message shows
        // the path alone.
        if (f.bytes.isEmpty() || !platform::WriteFileAtomically(f.path, f.bytes, f.kind, &error)) {
            myMessageBox(f.path + QStringLiteral("\n") + error, MsgBox::IconError);
            return false;
        }
    }

    SetPoiIconCopies(F, *form, icon);
    form->ImagePOIreal.Tag = 1;
    services.MapPage->OpenMap(form, -1);
    // No bitmap was written beside the document for these two kinds, so the new icon counts as a
    // change of the document itself.
    if (extension == u".vxp" || extension == u".gpi")
        SetModified(F, *form);
    return true;
}
