/*
 * Works the map tool bars, the map choice, the date buttons and the zoom bar on the document
 * model. MapToolBarInitialState sets the starting state from the settings; after that the click
 * handlers update the buttons, store choices that should last, and tell the page through fields
 * followed by an action. Handlers with a down argument set Down themselves, so a refused click can
 * be put back. The date, ignore-date and ignore-road-works buttons depend on each other and are
 * changed together. Zoom clicks and slider drags end in MoveSlider.
 */
#include "MapToolBar.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "MapEnvironment.h"
#include "PageChannel.h"

#include "Coordinates.h"
#include "Dialogs.h"
#include "Language.h"
#include "Settings.h"

#include <QLocale>

namespace {

int MapBarOption(const char *key, int defaultValue)
{
    return GetMyProfileInt(QStringLiteral("Options"), QLatin1String(key), defaultValue);
}

void MapBarSetOption(const char *key, const QString &value)
{
    WriteMyProfileString(QStringLiteral("Options"), QLatin1String(key), value);
}

QString MapBarName(const QString &line)
{
    const int bar = line.indexOf(u'|');
    // "Name|address" gives "Name"; a line without a bar has no name and gives an empty string.
    return bar < 0 ? QString() : line.left(bar);
}

// Indexed by ImgRide's Tag, so the order must follow the modes 0 to 3 that TravelModeFromSettings
// returns.
const char *const kRideGlyphs[] = {"Image1", "Image2", "Image3", "Image6"};

} // namespace

// Offers only the names starting with "google" when OSM is off, and only the other names when it
// is on. The stored map is chosen when the list has it; otherwise a fallback is looked for.
MapChoice MapChoiceFromList(const QStringList &mapLines, bool useOSM, const QString &mapName)
{
    MapChoice choice;
    for (const QString &line : mapLines) {
        if (line.isEmpty())
            continue;
        const QString name = MapBarName(line);
        const bool google = name.toLower().startsWith(u"google");
        if (!useOSM) {
            if (google)
                choice.Items.append(name);
        } else if (!google) {
            // "OSMGoogle Maps" does not start with "google", so it passes as an OSM map and is
            // offered under the shorter name.
            choice.Items.append(name == u"OSMGoogle Maps" ? QStringLiteral("Google Maps") : name);
        }
    }
    // No stored map chooses nothing, not a line without a name.
    for (int i = 0; i < choice.Items.size() && !mapName.isEmpty(); ++i) {
        // The loop runs on after a match, so of equal names the last one is chosen.
        if (choice.Items[i] == mapName)
            choice.ItemIndex = i;
    }
    if (choice.ItemIndex >= 0 || choice.Items.isEmpty())
        return choice;
    if (!useOSM) {
        choice.ItemIndex = 0;
        return choice;
    }
    for (int i = 0; i < choice.Items.size(); ++i) {
        // With OSM the fallback is the first name that does not contain "google" anywhere. If
        // there is none, ItemIndex stays below 0 and no map is chosen.
        if (!choice.Items[i].toLower().contains(u"google")) {
            choice.ItemIndex = i;
            break;
        }
    }
    return choice;
}

int TravelModeFromSettings()
{
    // MWalk goes before DriveBy: 1 gives mode 2 and 2 gives mode 3. With any other value DriveBy
    // decides between 1 and 0, so the result stays within kRideGlyphs.
    const int walk = MapBarOption("MWalk", 0);
    if (walk == 1)
        return 2;
    if (walk == 2)
        return 3;
    const int driveBy = MapBarOption("DriveBy", 0);
    return driveBy == 1 ? 1 : 0;
}

