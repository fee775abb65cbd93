/*
 * Keeps the main window's controls and the map page in step by passing small text values through
 * named page fields. CurrentFormMaps decides which page is meant, and the functions that reach
 * that page through CurrentPage look it up anew at each call, because the document can change or
 * close while events run. Values read from a page are untrusted text: a bad number counts as 0 and
 * an empty position gets a default. Commands to a page go through its "thisaction" field. Both
 * preview overloads share one routine and differ only in how a field is written.
 */
#include "MapEnvironment.h"

#include "FieldPage.h"

#include "OptionsLine.h"
#include "PageChannel.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Language.h"
#include "NumberText.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <QCoreApplication>

#include <cmath>
#include <functional>

namespace {

// How long the calculation wait pauses between two looks at the page.
constexpr int kCalculationPollMs = 50;

// A number the page wrote; 0 when it is no whole number.
int PageNumber(const QString &text)
{
    qint32 value = 0;
    return ReadInt32Text(TrimBlanks(text), &value) ? value : 0;
}

// Gives null both without a current document and when that document has no page yet, so callers
// that act on the page itself test the result.
ChromiumBrowser *CurrentPage(const FormVexaState &FormVexa)
{
    return FormVexa.CurrentFormMaps ? FormVexa.CurrentFormMaps->MapPage() : nullptr;
}

// The slider's offset as a whole percentage of the track's full scale.
QString Percentage(int offset, const StateControl &LabelZoom)
{
    // The track's Tag holds the full scale, and a Tag of 0 gives 0% instead of a division by zero.
    // With a Tag of 200, offset 50 gives 25%; offset 25 gives 12.5, which the default rounding
    // takes to the even 12%.
    const int scale = LabelZoom.Tag;
    const double percent = scale == 0 ? 0.0 : double(offset) / scale * 100.0;
    return QString::number(qint64(std::nearbyint(percent))) + u'%';
}

void ReplaceFirstInAddress(QString *text, const QString &oldText, const QString &newText)
{
    // Only the first occurrence is changed, and a text without it stays as it is.
    const qsizetype at = text->indexOf(oldText);
    if (at >= 0)
        text->replace(at, oldText.size(), newText);
}

} // namespace

void EnableMapEnvironment(FormVexaState &FormVexa, Services &services, bool on, bool keepSaving)
{
    FormVexa.PanelListButtons.Enabled = on;
    FormVexa.ListView1.ReadOnly = !on;
    const TFormMaps *form = FormVexa.CurrentFormMaps;
    // The commands that work on selected points need a selection as well: with on true but nothing
    // selected they are still switched off.
    services.MainWindow->EnDisAble(on && form && form->ListView1.SelCount() > 0);

    for (StateControl *control :
         {&FormVexa.M_File_Save, &FormVexa.SpeedButton3, &FormVexa.M_File_SaveAs, &FormVexa.M_File_Convert1,
          &FormVexa.M_File_Size, &FormVexa.M_Waypoint_Retrieve, &FormVexa.M_Waypoint_Add_FromPicture,
          &FormVexa.ButtonAddFromPic, &FormVexa.M_Waypoint_Add, &FormVexa.SpeedButton15,
          &FormVexa.SpeedButton14})
        control->Enabled = on;
    // Runs after the loop above, which has just switched the save commands off, and turns them
    // back on. The copy and send commands appear only in this list, so the function never disables
    // them. With on true, keepSaving has no effect.
    if (!on && keepSaving) {
        for (StateControl *control :
             {&FormVexa.M_File_Save, &FormVexa.SpeedButton3, &FormVexa.M_File_SaveAs, &FormVexa.SpeedButton14,
              &FormVexa.SpeedButton15, &FormVexa.M_TomTom_Copy, &FormVexa.M_TomTom_Tracks_Copy,
              &FormVexa.M_TomTom_CopyHOME, &FormVexa.M_Extra_Send, &FormVexa.M_TomTom_RouteActive_Save})
            control->Enabled = true;
    }

    if (TFormMaps *current = FormVexa.CurrentFormMaps) {
        current->SpeedButton16.Enabled = on;
        current->SpeedButton17.Enabled = on;
    }
}

