#include "Colours.h"

#include "Extra.h"

#include <cmath>
#include <iterator>
#include <stdexcept>

TColor SysColorValue(int index)
{
    // The standard window colours, red in the lowest byte: scroll bar,
    // background, active caption, inactive caption, menu, window, window
    // frame, menu text, window text, caption text, active border, inactive
    // border, application workspace, highlight, highlight text, button face,
    // button shadow, grey text, button text, inactive caption text, button
    // highlight, 3D dark shadow, 3D light, info text, info background, (none),
    // hot light, gradient active caption, gradient inactive caption, menu
    // highlight, menu bar.
    static constexpr TColor table[] = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
    };
    if (index < 0 || index >= int(std::size(table)))
        return 0;
    return table[index];
}

QString ColorToWebColor(TColor c)
{
    if (c < 0)
        c = SysColorValue(c & 0xFF);
    const QString hex = QString::number(quint32(c), 16).toUpper().rightJustified(6, u'0');
    QString out;
    out.reserve(7);
    out += u'#';
    out += QStringView(hex).mid(4, 2);
    out += QStringView(hex).mid(2, 2);
    out += QStringView(hex).mid(0, 2);
    return out;
}

TColor WebColorToColor(const QString &text)
{
    if (text.size() != 7 || text[0] != u'#')
        return clNone;
    const int red = HexToInt(text.mid(1, 2));
    const int green = HexToInt(text.mid(3, 2));
    const int blue = HexToInt(text.mid(5, 2));
    return blue * 65536 + green * 256 + red;
}

TColor KleurLichterMaken(TColor c)
{
    if (c < 0)
        throw std::range_error("system colour cannot be lightened");
    const bool plain = c <= 0xFFFFFF;
    const auto lighter = [plain](int channel) {
        const int base = plain ? 255 : channel;
        const int v = base + int(std::nearbyint((channel - 255) / 1.1));
        if (v < 0 || v > 255)
            throw std::range_error("colour channel out of range");
        return v;
    };
    const int r = lighter(c & 0xFF);
    const int g = lighter((c >> 8) & 0xFF);
    const int b = lighter((c >> 16) & 0xFF);
    return r + g * 256 + b * 65536;
}

TColor SetColorWithBrightness(TColor c, int brightness)
{
    for (int k = 10; k > brightness; --k) {
        const TColor next = KleurLichterMaken(c);
        // Lightening reaches a fixed point within a few dozen steps; stop
        // there so an absurd brightness cannot loop for billions of steps.
        if (next == c)
            break;
        c = next;
    }
    return c;
}