MapChoice MapToolBarInitialState(FormVexaState &F, TFormMaps &doc)
{
    // The zoom bar: the track is 210 pixels, its full scale 210; the slider
    // starts at the track's left end.
    doc.PanelZoom.Left = 90;
    doc.PanelZoom.Top = 43;
    doc.LabelZoom.Left = 65;
    doc.LabelZoom.Width = 210;
    // The Tag keeps the full scale that ZoomStep compares the current Width with.
    doc.LabelZoom.Tag = 210;
    doc.ImageSlider.Left = doc.LabelZoom.Left;
    doc.ImageSlider.Width = 26;
    doc.LabelZFactor.Tag = -1;
    doc.LabelPercentage.Caption = QStringLiteral("0%");

    // While the Tag is 0, ComboBoxMapClick ignores the box; 1 lets clicks through once the choice
    // is made.
    doc.ComboBoxMap.Tag = 0;
    const MapChoice choice =
        MapChoiceFromList(doc.MemoMaps.Text.split(QStringLiteral("\r\n")), F.UseOSM == 1,
                          GetMyProfileString(QStringLiteral("Map"), QStringLiteral("MapName"), QString()));
    doc.ComboBoxMap.Tag = 1;

    if (F.UseOSM == 1) {
        doc.PanelDate.Visible = false;
        doc.SpeedButton22.Down = false;
        doc.SpeedButton26.Down = false;
        // Without the date buttons the panel ends just after print map.
        doc.PanelButtonsOnTop.Width = doc.SpeedButton10.Left + doc.SpeedButton10.Width + 12;
    } else {
        // The defaults differ: with nothing stored, road works are taken into account but the date
        // is ignored.
        doc.SpeedButton26.Down = MapBarOption("MIgnoreRoadWorks2", 0) == 1;
        doc.SpeedButton22.Down = MapBarOption("MIgnoreDate", 1) == 1;
    }
    doc.DateTimePicker1Date = QDate::currentDate();

    doc.ImgRide.Tag = TravelModeFromSettings();
    doc.ImgRide.Glyph = QLatin1String(kRideGlyphs[doc.ImgRide.Tag]);
    // A click swaps modes 0 and 1, so they get the hand; modes 2 and 3 do not react to it.
    doc.ImgRide.Cursor = doc.ImgRide.Tag <= 1 ? crHandPoint : crDefault;

    doc.SpeedButtonOtherRoutes.Enabled = MapBarOption("OtherRoutesOnMap", 1) != 0;
    return choice;
}

MapToolBar::MapToolBar(FormVexaState &state, Services &services, TFormMaps &doc)
    : F(state), S(services), doc_(doc)
{
}

bool MapToolBar::Field(const QString &name, const QString &text)
{
    return mySetFieldValue(doc_.MapPage(), name, text);
}

// --- The left tool bar

void MapToolBar::SpeedButton3Click()
{
    Action(QStringLiteral("displayall"));
}

void MapToolBar::SpeedButton17Click(bool down)
{
    doc_.SpeedButton17.Down = down;
    doc_.SpeedButton17.Glyph = down ? QStringLiteral("ImageSH2") : QStringLiteral("ImageSH1");
    const QString value = down ? QStringLiteral("1") : QStringLiteral("0");
    // One value serves both the setting and the page field, so the two agree.
    WriteMyProfileString(QStringLiteral("Map"), QStringLiteral("PopUpHide"), value);
    Field(QStringLiteral("popuphide"), value);
}

