/*
 * Lets the user pick map folders and an icon, then writes the POI file and two sizes of the icon
 * to each chosen folder. The constructor lists the folders and settles the first picture; the
 * image buttons and the file watcher then work on picture_, which Button1Click copies and hands to
 * the document. disk_ decides for each target whether it is reached through the handheld calls or
 * as a local file of a drive. Accepting and rejecting both pass through done(), which ends the
 * watch and removes the edited image.
 */
#include "FormCopyPOI.h"

#include "Services.h"

#include "MapSettings.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "Dialogs.h"
#include "DriveCopy.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlaceChild.h"
#include "SafeFile.h"
#include "Shell.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <utility>

namespace {

// The map icon a TomTom shows in its lists.
constexpr int kSmallIcon = 22;

// Encodes in memory, so that the same bytes can go to a staging file, to a drive or to the picture
// editor's file.
QByteArray BitmapBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PoiIcon24Bit(picture).save(&buffer, "BMP");
    return bytes;
}

QImage SmallIcon(const QImage &picture)
{
    // The aspect ratio is given up so that the result measures exactly 22 x 22: an icon of 48 x 24
    // is squeezed, not padded.
    return PoiIcon24Bit(picture).scaled(kSmallIcon, kSmallIcon, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool OpenWithDesktopEditor(const QString &file)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // Has to come before the start, because a child takes over open descriptors at the moment it
    // is started.
    platform::KeepDescriptorsFromChildren();
    // The file name travels as one argument and no shell reads it, so blanks and quotes in it need
    // no escaping.
    return QProcess::startDetached(opener, {file});
}

// Q10 with the map folder after the first "TomTom" of the question.
QString ReplaceQuestion(const QString &folder)
{
    QString text = GetText("Questions", "Q10",
                           "This file name already exists on your TomTom.__Do you want to replace the file?");
    // The search runs on a lower-case copy and the cut on the text itself. The cut lies 6
    // characters on, after "TomTom" but before the full stop: "on your TomTom.__Do" with folder
    // "Europe" becomes "on your TomTom (Europe).__Do".
    const QString lower = text.toLower();
    qsizetype at = lower.indexOf(QStringLiteral("tomtom."));
    if (at >= 0)
        return text.left(at + 6) + QStringLiteral(" (") + folder + u')' + text.mid(at + 6);
    // For a translation without that full stop the first "TomTom" counts, and a blank follows the
    // bracket. A text that names no TomTom stays as it is, without the folder.
    at = lower.indexOf(QStringLiteral("tomtom"));
    if (at >= 0)
        return text.left(at + 6) + QStringLiteral(" (") + folder + QStringLiteral(") ") + text.mid(at + 6);
    return text;
}

} // namespace

QString TFormCopyPOI::EditedImageFile()
{
    return PadDocCaption + QStringLiteral("BitmapPOI.bmp");
}

