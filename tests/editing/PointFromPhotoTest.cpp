// A point from a photo's position, and the Google Earth capture's switch and
// track thinning.
#include "PointFromPhoto.h"
#include "EarthCapture.h"

#include "PointDocumentFixture.h"

#include "GpsJpeg.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks how a photo's position becomes a map point, how the Google Earth capture is switched, and
// how a track is thinned. The photo tests write small files into a temporary folder, answer the
// file dialog with their paths, and read the result from the logged page text and the stored
// folder. The capture test looks at menu items, the label, the setting and the memo together,
// since one call has to keep them in step. Thinning is tested on plain counts, without a document.
class PointFromPhoto : public PointDocument
{
protected:
    QTemporaryDir folder;
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes reach the disk at the latest when `file` is destroyed on return, so a caller
        // can open the returned path straight away.
        file.write(bytes);
        return path;
    }
};

TEST_F(PointFromPhoto, ThePhotosPositionGoesToThePageAndItsFolderIsRemembered)
{
    // With no folder remembered, the dialog has to open in the home folder's Pictures.
    WriteMyProfileString("Dialog", "AddLocFromPic", "");
    // Degrees, minutes and seconds as fractions: 52 + 7/60 + 24.42/3600 gives 52.12345. The
    // longitude gives 4.40678 in the same way, and 'W' makes it negative.
    const Triple lat{{{52, 1}, {7, 1}, {2442, 100}}};
    const Triple lng{{{4, 1}, {24, 1}, {2442, 100}}};
    const QString photo = Write("holiday.jpg", Jpeg(TiffWriter(false).build(Gps{'N', lat, 'W', lng})));
    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(photo);
    ASSERT_TRUE(AddPointFromPhoto(state, services));
    EXPECT_EQ(page->sent, QStringList{"thisaction=addFromPic_52.12345,-4.40678"});
    EXPECT_EQ(GetMyProfileString("Dialog", "AddLocFromPic", ""), folder.path());
    EXPECT_TRUE(editing->snapshots.isEmpty()); // the page's edit brings the snapshot
    const FileDialogRequest &request = dialogs.fileDialogsShown().first();
    EXPECT_EQ(request.caption, "Open picture");
    EXPECT_EQ(request.filter, "Pictures|*.jpg;*.jpeg;*.tif;*.tiff");
    EXPECT_EQ(QDir(request.folder), QDir(QDir::homePath() + "/Pictures"));

    // An empty path stands for a cancelled dialog: the folder of the first photo is offered, and
    // nothing more goes to the page.
    dialogs.expectFileDialog("");
    EXPECT_FALSE(AddPointFromPhoto(state, services));
    EXPECT_EQ(dialogs.fileDialogsShown().last().folder, folder.path());
    EXPECT_EQ(page->sent.size(), 1);
}

TEST_F(PointFromPhoto, APictureWithoutAPositionOrAFileThatIsNoPictureSaysSo)
{
    const QString before = GetMyProfileString("Dialog", "AddLocFromPic", "");
    for (const QString &path : {Write("plain.jpg", Jpeg({})), Write("notes.jpg", "just text\r\n")}) {
        SCOPED_TRACE(path.toStdString());
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(path);
        dialogs.expectMessage("does not have a valid format", 1);
        EXPECT_FALSE(AddPointFromPhoto(state, services));
    }
    EXPECT_TRUE(page->sent.isEmpty());
    EXPECT_EQ(GetMyProfileString("Dialog", "AddLocFromPic", ""), before);
}

TEST_F(PointFromPhoto, ActivateAndHoldSwitchTheCapture)
{
    auto window = std::make_unique<NamedItemsWindow>();
    // Plain QObjects have no "checked" of their own, so it is a dynamic property here and reads as
    // false until it is set.
    for (const char *name : {"M_Waypoint_Retrieve_Activate", "M_Waypoint_Retrieve_Hold"})
        (new QObject(&window->owner))->setObjectName(name);
    // Taken before the move, which leaves `window` null; the object itself stays where it is on
    // the heap.
    QObject &owner = window->owner;
    services.MainWindow.replace(std::move(window));
    auto checked = [&](const char *name) {
        return owner.findChild<QObject *>(name)->property("checked").toBool();
    };

    // Filled before each switch, so that the empty memo afterwards proves that both directions
    // clear it.
    state.Memo2 = QStringList{"<?xml version=\"1.0\"?>"};
    SetEarthCapture(state, services, false);
    EXPECT_FALSE(checked("M_Waypoint_Retrieve_Activate"));
    EXPECT_TRUE(checked("M_Waypoint_Retrieve_Hold"));
    EXPECT_EQ(state.lblGetDataFromEarth.Caption, "0");
    EXPECT_EQ(GetMyProfileString("Main", "DataFromGE", ""), "0");
    EXPECT_TRUE(state.Memo2.isEmpty());

    state.Memo2 = QStringList{"seen"};
    SetEarthCapture(state, services, true);
    EXPECT_TRUE(checked("M_Waypoint_Retrieve_Activate"));
    EXPECT_FALSE(checked("M_Waypoint_Retrieve_Hold"));
    EXPECT_EQ(state.lblGetDataFromEarth.Caption, "1");
    EXPECT_EQ(GetMyProfileString("Main", "DataFromGE", ""), "1");
    EXPECT_TRUE(state.Memo2.isEmpty());
}

// `to` is included, and `then` follows the stepped values: Every(0, 80, 10, {99}) is 0, 10, ...
// 80, 99. A `step` of 0 would never end.
QList<int> Every(int from, int to, int step, QList<int> then = {})
{
    QList<int> list;
    for (int i = from; i <= to; i += step)
        list.append(i);
    return list + then;
}

TEST(TrackThinning, KeepsEveryDthCandidateAndTheLast)
{
    // The step in these rows is count / target rounded up, and the last candidate takes the place
    // of the final multiple. For 1000 to 12 the step is 84: 0 to 840 are eleven indices, 924 gives
    // way to 999, and twelve remain.
    const struct
    {
        int count, target;
        QList<int> kept;
    } cases[] = {
        {100, 10, Every(0, 80, 10, {99})},
        {1000, 12, Every(0, 840, 84, {999})},
        {13, 12, Every(0, 12, 2)},
        {100, 1, {99}},
        {5, 0, {4}}, // a track under a kilometre: its last point
        {10, 25, Every(0, 9, 1)},
        {10, 10, Every(0, 9, 1)},
        {0, 5, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " to " << c.target);
        EXPECT_EQ(ThinTrackCandidates(c.count, c.target), c.kept);
    }
}

} // namespace