void MapToolBar::SpeedButton18Click(bool down)
{
    const QString question =
        down ? GetText(QStringLiteral("Questions"), QStringLiteral("Q40"),
                       QStringLiteral("Switch to \"off road\" mode. Do you want to continue?"))
             : GetText(QStringLiteral("Questions"), QStringLiteral("Q41"),
                       QStringLiteral(
                           "Switch from \"off road\" mode to \"on road\" mode. Do you want to continue?"));
    if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes) {
        // The button has already changed on the screen, so any answer but Yes puts the model back
        // to the opposite of down. Nothing is stored or sent.
        doc_.SpeedButton18.Down = !down;
        return;
    }
    doc_.SpeedButton18.Down = down;
    doc_.SpeedButton18.Glyph = down ? QStringLiteral("ImageOR2") : QStringLiteral("ImageOR1");
    const QString value = down ? QStringLiteral("1") : QStringLiteral("0");
    MapBarSetOption("MOffRoad", value);
    Field(QStringLiteral("offroad"), value);
    // The road geometry was made for the other mode.
    const bool hasEntries = doc_.Tag >= 0 && doc_.Tag < F.PerTab.length();
    F.GPXTracks.clear();
    // Only a Tag within PerTab has tracks of its own; the check keeps a document without an entry
    // from reaching outside the list.
    if (hasEntries)
        F.PerTab[doc_.Tag].myGPXTracks.clear();
    // With fewer than two points there is no route that could change, so the document is not
    // marked as changed.
    if (doc_.ListView1.Count() > 1) {
        F.DataGewijzigd = 1;
        if (hasEntries)
            F.PerTab[doc_.Tag].myDataGewijzigd = 1;
    }
    // Sent last, when the page has the new mode and the old tracks are gone; otherwise the
    // recalculation could still meet them.
    Action(QStringLiteral("recalcOR"));
}

void MapToolBar::SpeedButton19Click()
{
    const int row = doc_.ListView1.ItemIndex();
    // Without a chosen row the index is below 0 and nothing is sent; row 3 sends
    // "waypointcenter_3".
    if (row >= 0)
        Action(QStringLiteral("waypointcenter_") + QString::number(row));
}

void MapToolBar::SpeedButtonOtherRoutesClick(bool down)
{
    S.MapPage->GetTracksIfAvailable(&doc_, QString(), true, false);
    doc_.SpeedButtonOtherRoutes.Down = down;
    doc_.SpeedButtonOtherRoutes.Glyph = down ? QStringLiteral("ImageOR_Down") : QStringLiteral("ImageOR_Up");
    // Down means hidden: the pressed button hides the other tracks and the released one shows
    // them.
    Action(down ? QStringLiteral("hideOtherTracks") : QStringLiteral("displayOtherTracks"));
}

DocumentPreferences MapToolBar::SpeedButton25Click()
{
    // Preview, read-only and POI documents get the general preferences whatever their extension,
    // and SelectRoutePrefs stays as it is.
    if (doc_.lblPreview.Tag == 1 || doc_.lblReadOnly.Tag == 1 || IsDocumentOfPOI(doc_))
        return DocumentPreferences::General;
    if (TabExtName(doc_).toLower() != u".vxr") {
        // Other file types also get the general preferences, but with this flag set, unlike the
        // cases above.
        F.SelectRoutePrefs = 1;
        return DocumentPreferences::General;
    }
    return DocumentPreferences::Route;
}

// --- The top tool panel

void MapToolBar::SpeedButton4Click()
{
    if (S.MapPage->SkipCalculation(&doc_)) {
        // The housekeeping tick tells the page to stop, once.
        doc_.SpeedButton4.Tag = 1;
        return;
    }
    // Cleared before the start, so that a stop left from an earlier click does not end the new
    // calculation.
    doc_.SpeedButton4.Tag = 0;
    // The progress goes back on the page and in the window before the calculation starts, so the
    // bar does not begin with the state of the last run.
    Field(QStringLiteral("pbarpos"), QStringLiteral("-1"));
    doc_.ProgressBarWP.Position = 0;
    Action(QStringLiteral("calculate"));
}

void MapToolBar::SpeedButton5Click()
{
    // A stretch to calculate needs at least two points.
    if (doc_.ListView1.SelCount() < 2)
        return;
    const QString line = QStringLiteral("_____\r\n");
    QString text = line;
    for (int i = 0; i < doc_.ListView1.Count(); ++i) {
        const TListItem &item = doc_.ListView1.Items(i);
        TPointLine point;
        // A selected row that cannot be read as a point is left out, and the list goes on with the
        // next row.
        if (!item.Selected || !ReadPointLine(item.Caption, &point))
            continue;
        // Each point takes one line, "latitude|longitude|type|", in list order and not in the
        // order of selection. The same rule line stands before the first point and after the last.
        text += TomTom2Google(point.Lat) + u'|' + TomTom2Google(point.Lon) + u'|' +
                QString::number(point.Type) + QStringLiteral("|\r\n");
    }
    text += line;
    // The points must be in the form before the "go" mark and the action make use of them.
    mySetFormValue(doc_.MapPage(), QStringLiteral("frmContent_2"), text);
    Field(QStringLiteral("tmpRouteSelected"), QStringLiteral("go"));
    Action(QStringLiteral("calcselected"));
}

