/*
 * Reads and writes the text lines that hold a document's points, and answers questions about
 * documents from those lines. Line reading goes through the ReadPointLine that takes a
 * QStringView, whose result the QString overload copies; type numbers are then split by
 * DecodeWPType. GetWPTypeFromWP also leaves the three text fields in globals, so a caller must
 * take them before the next call. The later functions work on form and tab state, where a form's
 * Tag is its index into PerTab.
 */
#include "PointLine.h"
#include "PointLineView.h"

#include "FormVexaState.h"

#include "FileFormats.h"
#include "NameCharacters.h"
#include "NumberText.h"
#include "WaypointListServices.h"

#include <QFileInfo>
#include <QStringList>

QString myLonFromWP;
QString myLatFromWP;
QString myNameFromWP;

bool ReadPointLine(QStringView line, TPointLineView *point)
{
    // A plain cut at every "|": a name may begin with a double quote, and the
    // name field is wanted exactly as stored.
    // Only the first four fields are read, so only they are cut out: lists
    // of many thousand points pass through here.
    const qsizetype lonEnd = line.indexOf(u'|');
    // A missing separator is carried on as -1, so one test below covers all three.
    const qsizetype latEnd = lonEnd < 0 ? -1 : line.indexOf(u'|', lonEnd + 1);
    const qsizetype nameEnd = latEnd < 0 ? -1 : line.indexOf(u'|', latEnd + 1);
    if (nameEnd < 0)
        return false;
    // The last "|" may be missing: "1|2|A|7" still gives type 7, with the field running to the end
    // of the text.
    qsizetype typeEnd = line.indexOf(u'|', nameEnd + 1);
    if (typeEnd < 0)
        typeEnd = line.size();
    point->Lon = line.first(lonEnd);
    point->Lat = line.sliced(lonEnd + 1, latEnd - lonEnd - 1);
    point->Name = line.sliced(latEnd + 1, nameEnd - latEnd - 1);
    qint32 type = 0;
    const QStringView typeText = line.sliced(nameEnd + 1, typeEnd - nameEnd - 1);
    point->Type = ReadInt32Text(TrimBlanks(typeText), &type) ? type : 0;
    return true;
}

bool ReadPointLine(const QString &line, TPointLine *point)
{
    // The view's fields refer to the characters of line, so toString copies them before they are
    // handed out.
    TPointLineView view;
    if (!ReadPointLine(QStringView(line), &view))
        return false;
    point->Lon = view.Lon.toString();
    point->Lat = view.Lat.toString();
    point->Name = view.Name.toString();
    point->Type = view.Type;
    return true;
}

int GetWPTypeFromWP(const QString &line)
{
    TPointLine point;
    if (!ReadPointLine(line, &point)) {
        myLonFromWP.clear();
        myLatFromWP.clear();
        myNameFromWP.clear();
        return NO_POINT_LINE;
    }
    myLonFromWP = point.Lon;
    myLatFromWP = point.Lat;
    myNameFromWP = point.Name;
    return point.Type;
}

TWPType DecodeWPType(int type)
{
    TWPType t;
    // The largest offset is tested first, because 1107 would also pass the tests for 1000 and 100.
    // It loses 1100 here, and the remaining 7 becomes skip with base 2.
    if (type >= 1100) {
        t.highway = t.toll = true;
        type -= 1100;
    } else if (type >= 1000) {
        t.toll = true;
        type -= 1000;
    } else if (type >= 100) {
        t.highway = true;
        type -= 100;
    }
    if (type > 4) {
        t.skip = true;
        type -= 5;
    }
    t.base = type;
    return t;
}

int EncodeWPType(const TWPType &type)
{
    // Reverses DecodeWPType: base 2 with all three flags gives 2 + 5 + 100 + 1000 = 1107.
    return type.base + (type.skip ? 5 : 0) + (type.highway ? 100 : 0) + (type.toll ? 1000 : 0);
}

int BasicWayPointType(int type)
{
    return DecodeWPType(type).base;
}

int GetBasicWayPointType(const QString &line)
{
    TPointLine point;
    if (!ReadPointLine(line, &point))
        return NO_POINT_LINE;
    return BasicWayPointType(point.Type);
}

QString PointLineName(const QString &name)
{
    QString clean = name;
    clean.replace(u'|', u'_');
    return clean;
}

QString MakePointLine(const QString &lon, const QString &lat, const QString &name, int type)
{
    // Only the name is cleaned; lon and lat go in as given, so they must not contain a "|"
    // themselves.
    return lon + u'|' + lat + u'|' + PointLineName(name) + u'|' + QString::number(type) + u'|';
}

