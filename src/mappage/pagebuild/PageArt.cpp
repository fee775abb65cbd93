/*
 * Draws the icons, markers, buttons and arrows of the map pages with QPainter and writes them as
 * GIF, BMP and PNG files into the subfolders "page", "wp1" to "wp4" and "arrows". An Art entry
 * joins a file name and size with a Draw function; Button, Icon, Disc, Pin and Frame build such
 * functions, mostly around Symbol(). WriteAll() makes a canvas for each entry, lets it draw and
 * hands it to Save(), where the file extension decides the format. The arrows and the other-routes
 * icon bypass that path because they need exact shades. WritePageArt() runs everything and stops
 * at the first failure, leaving the files already written.
 */
#include "PageArt.h"

#include "GifWriter.h"
#include "PageResources.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

// Background of the GIF icons; it becomes the transparent colour.
const QRgb Clear = qRgb(255, 0, 255);

using Draw = std::function<void(QPainter &, int w, int h)>;

// Lets the shapes below be written as brace lists of points. The same list is closed and filled by
// drawPolygon and left open by drawPolyline.
QPolygonF Poly(std::initializer_list<QPointF> points)
{
    return QPolygonF(QList<QPointF>(points));
}

// Symbols drawn inside icons and buttons, on a w by h area.
void Symbol(QPainter &p, const QString &kind, int w, int h, const QColor &ink)
{
    // Paired with restore() at the end, so the caller's pen and brush survive the symbol.
    p.save();
    // The stroke grows with the width but never falls below one pixel: 26 wide gives about 2.2, 10
    // wide gives 1.
    p.setPen(QPen(ink, std::max(1.0, w / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    // Sizes below are multiples of r. On a 16 by 16 icon the centre is 8 and r is 4.48, so a
    // symbol of radius r reaches from 3.52 to 12.48 and leaves a margin.
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.28;
    if (kind == "left" || kind == "right") {
        // The sign mirrors the x offsets, so one pair of triangles serves both directions. The
        // first tip reaches 0.2 r past the centre, where the second triangle starts, so the two
        // overlap a little.
        const double s = kind == "left" ? -1 : 1;
        p.drawPolygon(Poly({{cx - s * r, cy - r}, {cx + s * r * 0.2, cy}, {cx - s * r, cy + r}}));
        p.drawPolygon(Poly({{cx, cy - r}, {cx + s * r, cy}, {cx, cy + r}}));
    } else if (kind == "play") {
        p.drawPolygon(Poly({{cx - r * 0.7, cy - r}, {cx + r, cy}, {cx - r * 0.7, cy + r}}));
    } else if (kind == "x") {
        p.drawLine(QPointF(cx - r, cy - r), QPointF(cx + r, cy + r));
        p.drawLine(QPointF(cx - r, cy + r), QPointF(cx + r, cy - r));
    } else if (kind == "check") {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(Poly({{cx - r, cy}, {cx - r * 0.3, cy + r * 0.7}, {cx + r, cy - r * 0.8}}));
    } else if (kind == "pause") {
        p.drawRect(QRectF(cx - r * 0.8, cy - r, r * 0.5, 2 * r));
        p.drawRect(QRectF(cx + r * 0.3, cy - r, r * 0.5, 2 * r));
    } else if (kind == "square") {
        p.drawRect(QRectF(cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6));
    } else if (kind == "circle") {
        p.drawEllipse(QPointF(cx, cy), r, r);
    } else if (kind == "ring") {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(cx, cy), r, r);
    } else if (kind == "lines" || kind == "print") {
        p.setBrush(Qt::NoBrush);
        // The printer is two outlined boxes that meet at cy - 0.4 r: this body below and the
        // narrower sheet drawn last above it.
        if (kind == "print")
            p.drawRect(QRectF(cx - r, cy - r * 0.4, 2 * r, r));
        for (int i = -1; i <= 1; ++i)
            if (kind == "lines")
                p.drawLine(QPointF(cx - r, cy + i * r * 0.7), QPointF(cx + r, cy + i * r * 0.7));
        if (kind == "print")
            p.drawRect(QRectF(cx - r * 0.6, cy - r, r * 1.2, r * 0.6));
    } else if (kind == "search") {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(cx - r * 0.3, cy - r * 0.3), r * 0.6, r * 0.6);
        // The handle starts just outside the lens: 0.45 r from its centre on both axes is a
        // distance of about 0.64 r, against a lens radius of 0.6 r.
        p.drawLine(QPointF(cx + r * 0.15, cy + r * 0.15), QPointF(cx + r, cy + r));
    } else if (kind == "plus" || kind == "minus") {
        p.drawLine(QPointF(cx - r, cy), QPointF(cx + r, cy));
        if (kind == "plus")
            p.drawLine(QPointF(cx, cy - r), QPointF(cx, cy + r));
    } else if (kind == "up" || kind == "down") {
        // y grows downwards, so "up" with -1 puts the base at cy + 0.5 r and the tip at cy - 0.7
        // r.
        const double s = kind == "up" ? -1 : 1;
        p.drawPolygon(Poly({{cx - r, cy - s * r * 0.5}, {cx + r, cy - s * r * 0.5}, {cx, cy + s * r * 0.7}}));
    } else if (kind == "star") {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart, starting straight up; even ones lie at 1.1 r and odd
            // ones at 0.45 r, which gives five points.
            const double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2) ? r * 0.45 : r * 1.1;
            star << QPointF(cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        p.drawPolygon(star);
    } else if (kind == "house") {
        p.drawPolygon(Poly({{cx - r, cy}, {cx, cy - r}, {cx + r, cy}}));
        p.drawRect(QRectF(cx - r * 0.7, cy, r * 1.4, r * 0.9));
    } else if (kind == "car" || kind == "bike") {
        // Car and bike share this drawing, a body on two white wheels, so their icons can be told
        // apart only by the ink passed in.
        p.drawRect(QRectF(cx - r, cy - r * 0.4, 2 * r, r * 0.7));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(cx - r * 0.6, cy + r * 0.5), r * 0.3, r * 0.3);
        p.drawEllipse(QPointF(cx + r * 0.6, cy + r * 0.5), r * 0.3, r * 0.3);
    } else if (kind == "walk") {
        p.drawEllipse(QPointF(cx, cy - r * 0.8), r * 0.25, r * 0.25);
        p.drawLine(QPointF(cx, cy - r * 0.5), QPointF(cx, cy + r * 0.3));
        p.drawLine(QPointF(cx, cy + r * 0.3), QPointF(cx - r * 0.5, cy + r));
        p.drawLine(QPointF(cx, cy + r * 0.3), QPointF(cx + r * 0.5, cy + r));
    } else if (kind == "info") {
        p.drawEllipse(QPointF(cx, cy - r * 0.8), r * 0.18, r * 0.18);
        p.drawLine(QPointF(cx, cy - r * 0.3), QPointF(cx, cy + r));
    } else if (kind == "clock") {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(cx, cy), r, r);
        // One open line forms both hands: from twelve o'clock to the centre and on to three
        // o'clock.
        p.drawPolyline(Poly({{cx, cy - r * 0.7}, {cx, cy}, {cx + r * 0.5, cy}}));
    } else if (kind == "ruler") {
        p.drawLine(QPointF(cx - r, cy), QPointF(cx + r, cy));
        p.drawLine(QPointF(cx - r, cy - r * 0.5), QPointF(cx - r, cy + r * 0.5));
        p.drawLine(QPointF(cx + r, cy - r * 0.5), QPointF(cx + r, cy + r * 0.5));
    } else if (kind == "eye") {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(cx, cy), r, r * 0.55);
        p.setBrush(ink);
        p.drawEllipse(QPointF(cx, cy), r * 0.3, r * 0.3);
    } else if (kind == "phone") {
        p.drawRect(QRectF(cx - r * 0.5, cy - r, r, 2 * r));
    } else if (kind == "bulb") {
        p.drawEllipse(QPointF(cx, cy - r * 0.2), r * 0.7, r * 0.7);
        p.drawRect(QRectF(cx - r * 0.3, cy + r * 0.5, r * 0.6, r * 0.4));
    }
    // A kind that matches no branch has drawn nothing by now; it is not an error.
    p.restore();
}

