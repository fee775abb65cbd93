/*
 * Sets the starting state of a tab's document model and finds sheets of the tab strip. A tab
 * number and a position in Pages are different things: IndexOfTab turns the first into the second,
 * and FormOfTab builds on it.
 */
#include "TFormMaps.h"

#include "PoiIconCopies.h"

#include <QFontMetrics>

TFormMaps::TFormMaps(int tabNumber) : Tag(tabNumber)
{
    // Row 0 is a real row, so the default Tag of 0 would mark the first row as focused.
    ListView1.Tag = -1;
    // The zoom track is 210 pixels wide, its full scale; the slider image is
    // 26 pixels square.
    LabelZoom.Width = 210;
    LabelZoom.Tag = 210;
    ImageSlider.Width = 26;
    PanelRuler.Visible = false;
    SpeedButton17.Glyph = QStringLiteral("ImageSH1");
    SpeedButton18.Glyph = QStringLiteral("ImageOR1");
    SearchPanel.Visible = false;
    PanelButtonsOnTop.Visible = false;
    PanelHideBrowser.Visible = false;
    ImagePOIoriginal.Picture = DefaultPoiPicture();
}

ChromiumBrowser *TFormMaps::MapPage() const
{
    return lblBrowserTag.Tag == 1 ? nullptr : Chromium1;
}

QString TFormMaps::Name() const
{
    return QStringLiteral("FormMaps_") + QString::number(Tag);
}

int TFormMaps::TextWidth(const QString &text) const
{
    return QFontMetrics(Font).horizontalAdvance(text);
}

int TPageControl::IndexOfTab(int tabNumber) const
{
    for (int i = 0; i < Pages.size(); ++i) {
        if (Pages[i].Tag == tabNumber)
            return i;
    }
    return -1;
}

TFormMaps *TPageControl::FormOfTab(int tabNumber) const
{
    const int index = IndexOfTab(tabNumber);
    return index < 0 ? nullptr : Pages[index].Form;
}

TTabSheet *TPageControl::ActivePage()
{
    // ActivePageIndex is a plain field that may outlive its sheet, so both ends are tested.
    if (ActivePageIndex < 0 || ActivePageIndex >= Pages.size())
        return nullptr;
    return &Pages[ActivePageIndex];
}
