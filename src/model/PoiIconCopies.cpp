#include "PoiIconCopies.h"

#include "FormVexaState.h"
#include "TFormMaps.h"

QImage PoiIconAs24Bit(const QImage &icon)
{
    return icon.format() == QImage::Format_RGB888 ? icon : icon.convertToFormat(QImage::Format_RGB888);
}

QImage GpiUpsideDown(const QImage &icon)
{
    // An icon of up to 256 colours keeps them exactly (no dithering).
    return icon.mirrored(false, true)
        .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

void SetPoiIconCopies(FormVexaState &FormVexa, TFormMaps &form, const QImage &icon)
{
    form.ImagePOIreal.Picture = icon;
    form.ImagePOI.Picture = icon;
    form.ImgGPI1.Picture = GpiUpsideDown(icon);
    form.ImgGPI2.Picture = icon;
    FormVexa.ImageList3 = QList<QImage>(4, icon);
}