QImage Canvas(int w, int h, bool gif)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A GIF canvas starts in the key colour, which turns transparent on writing; the others start
    // with zero alpha.
    image.fill(gif ? Clear : qRgba(0, 0, 0, 0));
    return image;
}

bool Save(const QImage &image, const QString &file, QString *error)
{
    bool ok = false;
    // The tests are case-sensitive, and a name with neither extension is written as PNG. The BMP
    // conversion drops the alpha channel, so such an image needs an opaque background beforehand.
    if (file.endsWith(".gif"))
        ok = WriteGif(image, file, Clear, error);
    else if (file.endsWith(".bmp"))
        ok = image.convertToFormat(QImage::Format_RGB888).save(file, "BMP");
    else
        ok = image.save(file, "PNG");
    // Fills in a general message only when no reason is there yet, so a more exact one is kept.
    if (!ok && error && error->isEmpty())
        *error = file + ": cannot write";
    return ok;
}

// A rounded button face with a symbol; state "up", "down" or "move".
Draw Button(const QString &symbol, const QString &state)
{
    // Captures by value, because the function is stored in an Art entry and runs long after these
    // parameters are gone.
    return [symbol, state](QPainter &p, int w, int h) {
        const QColor face = state == "down"   ? QColor(120, 130, 150)
                            : state == "move" ? QColor(200, 220, 250)
                                              : QColor(225, 228, 235);
        p.setPen(QPen(QColor(90, 100, 120), 1));
        p.setBrush(face);
        // The half-pixel inset centres the one-pixel outline on the border pixels: a 26 pixel
        // button gets a rectangle from 0.5 to 25.5.
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
        Symbol(p, symbol, w, h, state == "down" ? Qt::white : QColor(40, 50, 70));
    };
}

