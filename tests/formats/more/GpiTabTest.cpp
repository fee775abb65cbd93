// A Garmin POI file opened in a tab through the opening road and the real
// formats service: a POI list with the file's image and sound.
#include "FormatsServices.h"
#include "GpiWriter.h"

#include "OpenInTabFixture.h"

#include "Ansi.h"

namespace {

TEST_F(OpenInTab, AGarminPoiFileOpensAsAPoiListWithItsImageAndSound)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    QImage picture(5, 4, QImage::Format_RGB888);
    picture.fill(Qt::green);
    GpiSound sound;
    sound.bytes = QByteArray("ID3\x03\x00\xff", 6);
    sound.mp3 = true;
    sound.alertDistance = 150;
    const QByteArray bytes = SaveGPI_("Cafes", {"450000|5210000|Cafe|0|", "460000|5220000|Shop>112|0|"},
                                      Bmp8Bit(picture.mirrored(false, true)), sound);
    files->BestandOpenenInTab(File("Cafes.gpi", bytes));
    ASSERT_EQ(Numbers(), QList<int>{1});
    const TFormMaps &doc = *Sheet(1).Form;
    EXPECT_EQ(Sheet(1).Caption, "Cafes");
    EXPECT_EQ(doc.Identity.ending, ".gpi");
    EXPECT_EQ(doc.ListView1.Captions(),
              (QStringList{"450000|5210000|Cafe|0|", "459999|5220000|Shop>112|0|"}));
    EXPECT_EQ(doc.ListView2.Captions(), (QStringList{"Cafe", "Shop"}));
    EXPECT_EQ(doc.ImagePOIreal.Tag, 1);
    EXPECT_EQ(doc.ImagePOIreal.Picture.size(), QSize(5, 4));
    EXPECT_EQ(state.PerTab[1].myGPIdataSND, "MP3" + AnsiToString(sound.bytes));
    EXPECT_EQ(state.PerTab[1].myGPIdataSND_Dist, 150);
    EXPECT_EQ(state.BusyOpeningFile, 0);
}

} // namespace
