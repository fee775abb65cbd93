#include "TFormMaps.h"

#include <QFontMetrics>

TFormMaps::TFormMaps(int tabNumber) : Tag(tabNumber)
{
    ListView1.Tag = -1;
    // The zoom track is 210 pixels wide, its full scale; the slider image is
    // 26 pixels square.
    LabelZoom.Width = 210;
    LabelZoom.Tag = 210;
    ImageSlider.Width = 26;
    PanelRuler.Visible = false;
    SpeedButton17.Glyph = QStringLiteral("ImageSH1");
    SpeedButton18.Glyph = QStringLiteral("ImageOR1");
}

QString TFormMaps::Name() const
{
    return QStringLiteral("FormMaps_") + QString::number(Tag);
}

int TFormMaps::TextWidth(const QString &text) const
{
    return QFontMetrics(Font).horizontalAdvance(text);
}

TTabSheet *TPageControl::ActivePage()
{
    if (ActivePageIndex < 0 || ActivePageIndex >= Pages.size())
        return nullptr;
    return &Pages[ActivePageIndex];
}