// Paints no background, so the canvas fill shows around the symbol.
Draw Icon(const QString &symbol, const QColor &ink)
{
    return [symbol, ink](QPainter &p, int w, int h) { Symbol(p, symbol, w, h, ink); };
}

Draw Disc(const QColor &fill, const QString &symbol = QString())
{
    return [fill, symbol](QPainter &p, int w, int h) {
        p.setPen(QPen(fill.darker(150), 1));
        p.setBrush(fill);
        p.drawEllipse(QRectF(0.5, 0.5, w - 1, h - 1));
        if (!symbol.isEmpty())
            Symbol(p, symbol, w, h, Qt::white);
    };
}

// A map pin: a disc on a point, the tip at the bottom centre.
Draw Pin(const QColor &fill, const QColor &dot, bool square = false)
{
    return [fill, dot, square](QPainter &p, int w, int h) {
        // For a 21 by 34 marker r is 9.5: the head spans y 1 to 20 around (10.5, 10.5), and the
        // triangle runs from a base at y 15.2, inside the head, to its tip at 33.5.
        const double r = w / 2.0 - 1;
        QPainterPath path;
        if (square)
            path.addRoundedRect(QRectF(1, 1, w - 2, w - 2), 3, 3);
        else
            path.addEllipse(QPointF(w / 2.0, r + 1), r, r);
        path.addPolygon(
            Poly({{w / 2.0 - r * 0.6, r * 1.6}, {w / 2.0 + r * 0.6, r * 1.6}, {w / 2.0, h - 0.5}}));
        // Head and triangle overlap, and the default odd-even rule would leave that overlap as a
        // hole. simplified() then merges both into one outline, so the pen draws no line across
        // the pin.
        path.setFillRule(Qt::WindingFill);
        p.setPen(QPen(fill.darker(170), 1));
        p.setBrush(fill);
        p.drawPath(path.simplified());
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(QPointF(w / 2.0, r + 1), r * 0.4, r * 0.4);
    };
}