void MapToolBar::SpeedButton6Click()
{
    Action(QStringLiteral("stopcalculate"));
}

void MapToolBar::SpeedButton7Click()
{
    if (!S.Online->PrintWindowAvailable(ServicesOnline::PrintCommand::RoadBook))
        return;
    // The page gets the system's decimal sign before the command, so it is there when the road
    // book is made.
    Field(QStringLiteral("decimalseparator"), QLocale::system().decimalPoint());
    Action(QStringLiteral("btn_roadbook"));
}

void MapToolBar::SpeedButton8Click()
{
    Action(QStringLiteral("btn_go"));
}

void MapToolBar::SpeedButton11Click()
{
    Action(QStringLiteral("btn_pause"));
}

void MapToolBar::SpeedButton12Click()
{
    Action(QStringLiteral("btn_stop"));
}

void MapToolBar::SpeedButton13Click()
{
    Action(QStringLiteral("btn_back"));
}

void MapToolBar::SpeedButton14Click()
{
    Action(QStringLiteral("btn_fwd"));
}

void MapToolBar::SpeedButton9Click()
{
    if (!S.Online->PrintWindowAvailable(ServicesOnline::PrintCommand::Print))
        return;
    Field(QStringLiteral("decimalseparator"), QLocale::system().decimalPoint());
    Action(QStringLiteral("btn_printroadbook"));
}

void MapToolBar::SpeedButton10Click()
{
    if (!S.Online->PrintWindowAvailable(ServicesOnline::PrintCommand::PrintMap))
        return;
    Action(QStringLiteral("btn_printmap"));
}

void MapToolBar::SpeedButton10MouseEnter()
{
    // Tag 1 says that the pointer is on the button; SpeedButton10MouseUp accepts a right click
    // only in that state.
    doc_.SpeedButton10.Tag = 1;
    // The right button prints here: the top bar's tab menu must not pop up
    // over it. A disabled button leaves the bar its menu.
    if (doc_.SpeedButton10.Enabled)
        doc_.Panel1TabMenu = false;
}

void MapToolBar::SpeedButton10MouseLeave()
{
    doc_.Panel1TabMenu = true;
    // Only 1 is cleared. A 2 set by the right button must outlast the pointer's leaving, because
    // the page event pump still has to read it.
    if (doc_.SpeedButton10.Tag == 1)
        doc_.SpeedButton10.Tag = 0;
}

void MapToolBar::SpeedButton10MouseUp(bool rightButton)
{
    // Tag 2 tells the page event pump that the next printed map goes without
    // point markers.
    if (!rightButton || doc_.SpeedButton10.Tag != 1 ||
        !S.Online->PrintWindowAvailable(ServicesOnline::PrintCommand::PrintMap))
        return;
    // Set before the action, so that the mark is there by the time the page answers.
    doc_.SpeedButton10.Tag = 2;
    Action(QStringLiteral("btn_printmap"));
}

// --- Travel mode and map choice

void MapToolBar::ImgRideClick()
{
    // The mode cannot be changed here while lblMyOptions has Tag 1 or a walking mode (2 or 3) is
    // set. Past this line the mode is 0 or 1, and the click swaps them.
    if (doc_.lblMyOptions.Tag == 1 || doc_.ImgRide.Tag == 2 || doc_.ImgRide.Tag == 3)
        return;
    const int mode = doc_.ImgRide.Tag == 0 ? 1 : 0;
    MapBarSetOption("DriveBy", QString::number(mode));
    Action(QStringLiteral("ridedrive"));
    // Every document window shows the new mode; their pages learn it when
    // they next calculate.
    for (TTabSheet &sheet : F.PageControl1.Pages) {
        if (sheet.Form) {
            sheet.Form->ImgRide.Tag = mode;
            sheet.Form->ImgRide.Glyph = QLatin1String(kRideGlyphs[mode]);
        }
    }
    // Set here as well, so that this document is right even when no sheet has it as its Form.
    doc_.ImgRide.Tag = mode;
    doc_.ImgRide.Glyph = QLatin1String(kRideGlyphs[mode]);
}