// The drive is settled once, from the first two characters of MijnTomTom ("E:\" gives "E:"), so a
// later search does not move the target of an open window.
TFormCopyPOI::TFormCopyPOI(FormVexaState &state, Services &services, const QString &poiFile, bool handheld,
                           QWidget *parent)
    : QDialog(parent), openEditor(OpenWithDesktopEditor), state_(state), services_(services),
      poiFile_(poiFile), disk_(handheld ? DeviceToken(DeviceKind::Handheld) : state.MijnTomTom.left(2))
{
    setObjectName(QStringLiteral("FormCopyPOI"));
    setWindowTitle(QStringLiteral("Copy POI file to TomTom"));
    setFixedSize(420, 330);
    Label1 = PlaceLabel(this, "Label1",
                        QStringLiteral("&Select the folder(s) of the map(s) where you want to store the POI file:"),
                        8, 8, 404);
    ListBox1 = PlaceChild<QListWidget>(this, "ListBox1", 8, 28, 404, 120);
    ListBox1->setSelectionMode(QAbstractItemView::MultiSelection);
    Label1->setBuddy(ListBox1);
    auto *group = PlaceChild<QGroupBox>(this, "GroupBox1", 8, 156, 404, 130);
    group->setTitle(QStringLiteral(" Image "));
    BitmapPOI = PlaceLabel(group, "BitmapPOI", QString(), 12, 24, kSmallIcon, kSmallIcon);
    Label2 = PlaceLabel(group, "Label2", QStringLiteral("This is the image that will be used."), 40, 24, 356);
    Label3 = PlaceLabel(group, "Label3", QStringLiteral("You can select another image or edit the default image."),
                        40, 44, 356);
    Button3 = PlaceCaptioned<QPushButton>(group, "Button3", QStringLiteral("&Other image..."), 12, 92, 120, 25);
    Button5 = PlaceCaptioned<QPushButton>(group, "Button5", QStringLiteral("&Edit image..."), 140, 92, 120, 25);
    Button4 =
        PlaceCaptioned<QPushButton>(group, "Button4", QStringLiteral("&Reset to default image"), 268, 92, 128, 25);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 256, 296, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 337, 296, 75, 25);
    Button1->setDefault(true);
    // OK waits for a selection; ListBox1Click switches it on and off.
    Button1->setEnabled(false);

    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TFormCopyPOI::ListBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TFormCopyPOI::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TFormCopyPOI::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormCopyPOI::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormCopyPOI::Button5Click);

    // Opening.
    FormInTaal(this, false);
    services_.MainWindow->ShowBusyMsg(true);
    ListMapFolders();
    if (const TFormMaps *form = state_.CurrentFormMaps) {
        const StateImage &real = form->ImagePOIreal;
        // The real icon counts only when its Tag is 1 and it holds a picture; otherwise the
        // picture the form shows is used. Button1Click sets that Tag after it has stored an icon
        // for a named document.
        picture_ = real.Tag == 1 && !real.Picture.isNull() ? real.Picture : form->ImagePOI.Picture;
        // Comes after FormInTaal, so that the file's name is the caption that remains.
        if (state_.LibActive == 1)
            setWindowTitle(QFileInfo(form->Identity.baseName).fileName() + form->Identity.ending);
    }
    if (picture_.isNull())
        picture_ = DefaultPoiPicture();
    // Kept after the fall-back to the default picture, so that a reset also works for a window
    // opened without a document or with an empty icon.
    original_ = picture_;
    ShowPicture(picture_);
    services_.MainWindow->ShowBusyMsg(false);
}

TFormCopyPOI::~TFormCopyPOI() = default;

void TFormCopyPOI::ListMapFolders()
{
    ListBox1->addItems(MapFoldersOnNavigator(*services_.Navigator, state_, disk_));
}

void TFormCopyPOI::ShowPicture(const QImage &picture)
{
    // The frame takes the picture's size up to PoiIconShownSize in each direction, and the labels
    // start 6 pixels to its right. An icon 22 wide at x 12 puts them at 12 + 22 + 6 = 40, the
    // place the constructor gave them.
    const QSize size = picture.size().boundedTo(QSize(PoiIconShownSize, PoiIconShownSize));
    BitmapPOI->resize(size);
    BitmapPOI->setPixmap(QPixmap::fromImage(PoiIconShown(picture)));
    const int left = BitmapPOI->x() + BitmapPOI->width() + 6;
    Label2->move(left, Label2->y());
    Label3->move(left, Label3->y());
}

void TFormCopyPOI::ListBox1Click()
{
    Button1->setEnabled(!ListBox1->selectedItems().isEmpty());
}

void TFormCopyPOI::Button3Click()
{
    FileDialogRequest request;
    request.caption = GetText("Strings", "S45", "Open bitmap");
    request.filter = GetText("Strings", "S44", "Bitmaps|*.bmp");
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen())
        return;
    QString file = answer.path();
    // A file on the device is read through a copy. When no name for a copy comes back the chosen
    // path stays, and the bitmap check below judges it.
    if (services_.Navigator->IsFileOnWPD(file)) {
        const QString copy = services_.Navigator->NewNameInCaseFromWPD(file);
        if (!copy.isEmpty())
            file = copy;
    }
    // picture_ is assigned after both checks have passed, so a refused file leaves the icon in use
    // as it was.
    const QImage picture = ReadPoiBitmap(file);
    if (picture.isNull()) {
        myMessageBox(GetText("Strings", "S47_", "This is not a valid bitmap file!"), MsgBox::IconInformation);
        return;
    }
    if (!PoiIconFitsDisplay(picture)) {
        myMessageBox(GetText("Strings", "S46", "This image does not have the correct size!"),
                     MsgBox::IconInformation);
        return;
    }
    picture_ = PoiIcon24Bit(picture);
    ShowPicture(picture_);
}