Draw Frame(const QColor &fill, const QColor &line)
{
    return [fill, line](QPainter &p, int w, int h) {
        p.fillRect(0, 0, w, h, fill);
        p.setPen(QPen(line, 2));
        // Integer division sets the corners: on 40 by 30 the line runs from (0, 20) through (13,
        // 15) to (40, 7).
        p.drawLine(0, h * 2 / 3, w / 3, h / 2);
        p.drawLine(w / 3, h / 2, w, h / 4);
    };
}

// One image file to write. The extension in name also decides the canvas background, the edge
// smoothing and the format; w and h are pixels.
struct Art
{
    QString name;
    int w, h;
    Draw draw;
};

// The images of the "page" folder apart from the waypoint markers and the other-routes icon, which
// WritePageArt() adds to the same folder.
QList<Art> PageImages()
{
    const QColor ink(40, 50, 70), blue(50, 110, 220), green(40, 150, 60), red(210, 50, 40),
        amber(230, 160, 20);
    QList<Art> list = {
        {"add.gif", 16, 16, Icon("plus", green)},
        {"alpinepasses.bmp", 22, 22, Frame(QColor(230, 240, 230), QColor(120, 80, 40))},
        {"arrow_down.gif", 16, 16, Icon("down", ink)},
        {"arrow_up.gif", 16, 16, Icon("up", ink)},
        {"btndown.gif", 26, 26, Button("", "down")},
        {"btnmove.gif", 26, 26, Button("", "move")},
        {"btnup.gif", 26, 26, Button("", "up")},
        {"calc.gif", 16, 16, Icon("lines", ink)},
        {"closex.png", 14, 14, Icon("x", ink)},
        {"compas.gif", 24, 24, Icon("up", red)},
        {"copy.gif", 16, 16, Icon("square", ink)},
        {"cut.gif", 16, 16, Icon("x", ink)},
        {"d_car.gif", 20, 20, Icon("car", ink)},
        {"d_cycle.gif", 20, 20, Icon("bike", green)},
        {"d_bike.gif", 20, 20, Icon("bike", red)},
        {"d_walk.gif", 20, 20, Icon("walk", ink)},
        {"dragmarker.bmp", 12, 12, Disc(QColor(255, 255, 255))},
        {"edit.gif", 16, 16, Icon("lines", blue)},
        {"favAdd.gif", 16, 16, Icon("plus", amber)},
        {"favorite.gif", 16, 16, Icon("star", amber)},
        {"favoritegoogle.gif", 16, 16, Icon("star", blue)},
        {"favRemove.gif", 16, 16, Icon("minus", amber)},
        {"hide.gif", 16, 16, Icon("eye", ink)},
        {"highway.gif", 16, 16, Icon("lines", blue)},
        {"hotel.gif", 16, 16, Icon("house", blue)},
        {"info.gif", 16, 16, Icon("info", blue)},
        {"insert.gif", 16, 16, Icon("right", green)},
        {"insert2.gif", 16, 16, Icon("left", green)},
        {"labelmarker.gif", 8, 8, Disc(QColor(255, 255, 255))},
        {"light.gif", 20, 20, Icon("bulb", amber)},
        {"List_WP.gif", 16, 16, Disc(blue)},
        {"List_DT.gif", 16, 16, Disc(red)},
        {"mapgoogle.gif", 16, 16, Icon("ring", blue)},
        {"myDist.gif", 16, 16, Icon("ruler", ink)},
        {"myTime.gif", 16, 16, Icon("clock", ink)},
        {"paste.gif", 16, 16, Icon("lines", ink)},
        {"phone.gif", 16, 16, Icon("phone", ink)},
        {"remove.gif", 16, 16, Icon("x", red)},
        {"shapingpoint.png", 10, 10, Disc(QColor(90, 150, 255))},
        {"skip.gif", 16, 16, Icon("right", amber)},
        {"small_map1.bmp", 40, 30, Frame(QColor(235, 235, 225), blue)},
        {"small_map2.bmp", 40, 30, Frame(QColor(225, 235, 225), red)},
        {"space.gif", 1, 1, Icon("", ink)},
        {"sv.gif", 16, 16, Icon("walk", amber)},
        {"sv_fullscreen.gif", 16, 16, Icon("square", amber)},
        {"sview0.gif", 16, 16, Icon("walk", ink)},
        {"t_home.gif", 20, 20, Icon("house", green)},
        {"t_work.gif", 20, 20, Icon("square", blue)},
        {"thumbup.gif", 16, 16, Icon("check", green)},
        {"tollroad.gif", 16, 16, Icon("circle", amber)},
        {"vexatip.gif", 20, 20, Icon("bulb", green)},
        {"video.gif", 16, 16, Icon("play", red)},
        {"zoom.gif", 16, 16, Icon("search", ink)},
    };
    // Cluster markers, growing in size.
    const QColor clusters[] = {QColor(60, 120, 230), QColor(240, 200, 40), QColor(230, 70, 50),
                               QColor(230, 90, 200), QColor(140, 70, 200)};
    // Runs parallel to clusters: m1.png is 36 pixels wide in the first colour, m5.png is 58 in the
    // last. Both arrays need an entry for each step of the loop.
    const int sizes[] = {36, 40, 46, 52, 58};
    for (int i = 0; i < 5; ++i)
        list << Art{QString("m%1.png").arg(i + 1), sizes[i], sizes[i], Disc(clusters[i])};
    // Push buttons of the ride-along and print panels, three states each.
    const QList<QPair<QString, QString>> buttons = {{"BCK", "left"},   {"CANCEL", "x"},   {"DRIVE", "play"},
                                                    {"FWD", "right"},  {"OK", "check"},   {"PAUSE", "pause"},
                                                    {"PRM", "circle"}, {"PRN", "print"},  {"RBK", "lines"},
                                                    {"SRC", "search"}, {"STOP", "square"}};
    // Key and state are joined in the name, so "FWD" with "down" becomes btnFWDdown.gif; eleven
    // keys in three states give 33 files.
    for (const auto &[key, symbol] : buttons)
        for (const QString state : {"up", "down", "move"})
            list << Art{QString("btn%1%2.gif").arg(key, state), 26, 26, Button(symbol, state)};
    // Busy spinner frames.
    for (const QString frame : {"0-0", "1-0", "2-0", "0-1", "0-2"})
        list << Art{QString("Spin%1.gif").arg(frame), 16, 16, Icon("ring", QColor(120, 120, 120))};
    return list;
}