void MapToolBar::ImgRideMouseEnter()
{
    // The same test as in ImgRideClick; if the two differed, the hand would show over an image
    // that ignores the click.
    const bool fixed = doc_.lblMyOptions.Tag == 1 || doc_.ImgRide.Tag == 2 || doc_.ImgRide.Tag == 3;
    doc_.ImgRide.Cursor = fixed ? crDefault : crHandPoint;
}

bool MapToolBar::ComboBoxMapClick(const QString &chosenName)
{
    if (doc_.ComboBoxMap.Tag == 0 || chosenName.isEmpty())
        return false;
    QString line;
    // The bar belongs to the prefix, so that "Maps" does not find a line starting with "Maps
    // Hybrid|".
    const QString prefix = chosenName + u'|';
    for (const QString &candidate : doc_.MemoMaps.Text.split(QStringLiteral("\r\n"))) {
        if (candidate.startsWith(prefix)) {
            line = candidate;
            break;
        }
    }
    line = S.MapPage->Google_In_OSM(line);
    // A map without a tile address of its own (a provider's map that this
    // version cannot show) is told; the map in view stays.
    if (line.section(u'|', 1, 1).isEmpty()) {
        ReportFeatureNotAvailable(chosenName);
        return false;
    }
    // "-" stands for the tiles (and attribution) the data server's
    // configuration gives, as in the pages' own map.
    const QString tile1 = line.section(u'|', 1, 1);
    Field(QStringLiteral("tile1"), tile1 == u"-" ? F.strTile1 : tile1);
    // Finds the third bar; all that follows it is the second tile text, further bars included.
    // "A|B|C|D|E" gives "D|E". With fewer than three bars the search ends at -1 and the text is
    // empty.
    int third = -1;
    for (int i = 0; i < 3 && (third = line.indexOf(u'|', third + 1)) >= 0; ++i) {
    }
    const QString tile2 = third < 0 ? QString() : line.mid(third + 1);
    Field(QStringLiteral("tile2"), tile2 == u"-" ? F.strTile2 : tile2);
    if (F.UseOSM != 1) {
        // The tests below run without else, so the last matching word decides; a name with none of
        // them keeps "google0".
        QString type = QStringLiteral("google0");
        if (chosenName.contains(u"Hybrid"))
            type = QStringLiteral("google1");
        if (chosenName.contains(u"Satellite"))
            type = QStringLiteral("google2");
        if (chosenName.contains(u"Terrain"))
            type = QStringLiteral("google3");
        Field(QStringLiteral("maptype"), type);
    }
    Action(QStringLiteral("switchmap"));
    // Any Tag but 0 lets later clicks through; 2 also records that a map was switched by a choice
    // in the box.
    doc_.ComboBoxMap.Tag = 2;
    return true;
}

// --- Date buttons

void MapToolBar::SpeedButton22Click(bool down)
{
    doc_.SpeedButton22.Down = down;
    doc_.SpeedButton26.Enabled = true;
    doc_.SpeedButton24.Down = false;
    // A chosen date and this button's two states replace each other, so the date button goes up
    // and loses its mark.
    doc_.SpeedButton24.Tag = 0;
    if (down) {
        MapBarSetOption("MIgnoreDate", QStringLiteral("1"));
        Action(QStringLiteral("season_1"));
        return;
    }
    // Ignoring road works goes together with ignoring the date, so it cannot stay on when the date
    // counts again.
    doc_.SpeedButton26.Down = false;
    MapBarSetOption("MIgnoreRoadWorks2", QStringLiteral("0"));
    // Ignoring road works sets this field to 2; the usual value must be back before the page
    // handles the season.
    Field(QStringLiteral("myGroupMax"), QString::number(F.WP_GROUPMAX_GOO));
    MapBarSetOption("MIgnoreDate", QStringLiteral("0"));
    Action(QStringLiteral("season_0"));
}