void BerekenenMoetKlaarZijn(const FormVexaState &FormVexa)
{
    if (!FormVexa.CurrentFormMaps)
        return;
    // Lives until the function returns, so the timers stay paused for the whole wait, whichever
    // way it ends.
    ProcessMessagesPause pause;
    const qint64 start = TickCount();
    for (;;) {
        // Lets the page's answers and the user's actions through. That may close or switch the
        // document, which is why the page is fetched again in each round and a vanished page ends
        // the wait.
        QCoreApplication::processEvents();
        // A page that does not answer gives an empty text, which ends the wait.
        ChromiumBrowser *page = CurrentPage(FormVexa);
        if (!page || PageNumber(myGetFieldValue(page, QStringLiteral("calcmessage"))) == 0)
            return;
        if (TickCount() - start >= kCalculationWaitMs)
            return;
        MySleep(kCalculationPollMs);
    }
}

bool AllowedToReadMapContent(const FormVexaState &FormVexa)
{
    return FormVexa.CurrentFormMaps && FormVexa.ClosingMap != 1;
}

bool SkipCalculation(const FormVexaState &FormVexa, const TFormMaps *form)
{
    // The limit is exclusive: 250 points are still calculated, 251 are not. Without a form, or in
    // OpenStreetMap mode, nothing is skipped.
    return form && FormVexa.UseOSM != 1 &&
           GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("CalcOnlySmallFiles"), 1) != 0 &&
           form->ListView1.Count() > 250;
}

bool UseMilesAndFeet(FormVexaState &FormVexa)
{
    const bool milesSetting =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MDisplayMiles"), 0) == 1;
    TFormMaps *form = FormVexa.CurrentFormMaps;
    if (!form || form->Identity.lowerEnding() != QLatin1String(".vxr"))
        return milesSetting;
    // A document whose options line has not been filled in yet gets one built on the spot, so the
    // per-file choice is still read from the same format.
    QString own = form->lblMyOptions.Caption;
    if (own.isEmpty())
        own = MaakOptiesVoorVexaFile(FormVexa, *form);
    // The miles choice is the fourth field, so at least four fields must be present before
    // fields[3] is read; only "1" means miles.
    const QStringList fields = OptionFields(own);
    // A line without the miles field leaves the choice to the setting.
    return fields.size() < 4 ? milesSetting : fields[3] == QLatin1String("1");
}

void SaveMapLocation(const FormVexaState &FormVexa)
{
    if (!FormVexa.CurrentFormMaps)
        return;
    ChromiumBrowser *page = CurrentPage(FormVexa);
    const QString map = QStringLiteral("Map");
    auto store = [&](const char *field, const char *key, const char *whenEmpty) {
        // An empty answer replaces the stored value with the default, so a page that gives none of
        // the three leaves 0,0 at zoom 2 as the stored position.
        QString value = myGetFieldValue(page, QLatin1String(field));
        if (value.isEmpty())
            value = QLatin1String(whenEmpty);
        WriteMyProfileString(map, QLatin1String(key), value);
    };
    store("curlat", "LastLat", "0.00000");
    store("curlng", "LastLng", "0.00000");
    store("curzoom", "LastZoom", "2");
}

void ZoomAfrondenVanuitProgramma(const FormVexaState &FormVexa, int p, StateControl &LabelZFactor,
                                 StateControl &ImageSlider, const StateControl &LabelZoom,
                                 StateControl &LabelPercentage)
{
    // The requested position is taken first and then pulled back to the track's ends. With a track
    // at Left 100 and Width 200, p = 350 ends at 300, so the offset d is 200; p = 80 ends at 100
    // with d = 0.
    ImageSlider.Left = p;
    if (LabelZoom.Left >= ImageSlider.Left) {
        ImageSlider.Left = LabelZoom.Left;
        ImageSlider.Tag = ImageSlider.Left - ImageSlider.Width;
    }
    if (ImageSlider.Left >= LabelZoom.Left + LabelZoom.Width) {
        ImageSlider.Left = LabelZoom.Left + LabelZoom.Width;
        ImageSlider.Tag = ImageSlider.Left - ImageSlider.Width;
    }
    const int d = ImageSlider.Left - LabelZoom.Left;
    LabelZFactor.Tag = d;
    LabelPercentage.Caption = Percentage(d, LabelZoom);
    // The page takes the pixel offset, not the percentage.
    mySetFieldValue(CurrentPage(FormVexa), QStringLiteral("thisaction"),
                    QStringLiteral("zoomfactor=") + QString::number(d));
}