// The five markers of waypoint set k (1..4).
QList<Art> WaypointSet(int k)
{
    // The sets below are filled by position, so the order of these fields matters.
    struct Colours
    {
        QColor point, blue, first, last, fresh;
    };
    const Colours sets[] = {
        {QColor(220, 60, 50), QColor(60, 120, 230), QColor(40, 160, 60), QColor(150, 30, 30),
         QColor(240, 170, 20)},
        {QColor(240, 120, 30), QColor(90, 160, 250), QColor(30, 130, 90), QColor(120, 40, 140),
         QColor(250, 210, 40)},
        {QColor(60, 60, 60), QColor(120, 150, 200), QColor(20, 110, 40), QColor(20, 20, 20),
         QColor(200, 150, 0)},
        {QColor(200, 40, 120), QColor(40, 170, 200), QColor(90, 170, 40), QColor(120, 20, 60),
         QColor(250, 140, 60)},
    };
    // k has to be 1 to 4, since it indexes the table directly.
    const Colours &c = sets[k - 1];
    // The third set has square heads; the others are round.
    const bool square = k == 3;
    const QStringList names = WaypointImageNames();
    // Matched by index with WaypointImageNames(), so its first five names must come in this order:
    // point, blue, first, last, fresh.
    const QColor colours[] = {c.point, c.blue, c.first, c.last, c.fresh};
    QList<Art> list;
    for (int i = 0; i < 5; ++i)
        list << Art{names[i], 21, 34, Pin(colours[i], Qt::white, square)};
    return list;
}