void MapToolBar::SpeedButton26Click(bool down, bool ctrlHeld)
{
    // The warning comes only when switching on. Ctrl brings it up even after "Don't show this
    // message again" stored a 0.
    if (down && (MapBarOption("MIgnoreRoadWorksWarning", 1) == 1 || ctrlHeld)) {
        // The dialog writes the Tag only on OK. Without this reset, Cancel would leave the answer
        // of an earlier warning in force.
        doc_.lblWarning.Tag = 0;
        // With no function bound the Tag stays 0, and the option is not switched on.
        if (ShowRoadWorksWarning)
            ShowRoadWorksWarning();
        // Storing 1 matters after a Ctrl click: it brings back a warning that had been turned off.
        if (doc_.lblWarning.Tag == 1)
            MapBarSetOption("MIgnoreRoadWorksWarning", QStringLiteral("1"));
        else if (doc_.lblWarning.Tag == 2)
            MapBarSetOption("MIgnoreRoadWorksWarning", QStringLiteral("0"));
        else {
            doc_.SpeedButton26.Down = false;
            return;
        }
    }
    doc_.SpeedButton26.Down = down;
    doc_.SpeedButton24.Down = false;
    doc_.SpeedButton24.Tag = 0;
    if (down) {
        // Ignoring road works includes ignoring the date, so that button and its setting follow.
        // Switching off further down leaves them as they are.
        doc_.SpeedButton22.Down = true;
        MapBarSetOption("MIgnoreDate", QStringLiteral("1"));
        MapBarSetOption("MIgnoreRoadWorks2", QStringLiteral("1"));
        Field(QStringLiteral("myGroupMax"), QStringLiteral("2"));
        Action(QStringLiteral("ignoreRoadWorks_1"));
        return;
    }
    MapBarSetOption("MIgnoreRoadWorks2", QStringLiteral("0"));
    Field(QStringLiteral("myGroupMax"), QString::number(F.WP_GROUPMAX_GOO));
    Action(QStringLiteral("ignoreRoadWorks_0"));
}

void MapToolBar::SpeedButton24Click()
{
    // The click alone does not press the button: it shows as down only while a confirmed date is
    // in force, which SpeedButton23Click marks with Tag 1.
    doc_.SpeedButton24.Down = doc_.SpeedButton24.Tag == 1;
    // Only the first opening starts at today; later ones keep the date picked before.
    if (doc_.DateTimePicker1.Tag == 0) {
        doc_.DateTimePicker1Date = QDate::currentDate();
        doc_.DateTimePicker1.Tag = 1;
    }
    // The button's place is relative to PanelDate, so the two are added: a panel at 300 and a
    // button at 40 open the date panel at 340.
    doc_.PanelDate2.Left = doc_.PanelDate.Left + doc_.SpeedButton24.Left;
    doc_.PanelDate2.Top = doc_.PanelDate.Top + doc_.SpeedButton24.Top - 2;
    doc_.PanelDate2.Visible = true;
    doc_.DateTimePicker1Focused = true;
}