void ZoomAfrondenVanuitJavaScript(int d, StateControl &LabelZFactor, StateControl &ImageSlider,
                                  const StateControl &LabelZoom, StateControl &LabelPercentage)
{
    // A report of the offset the slider already shows changes nothing, such as one that follows a
    // move made by ZoomAfrondenVanuitProgramma.
    if (LabelZoom.Left + d == ImageSlider.Left)
        return;
    ImageSlider.Left = LabelZoom.Left + d;
    LabelZFactor.Tag = d;
    LabelPercentage.Caption = Percentage(d, LabelZoom);
}

void RulerInstellen(FormVexaState &FormVexa, const QString &text)
{
    TFormMaps *form = FormVexa.CurrentFormMaps;
    if (!form)
        return;
    // Splits at the first two commas: "12,500 m,80" gives zoom 12, distance "500 m" and 80 pixels.
    // With a comma missing, pixels stays 0 and the ruler is hidden.
    const qsizetype comma = text.indexOf(u',');
    const int zoom = PageNumber(text.left(comma < 0 ? text.size() : comma));
    const QString rest = comma < 0 ? QString() : text.mid(comma + 1);
    const qsizetype comma2 = rest.indexOf(u',');
    const QString distance = comma2 < 0 ? rest : rest.left(comma2);
    const int pixels = comma2 < 0 ? 0 : PageNumber(rest.mid(comma2 + 1));

    if (zoom <= 2 || pixels == 0) {
        form->PanelRuler.Visible = false;
        return;
    }
    form->PanelRuler.Visible = true;
    // The map browser runs at zoom level MapSize - 2: each step above 2
    // enlarges the page's pixels on the screen.
    const int mapSize = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MapSize"), 2);
    // With MapSize 4 the loop runs twice: 100 pixels become 144.72, rounded to 145, and the image
    // is 147 wide. At the default of 2 there is no enlargement.
    double length = pixels;
    for (int step = 2; step < mapSize; ++step)
        length *= 1.203;
    form->imgRuler.Width = int(std::nearbyint(length)) + 2;
    // Laid out from left to right: the label's place depends on the image width just set, and the
    // panel's width on the label's place and width.
    form->lblRuler.Left = form->imgRuler.Left + form->imgRuler.Width + 4;
    form->lblRuler.Caption = distance;
    form->lblRuler.Width = form->TextWidth(distance);
    form->PanelRuler.Width = form->lblRuler.Left + form->lblRuler.Width + 4;
}

QString Google_In_OSM(const QString &line)
{
    if (!line.startsWith(QLatin1String("OSM Google")))
        return line;
    const QString lang = GetText(QStringLiteral("Main"), QStringLiteral("GMLang"), QStringLiteral("en"));
    QString adapted = line;
    // With language "de", "&hl=en" becomes "&hl=de" and "/en_US" becomes "/de_US"; the country
    // part stays.
    ReplaceFirstInAddress(&adapted, QStringLiteral("&hl=en"), QStringLiteral("&hl=") + lang);
    ReplaceFirstInAddress(&adapted, QStringLiteral("/en_US"), u'/' + lang + QStringLiteral("_US"));
    ReplaceFirstInAddress(&adapted, QStringLiteral("/lyrs=m,traffic"),
                 QStringLiteral("/lyrs=") + GetMyProfileString(QStringLiteral("Map"),
                                                               QStringLiteral("MapOptionsOSMGoogle"),
                                                               QStringLiteral("m,traffic")));
    return adapted;
}