// A direction arrow pointing at n × 3 degrees (0 = north, clockwise), drawn
// only in the exact shades that the recolouring knows, on transparency.
QImage Arrow(int n)
{
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    // Each unit of n is 3 degrees, so n = 30 is 90 degrees, which points east.
    const double a = n * 3 * M_PI / 180;
    const QPointF centre(11.5, 11.5);
    // Turns a distance ahead of the centre and one to its right into image coordinates. With n =
    // 0, at(10, 0) is (11.5, 1.5), the top; with n = 30 it is (21.5, 11.5), the right edge.
    auto at = [&](double forward, double side) {
        return centre + QPointF(forward * std::sin(a) + side * std::cos(a),
                                -forward * std::cos(a) + side * std::sin(a));
    };
    const QPolygonF shape =
        Poly({at(10, 0), at(1, 7), at(1, 3), at(-9, 3), at(-9, -3), at(1, -3), at(1, -7)});
    QPainter p(&image);
    // Smoothed edges would mix in shades that the recolouring does not know.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(102, 102, 255), 1));
    p.setBrush(QColor(155, 155, 255));
    // The farthest corner is the tip, 10 pixels from the centre, so the arrow fits the 24 pixel
    // canvas at every angle.
    p.drawPolygon(shape);
    return image;
}

bool WriteAll(const QString &folder, const QList<Art> &list, bool keepAlpha, QString *error)
{
    // mkpath also succeeds when the folder exists, which lets "page" be filled in two calls.
    if (!QDir().mkpath(folder)) {
        *error = folder + ": cannot create";
        return false;
    }
    for (const Art &art : list) {
        const bool gif = art.name.endsWith(".gif");
        QImage image = Canvas(art.w, art.h, gif);
        // Replaces the transparent fill, because Save() stores a BMP without alpha.
        if (art.name.endsWith(".bmp"))
            image.fill(Qt::white);
        {
            // The enclosing block ends the painter before Save() reads the image.
            QPainter p(&image);
            // GIF icons get hard edges: blending into the transparent key colour would fringe them.
            p.setRenderHint(QPainter::Antialiasing, keepAlpha && !gif);
            art.draw(p, art.w, art.h);
        }
        if (!Save(image, QDir(folder).filePath(art.name), error))
            return false;
    }
    return true;
}

// The other-routes icon: a route line in the shades the recolouring knows.
QImage OtherTracksIcon()
{
    QImage image(11, 11, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The same shade as the outline of the direction arrows, again without smoothing so that it
    // stays exact.
    p.setPen(QPen(QColor(102, 102, 255), 2));
    p.drawPolyline(Poly({{2, 8}, {4, 4}, {7, 6}, {9, 2}}));
    return image;
}

} // namespace

// error has to point to a string, because the failure paths write through it.
bool WritePageArt(const QString &folder, QString *error)
{
    const QDir root(folder);
    if (!WriteAll(root.filePath("page"), PageImages(), true, error))
        return false;
    // Has to follow the WriteAll() call for "page", which creates the folder; save() itself makes
    // none.
    if (!OtherTracksIcon().save(root.filePath("page/iconothertracks.png"), "PNG")) {
        *error = "iconothertracks.png: cannot write";
        return false;
    }
    // Each set goes to its own folder under the same five file names, so the sets can stand in for
    // one another.
    for (int k = 1; k <= 4; ++k) {
        if (!WriteAll(root.filePath(QString("wp%1").arg(k)), WaypointSet(k), true, error))
            return false;
        // The page archive carries the first set as its default markers.
        if (k == 1 && !WriteAll(root.filePath("page"), WaypointSet(1), true, error))
            return false;
    }
    // The result is not tested here; if the folder is missing, saving dir_0.png fails and reports
    // it.
    QDir().mkpath(root.filePath("arrows"));
    // The number in the name counts units of 3 degrees and rises by 3, so neighbouring files
    // differ by 9 degrees: 40 files, from dir_0.png to dir_117.png at 351 degrees.
    for (int n = 0; n < 120; n += 3)
        if (!Arrow(n).save(root.filePath(QString("arrows/dir_%1.png").arg(n)), "PNG")) {
            *error = QString("dir_%1.png: cannot write").arg(n);
            return false;
        }
    return true;
}
