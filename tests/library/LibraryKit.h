/*
 * Lets the library tests run against a temporary folder instead of devices and real document
 * windows. InstallLibraryStandIns sets the data folder, puts both services into Services and hands
 * back plain pointers, through which a test sets switches and reads what was opened. The WPD, PDA,
 * NAV3 and Nav4 calls end in the same local, fetch and remove helpers, so a file below root is
 * there for each layer and one switch breaks them all. Opening a file changes the FormVexaState
 * given at installation, which therefore has to outlive the service.
 */
#pragma once
// Stand-ins for the route library's tests: a navigator whose access layers
// are folders (a device path "\a\b.gpx" is the file a/b.gpx below the
// folder), with switches that make fetches or deletions fail, and a
// route-files service whose opened documents are plain models.

#include "FormVexaState.h"
#include "AppGlobals.h"
#include "Services.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <deque>

class FolderLayers : public ServicesNavigator
{
public:
    explicit FolderLayers(const QString &root) : root(root) { QDir().mkpath(root); }

    // Kept without a closing slash: filesWithEnding cuts off exactly this many characters, and the
    // slash that remains becomes the leading backslash of the device path.
    QString root;
    bool garmin = false, tomTom = false;
    bool failFetch = false, failDelete = false;

    // Bare names work too: NAV3 and Nav4 pass "a.ov2", which gives root/a.ov2 just as "\a.ov2"
    // does.
    QString local(const QString &devicePath) const
    {
        QString relative = devicePath;
        relative.replace(u'\\', u'/');
        return root + (relative.startsWith(u'/') ? relative : u'/' + relative);
    }
    // The ending comes without its dot, unlike the type of PDA_ListFilesInDir. Matching ignores
    // case and covers all subfolders.
    QStringList filesWithEnding(const QString &ending) const
    {
        QStringList found;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(u'.' + ending, Qt::CaseInsensitive))
                found.append(path.mid(root.size()).replace(u'/', u'\\'));
        }
        // QDirIterator promises no order, so the list is sorted to give the tests a fixed one.
        found.sort();
        return found;
    }
    bool fetch(const QString &devicePath, const QString &target)
    {
        // Leaves before the target is touched, so a switched-off fetch keeps an older copy in
        // place.
        if (failFetch)
            return false;
        // QFile::copy refuses to overwrite. With a missing source the old target is therefore gone
        // and the result is false.
        QFile::remove(target);
        return QFile::copy(local(devicePath), target);
    }
    bool remove(const QString &devicePath)
    {
        // Recorded before the outcome is known, so a deletion that fails still shows up among the
        // calls.
        record("remove", devicePath);
        return !failDelete && QFile::remove(local(devicePath));
    }

    bool IsGarminAttached() override { return garmin; }
    bool IsTomTomAttached(bool) override { return tomTom; }
    // A device counts as connected as soon as it has an id; which id it is makes no difference to
    // the files found.
    bool WPD_IsConnected(const QString &id) override { return !id.isEmpty(); }
    QStringList WPD_FindAllFilesWithExt(const QString &, const QString &ending) override
    {
        return filesWithEnding(ending);
    }
    bool WPD_FileExists(const QString &, const QString &path) override { return QFileInfo::exists(local(path)); }
    bool WPD_CopyFile(const QString &, const QString &source, const QString &target) override
    {
        return fetch(source, target);
    }
    bool WPD_DeleteFile(const QString &, const QString &path) override { return remove(path); }
    // Type "[]" asks for subfolders, while ".itn" becomes the pattern "*.itn". Only the folder
    // itself is read. Each name is closed by a semicolon, as in "A.itn;B.itn;", and no match gives
    // an empty text.
    QString PDA_ListFilesInDir(const QString &folder, const QString &type) override
    {
        const QDir dir(local(folder));
        const QStringList names = type == u"[]"
                                      ? dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
                                      : dir.entryList({u'*' + type}, QDir::Files, QDir::Name);
        QString list;
        for (const QString &name : names)
            list += name + u';';
        return list;
    }
    bool PDA_FileExists(const QString &path) override { return QFileInfo::exists(local(path)); }
    bool PDA_RetrieveFile(const QString &path, const QString &target) override { return fetch(path, target); }
    bool PDA_DeleteFile(const QString &path) override { return remove(path); }
    QStringList NAV3_FindAllPOIFiles() override { return QDir(root).entryList({"*.ov2"}, QDir::Files, QDir::Name); }
    bool NAV3_FileExists(const QString &name, bool) override { return QFileInfo::exists(local(name)); }
    bool NAV3_CopyFileFrom(const QString &name, const QString &target) override { return fetch(name, target); }
    bool NAV3_DeleteFile(const QString &name) override { return remove(name); }
    // The raw list texts are set by the test and are not built from the files below root, so a
    // listed name can lack its file and the other way round.
    QString cloudPOIs, cloudTracks;
    QString Nav4_POI_GetFilesList() override { return cloudPOIs; }
    QString Nav4_ITN_GetFilesList() override { return cloudTracks; }
    bool Nav4_FileExists(const QString &name) override { return QFileInfo::exists(local(name)); }
    bool Nav4_Download(const QString &name, const QString &target) override { return fetch(name, target); }
    bool Nav4_Delete(const QString &name) override { return remove(name); }
};