namespace {

// The preview's algorithm over any two pages: set(page, field, value) writes
// a field of the tile-map page (0) or the Google page (1).
void ShowMapPreview(const FormVexaState &FormVexa, const QStringList &mapList, const QString &mapName,
                    bool shownBefore, const std::function<void(int, const QString &, const QString &)> &set)
{
    // The closing "|" makes the whole name count, so "Map A" does not match a line for "Map AB".
    // With duplicate names the last one wins, and an unknown name falls back to the first map.
    int chosen = 0;
    for (int i = 0; i < mapList.size(); ++i) {
        if (mapList[i].startsWith(mapName + u'|'))
            chosen = i;
    }
    // An empty list or a line with too few parts gives empty texts here, not an access out of
    // range.
    const QString line = Google_In_OSM(mapList.value(chosen));
    const QStringList fields = line.split(u'|');
    QString map1 = fields.value(1);
    const QString maxZoom = fields.value(2);
    QString map2 = fields.value(3);
    // The list's first map, and "-" in any line, is the data server's own.
    if (chosen == 0 || map1 == u"-")
        map1 = FormVexa.strTile1;
    if (chosen == 0 || map2 == u"-")
        map2 = FormVexa.strTile2;

    auto setBoth = [&](const QString &field, const QString &value) {
        set(0, field, value);
        set(1, field, value);
    };
    // The position is set only the first time, so later previews keep the view the user moved to.
    // The language's default place goes first and the current map's position then overwrites it.
    if (!shownBefore) {
        const QString lang = GetText(QStringLiteral("Main"), QStringLiteral("GMLang"), QStringLiteral("nl"));
        if (lang == QLatin1String("en")) {
            setBoth(QStringLiteral("lat"), QStringLiteral("51.505"));
            setBoth(QStringLiteral("lng"), QStringLiteral("-0.09"));
        } else if (lang == QLatin1String("de")) {
            setBoth(QStringLiteral("lat"), QStringLiteral("52.51792"));
            setBoth(QStringLiteral("lng"), QStringLiteral("13.40012"));
        }
        if (ChromiumBrowser *page = CurrentPage(FormVexa)) {
            const QString lat = myGetFieldValue(page, QStringLiteral("curlat"));
            const QString lng = myGetFieldValue(page, QStringLiteral("curlng"));
            const QString zoom = myGetFieldValue(page, QStringLiteral("curzoom"));
            // Taken over only when all three are known, so a position is never mixed from two
            // sources.
            if (!lat.isEmpty() && !lng.isEmpty() && !zoom.isEmpty()) {
                setBoth(QStringLiteral("lat"), lat);
                setBoth(QStringLiteral("lng"), lng);
                setBoth(QStringLiteral("zoom"), zoom);
            }
        }
    }

    // Gives the tile page "google" 0 and the Google page 1, the road map, which the block below
    // may replace.
    for (int i = 0; i < 2; ++i) {
        set(i, QStringLiteral("google"), QString::number(i));
        set(i, QStringLiteral("map1"), map1);
        set(i, QStringLiteral("maxzoom"), maxZoom);
        set(i, QStringLiteral("map2"), map2);
    }
    // A tile map leaves the Google page at 1. The tests are not exclusive: if a line held several
    // of these words, the last match would decide.
    if (line.contains(QLatin1String("Google")) && !line.contains(QLatin1String("OSM Google"))) {
        int google = 1;
        if (line.contains(QLatin1String("Hybrid")))
            google = 2;
        if (line.contains(QLatin1String("Satellite")))
            google = 3;
        if (line.contains(QLatin1String("Terrain")))
            google = 4;
        set(1, QStringLiteral("google"), QString::number(google));
    }
    // Goes last, once the fields for this preview have been written to both pages.
    setBoth(QStringLiteral("thisaction"), QStringLiteral("GO"));
}

} // namespace

void MyMapPreview(const FormVexaState &FormVexa, TMapPreview &preview)
{
    // The order must match the page numbers used by ShowMapPreview: 0 for the tile map, 1 for the
    // Google map.
    ChromiumBrowser *const previews[] = {preview.Chromium1, preview.Chromium2};
    ShowMapPreview(FormVexa, preview.MapList, preview.MapName, preview.PreviewButton.Tag != 0,
                   [&](int page, const QString &field, const QString &value) {
                       mySetFieldValue(previews[page], field, value);
                   });
}

void MyMapPreview(const FormVexaState &FormVexa, const QStringList &mapList, const QString &mapName,
                  bool shownBefore, FieldPage *osmPage, FieldPage *googlePage)
{
    FieldPage *const previews[] = {osmPage, googlePage};
    ShowMapPreview(FormVexa, mapList, mapName, shownBefore,
                   [&](int page, const QString &field, const QString &value) {
                       // A null page is skipped, so one preview can be shown without the other.
                       if (previews[page])
                           previews[page]->mySetFieldValue(field, value);
                   });
}