QString DisplayNameOf(const QString &nameField)
{
    const qsizetype at = nameField.indexOf(u'>');
    return at < 0 ? nameField : nameField.left(at);
}

QString PhoneOf(const QString &nameField)
{
    const qsizetype at = nameField.indexOf(u'>');
    return at < 0 ? QString() : nameField.mid(at + 1);
}

bool fileNeedsVexaFormat(const FormVexaState &FormVexa)
{
    if (!FormVexa.CurrentFormMaps)
        return false;
    const TListView &lines = FormVexa.CurrentFormMaps->ListView1;
    TPointLine point;
    for (int i = 0; i < lines.Count(); ++i) {
        // Base kinds end at 4, so a greater number carries a skip or swap flag, and the first such
        // line settles the answer.
        if (ReadPointLine(lines.Items(i).Caption, &point) && point.Type > 4)
            return true;
    }
    return false;
}

bool AskBeforeNamesChange(const FormVexaState &FormVexa, const TFormMaps &form, const QString &file,
                          const QString &ending, bool sameLayout)
{
    // The names as the list shows them: a POI's without its phone number, a
    // route's whole where the list shows it so ("A > B" read from GPX).
    const bool poi = IsDocumentOfPOI(form);
    QStringList names;
    names.reserve(form.ListView1.Count());
    TPointLine point;
    for (int i = 0; i < form.ListView1.Count(); ++i) {
        if (!ReadPointLine(form.ListView1.Items(i).Caption, &point))
            continue;
        // A route name counts as shown whole only when the second list has the same row with
        // exactly that text; otherwise it is cut at ">".
        const bool shownWhole =
            !poi && i < form.ListView2.Count() && form.ListView2.Items(i).Caption == point.Name;
        names += shownWhole ? point.Name : DisplayNameOf(point.Name);
    }
    const QString e = ending.toLower();
    const bool olderNavigon = sameLayout && form.lblFileLayout.Tag == 1 && e == u".rt3";
    const FileFormat *format = FileFormatOf(e);
    return AskBeforeNamesChange(file, names,
                                olderNavigon ? NameCharacters::Windows1252
                                             : NameCharactersOf(ending, FormVexa.M_File_AlwaysAsANSI.Checked),
                                format && format->cutAtPhoneMark);
}

QString TabExtName(const TFormMaps &form)
{
    return form.Identity.ending;
}

bool IsDocumentOfPOI(const TFormMaps &form)
{
    // A GPX file is a list of points of interest when it holds waypoints:
    // its own, whichever tab is shown.
    return IsFileOfPOI(TabExtName(form), form.MemoGpxContent.Tag == 1);
}

void SetModified(FormVexaState &FormVexa, const TFormMaps &form)
{
    FormVexa.DataGewijzigd = 1;
    // A Tag outside PerTab marks only the main window's state.
    if (form.Tag >= 0 && form.Tag < FormVexa.PerTab.length())
        FormVexa.PerTab[form.Tag].myDataGewijzigd = 1;
}

void ForgetRoadGeometry(FormVexaState &FormVexa, const TFormMaps *form)
{
    FormVexa.GPXTracks.clear();
    FormVexa.ElevationTracks.clear();
    FormVexa.ElevationWaypoints.clear();
    // The current copy is already cleared here, so a form without a valid tab index still loses
    // that one.
    if (!form || form->Tag < 0 || form->Tag >= FormVexa.PerTab.length())
        return;
    TTabEntries &tab = FormVexa.PerTab[form->Tag];
    tab.myGPXTracks.clear();
    tab.myElevationTracks.clear();
    tab.myElevationWaypoints.clear();
}

QString Tab_GPX_Titel(const FormVexaState &FormVexa, const QString &name)
{
    QString title = name;
    // The ending is compared in lower case, so "trips/Alps.GPX" gives "Alps"; a name with another
    // ending keeps its folders.
    if (title.right(4).toLower() == QLatin1String(".gpx")) {
        title = QFileInfo(title).fileName();
        title.chop(4);
    }
    const TFormMaps *form = FormVexa.CurrentFormMaps;
    if (form && (form->MemoGpxContent.Tag == 2 || form->MemoGpxContent.Tag == 3))
        title += QStringLiteral(" (") + form->LabelGpxPartName.Caption + u')';
    return title;
}

int WithoutAvoidFlags(int type)
{
    // Same order as in DecodeWPType: 1107 gives 7 and 105 gives 5, so the skip offset survives.
    if (type >= 1100)
        return type - 1100;
    if (type >= 1000)
        return type - 1000;
    if (type >= 100)
        return type - 100;
    return type;
}