void TFormCopyPOI::Button4Click()
{
    picture_ = original_;
    ShowPicture(picture_);
}

void TFormCopyPOI::Button5Click()
{
    const QString file = EditedImageFile();
    // The editor gets the icon as it is now, with earlier choices and edits in it. When the file
    // cannot be written no editor is started.
    if (!platform::WriteFileAtomically(file, BitmapBytes(picture_)))
        return;
    // Noted after the window's own write, so that EditedImageChanged does not take that write for
    // an edit by the user.
    seen_ = QFileInfo(file).lastModified();
    // Made at the first edit and kept for later ones; a second connection would handle each change
    // twice.
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { EditedImageChanged(); });
    }
    if (!watcher_->files().contains(file))
        watcher_->addPath(file);
    openEditor(file);
}

void TFormCopyPOI::EditedImageChanged()
{
    const QString file = EditedImageFile();
    // Editors often save by writing a new file: the watch is put back.
    if (watcher_ && !watcher_->files().contains(file) && QFileInfo::exists(file))
        watcher_->addPath(file);
    const QFileInfo info(file);
    // A signal alone is no edit: the file must exist and be newer than the time last taken. This
    // also passes over the signal from a further press of the edit button, which rewrites the
    // file.
    if (!info.isFile() || info.lastModified() <= seen_)
        return;
    const QImage picture = ReadPoiBitmap(file);
    if (picture.isNull())
        return; // a save still being written; its next change counts
    // Moved on only after a good read. Were it set for a half-written file, the finished save
    // could carry the same time and be passed over.
    seen_ = info.lastModified();
    picture_ = picture;
    ShowPicture(picture_);
}

QString TFormCopyPOI::TargetOf(const QString &folder) const
{
    const QString name = QFileInfo(poiFile_).fileName();
    // StorageCardPOI is joined as it stands and has to bring its own separator. On a drive the
    // separators are added here: "E:", "Europe" and "cameras.ov2" give "E:\Europe\cameras.ov2".
    if (DeviceKindOf(disk_) == DeviceKind::Handheld)
        return state_.StorageCardPOI + folder + u'\\' + name;
    return disk_ + u'\\' + folder + u'\\' + name;
}

bool TFormCopyPOI::TargetExists(const QString &target) const
{
    if (DeviceKindOf(disk_) == DeviceKind::Handheld)
        return services_.Navigator->PDA_FileExists(target);
    // A path that has no local counterpart counts as not existing, and so does a folder of that
    // name; no question is asked for either.
    const QString local = services_.Navigator->DriveLocalPath(target);
    return !local.isEmpty() && QFileInfo(local).isFile();
}