// Opening a file makes a document model the current one in a tab of its
// own; the documents are kept until the service goes. With
// bringsOpenTabBack a path already open brings its tab back, as the opening
// road does.
class OpeningRouteFiles : public ServicesRouteFiles
{
public:
    explicit OpeningRouteFiles(FormVexaState &state) : state_(state) {}
    bool BestandOpenenInTab(const QString &path) override
    {
        record("BestandOpenenInTab", path);
        for (const TTabSheet &page : std::as_const(state_.PageControl1.Pages)) {
            // Checked before the file itself, so a tab comes back even when its file has been
            // deleted. Pages without a form are passed over.
            if (bringsOpenTabBack && page.Form && paths.value(page.Tag).compare(path, Qt::CaseInsensitive) == 0) {
                state_.CurrentFormMaps = page.Form;
                return true;
            }
        }
        // A failed open leaves the current document and the tabs as they were.
        if (!QFileInfo(path).isFile())
            return false;
        // One number serves as document number, tab Tag and key into paths; the first is 1.
        const int n = int(documents.size()) + 1;
        state_.CurrentFormMaps = &documents.emplace_back(n);
        state_.PageControl1.Pages.append(TTabSheet{n, state_.CurrentFormMaps});
        paths[n] = path;
        return true;
    }
    // A deque keeps its elements in place when it grows at the end, so the pointers in the tabs
    // and in CurrentFormMaps stay valid.
    std::deque<TFormMaps> documents;
    QMap<int, QString> paths; // the file of each tab
    bool bringsOpenTabBack = false;

    // The preview's readers: every file read gives these points.
    QStringList pointLines{"512345|5200000|Start|4|", "513000|5201000|End|2|"};
    bool ImportITN(const QString &file, TListView &lines, TListView &names, TFormMaps *) override
    {
        record("ImportITN", file);
        fill(lines, names);
        return true;
    }
    // Unlike fill, this gives the full lines as names too.
    bool ImportPOI2(const QString &file, QStringList *names, QStringList *lines, TFormMaps *) override
    {
        record("ImportPOI2", file);
        *lines = pointLines;
        *names = pointLines;
        return true;
    }
    void fill(TListView &lines, TListView &names) const
    {
        for (const QString &line : pointLines) {
            lines.Add().Caption = line;
            // The third field is the name: "512345|5200000|Start|4|" gives "Start".
            names.Add().Caption = line.section(u'|', 2, 2);
        }
    }

private:
    FormVexaState &state_;
};

// The data folder below folder, a folder navigator and the opening route
// files installed in services.
struct LibraryStandIns
{
    // Neither pointer owns its object; each is valid until Services replaces or drops that
    // service.
    FolderLayers *navigator = nullptr;
    OpeningRouteFiles *routeFiles = nullptr;
};
inline LibraryStandIns InstallLibraryStandIns(const QString &folder, FormVexaState &state, Services &services)
{
    // Ends in a slash because file names are appended to it directly.
    PadDocCaption = folder + "/data/";
    QDir().mkpath(PadDocCaption);
    LibraryStandIns made;
    auto navigator = std::make_unique<FolderLayers>(folder + "/device");
    // Taken before the move, which empties the unique_ptr but leaves the object at its address.
    made.navigator = navigator.get();
    services.Navigator.replace(std::move(navigator));
    auto routeFiles = std::make_unique<OpeningRouteFiles>(state);
    made.routeFiles = routeFiles.get();
    services.RouteFiles.replace(std::move(routeFiles));
    return made;
}