void MapToolBar::SpeedButton23Click(const QDate &today)
{
    // Today itself is accepted. An earlier date is replaced by today, and the panel is opened
    // again for another try.
    if (doc_.DateTimePicker1Date < today) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M69"),
                             QStringLiteral("It is not possible to enter a date in the past!")),
                     MsgBox::IconInformation);
        doc_.DateTimePicker1Date = today;
        SpeedButton24Click();
        return;
    }
    // Year, month and day run together as eight digits with leading zeros, the form the season
    // action carries.
    const QString date = doc_.DateTimePicker1Date.toString(QStringLiteral("yyyyMMdd"));
    doc_.PanelDate2.Visible = false;
    // A confirmed date replaces both ignore options, so their buttons and settings go off and
    // myGroupMax gets its usual value before the action is sent.
    doc_.SpeedButton22.Down = false;
    MapBarSetOption("MIgnoreDate", QStringLiteral("0"));
    doc_.SpeedButton26.Down = false;
    MapBarSetOption("MIgnoreRoadWorks2", QStringLiteral("0"));
    doc_.SpeedButton24.Down = true;
    doc_.SpeedButton24.Tag = 1;
    Field(QStringLiteral("myGroupMax"), QString::number(F.WP_GROUPMAX_GOO));
    Action(QStringLiteral("season_") + date);
}

void MapToolBar::SpeedButton27Click()
{
    doc_.PanelDate2.Visible = false;
}

bool MapToolBar::DateTimePicker1KeyPress(QChar key, const QDate &today)
{
    // Enter confirms the date and Escape closes the panel; true tells the caller that the key was
    // used.
    if (key == u'\r') {
        SpeedButton23Click(today);
        return true;
    }
    if (key == QChar(0x1B)) {
        SpeedButton27Click();
        return true;
    }
    return false;
}

void MapToolBar::DateTimePicker1Exit()
{
    // Leaving the field closes the panel without taking over the date.
    SpeedButton27Click();
}

// --- The zoom bar

int MapToolBar::ZoomStep() const
{
    // Guards the division below; 10 is also the step at full scale.
    if (doc_.LabelZoom.Tag <= 0)
        return 10;
    // The step shrinks and grows with the track: a width of 105 against a full scale of 210 gives
    // 5.
    return qRound(double(doc_.LabelZoom.Width) / doc_.LabelZoom.Tag * 10);
}

// Takes a shift in pixels and not a position: the wanted left edge is the slider's present one
// plus delta. The track and both labels go along in the call.
void MapToolBar::MoveSlider(int delta)
{
    ::ZoomAfrondenVanuitProgramma(F, doc_.ImageSlider.Left + delta, doc_.LabelZFactor, doc_.ImageSlider,
                                  doc_.LabelZoom, doc_.LabelPercentage);
}

void MapToolBar::ImageMinusClick()
{
    MoveSlider(-ZoomStep());
}

void MapToolBar::ImageMinusDblClick()
{
    // Twice the step of a single click, so 20 at full scale.
    MoveSlider(-2 * ZoomStep());
}

void MapToolBar::ImagePlusClick()
{
    MoveSlider(ZoomStep());
}

void MapToolBar::ImagePlusDblClick()
{
    MoveSlider(2 * ZoomStep());
}

void MapToolBar::LabelClickClick(int x)
{
    // x counts from the track's left end but the slider's Left does not, so the track's Left is
    // taken off. With the slider at 100 and the track at 65, x below 35 moves one pixel left, and
    // 35 or more moves one right.
    MoveSlider(x < doc_.ImageSlider.Left - doc_.LabelZoom.Left ? -1 : 1);
}

void MapToolBar::LabelClickDblClick(int x)
{
    MoveSlider(x < doc_.ImageSlider.Left - doc_.LabelZoom.Left ? -2 : 2);
}

void MapToolBar::ImageSliderMouseDown(int x)
{
    // Keeps the point where the slider was taken hold of; MoveAlong lets the moves that follow
    // count as a drag.
    doc_.ImageSlider.Tag = x;
    doc_.MoveAlong = 1;
}

void MapToolBar::ImageSliderMouseMove(int x)
{
    // Without a press first, moving over the slider does nothing.
    if (doc_.MoveAlong != 1)
        return;
    MoveSlider(x - doc_.ImageSlider.Tag);
    // The next move counts from here: a press at 5 and moves to 8 and 9 shift the slider by 3 and
    // then by 1.
    doc_.ImageSlider.Tag = x;
}

void MapToolBar::ImageSliderMouseUp()
{
    doc_.MoveAlong = 0;
}