bool TFormCopyPOI::CopyTo(const QString &target)
{
    ServicesNavigator &nav = *services_.Navigator;
    // Takes off the four characters of the ending, so "cameras.ov2" gets its icons as
    // "cameras.bmp" and "cameras_x2.bmp". The icons go first, and the result tells of the POI file
    // alone.
    const QString stem = target.left(target.size() - 4);
    const QByteArray small = BitmapBytes(SmallIcon(picture_));
    const QByteArray large = BitmapBytes(picture_);
    if (DeviceKindOf(disk_) == DeviceKind::Handheld) {
        // Both sizes use this one staging file in turn, so each has to be copied before the next
        // is written.
        const QString staging = PadDocCaption + QStringLiteral("{img}tmp.bmp");
        if (platform::WriteFileAtomically(staging, large))
            nav.PDA_CopyFile(staging, stem + QStringLiteral("_x2.bmp"));
        if (platform::WriteFileAtomically(staging, small))
            nav.PDA_CopyFile(staging, stem + QStringLiteral(".bmp"));
        QFile::remove(staging);
        return nav.PDA_CopyFile(poiFile_, target);
    }
    // On a drive every file is written whole under a temporary name first.
    for (const auto &[suffix, bytes] : {std::pair{".bmp", small}, std::pair{"_x2.bmp", large}}) {
        const QString local = nav.DriveLocalPath(stem + QLatin1String(suffix));
        if (!local.isEmpty())
            platform::WriteFileAtomically(local, bytes, platform::NewFile::Document, nullptr,
                                          platform::LinkAtTarget::Replace);
    }
    const QString local = nav.DriveLocalPath(target);
    // Any result other than Copied counts as a failure, as does a target without a local path.
    return !local.isEmpty() && DriveCopier().copy(poiFile_, local) == DeviceCopyResult::Copied;
}

void TFormCopyPOI::Button1Click()
{
    // The button is off without a selection, but this method is public and can be called directly.
    if (ListBox1->selectedItems().isEmpty()) {
        ListBox1->setFocus();
        services_.MainWindow->Beep();
        return;
    }
    services_.MainWindow->ShowHourglass(true);
    bool failed = false;
    QStringList done;
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (!ListBox1->item(row)->isSelected())
            continue;
        const QString folder = ListBox1->item(row)->text();
        const QString target = TargetOf(folder);
        if (TargetExists(target)) {
            // The hourglass is taken away for as long as a question or message waits for the user,
            // then put back for the next copy.
            services_.MainWindow->ShowHourglass(false);
            if (myMessageBox(ReplaceQuestion(folder), MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes) {
                // The copy ends here; the maps done so far are named.
                if (!done.isEmpty())
                    myMessageBox(GetText("Messages", "M25", "The file has been copied to your TomTom!") +
                                     QStringLiteral("\r\n") + done.join(QStringLiteral("\r\n")),
                                 MsgBox::IconInformation);
                // The window is rejected even when some maps were done, so the caller has to ask
                // Copied(), not the dialog's result. With three maps chosen and No at the second,
                // the first keeps its copy, the third is not tried and the document's icon stays
                // as it was.
                reject();
                return;
            }
            services_.MainWindow->ShowHourglass(true);
        }
        if (CopyTo(target)) {
            done.append(folder);
            copied_ = true;
            continue;
        }
        // A failed map does not end the loop: the maps after it are still tried and the window is
        // accepted at the end. Only the closing success message is left out.
        failed = true;
        services_.MainWindow->ShowHourglass(false);
        myMessageBox(
            GetText("Messages", "M26",
                    "An error occurred copying the file to your TomTom!__The file could not be copied to "
                    "your TomTom.") +
                QStringLiteral("\r\n") + target,
            MsgBox::IconInformation);
        services_.MainWindow->ShowHourglass(true);
    }
    // Done after failed copies too, since the chosen icon belongs to the document. A named
    // document gets it as a ".bmp" beside its file; an unnamed one has no place for that file, so
    // just the image list is filled again.
    if (TFormMaps *form = state_.CurrentFormMaps) {
        if (!form->Identity.unnamed()) {
            platform::WriteFileAtomically(form->Identity.baseName + QStringLiteral(".bmp"),
                                          BitmapBytes(picture_), platform::NewFile::Document);
            SetPoiIconCopies(state_, *form, picture_);
            form->ImagePOIreal.Tag = 1;
        } else {
            FillPoiImageList(state_, form->ImagePOI.Picture);
        }
    }
    services_.MainWindow->ShowHourglass(false);
    if (!failed)
        myMessageBox(GetText("Messages", "M25", "The file has been copied to your TomTom!"),
                     MsgBox::IconInformation);
    accept();
}

void TFormCopyPOI::done(int result)
{
    // The watch ends before the file is removed, so that the removal does not come back as a
    // change of the image.
    if (watcher_)
        watcher_->removePaths(watcher_->files());
    QFile::remove(EditedImageFile());
    QDialog::done(result);
}
