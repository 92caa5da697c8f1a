// Draws the flat images of the default skin and the check-out marks into a data folder:
//   kvx_skin_images <data folder>
// The output is kept in the source tree; run this again only when an image should change.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {
// These colours are shared by several images, so changing one alters more than one file at the
// next run.
const QColor kBlue(0x4A, 0xA2, 0xDF);
const QColor kGreen(0x3C, 0xB3, 0x71);
const QColor kOrange(0xF5, 0xA6, 0x23);
const QColor kRed(0xE0, 0x4B, 0x4B);
const QColor kGlyph(0x66, 0x66, 0x66);

using Draw = std::function<void(QPainter&, const QRectF&)>;

// Paints one image on a transparent canvas and writes it, creating its folder first. The draw
// function gets a painter with antialiasing on and the full image rectangle. A failed write is
// reported on stderr and returns false.
bool save(const QString& path, QSize size, const Draw& draw)
{
    // Premultiplied alpha is the format QPainter blends into most directly; the PNG still keeps
    // its transparency.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this the area around a shape would be
    // garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The painter has to let go of the image before it is written.
    painter.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The circle is drawn one pixel inside r so that its smooth edge is not cut off: 40 x 40 gives a
// disc of 38 pixels. The pen stays off and the brush stays set afterwards, so whatever is drawn on
// top must choose its own.
void disc(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
}

// Centres a bold text in r. The letter height is 62 percent of r, cut to whole pixels: 24 for a 40
// pixel icon, 9 for 16 and 8 for 14. If the named font is not installed, Qt picks another and the
// glyph changes shape.
void glyph(QPainter& p, const QRectF& r, const QString& text, const QColor& c = Qt::white)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(r.height() * 0.62));
    p.setFont(font);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// The three corners are fractions of r, so the tick scales with the image: in 40 x 40 it runs from
// (10.8, 20.8) over (17.6, 27.6) to (29.6, 13.6). The line width does not scale, so callers pass
// one that suits the size.
void tick(QPainter& p, const QRectF& r, const QColor& c, double width)
{
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.27, r.top() + r.height() * 0.52);
    path.lineTo(r.left() + r.width() * 0.44, r.top() + r.height() * 0.69);
    path.lineTo(r.left() + r.width() * 0.74, r.top() + r.height() * 0.34);
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shape behind has left its fill brush set, and drawPath would fill the open path with it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// inset is the distance from each side to the ends of the strokes: 13 in a 40 pixel icon gives
// lines from 13 to 27. The round caps reach half the line width further.
void cross(QPainter& p, const QRectF& r, const QColor& c, double inset, double width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    const QRectF in = r.adjusted(inset, inset, -inset, -inset);
    p.drawLine(in.topLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomLeft());
}

// In 40 x 40 the corners are (20, 3), (38, 36) and (2, 36). The pen of 3 with round joins softens
// them and adds 1.5 pixels outside, which the margins leave room for: the base reaches 39.5 on the
// right and 37.5 at the bottom.
void warningTriangle(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.center().x(), r.top() + 3);
    path.lineTo(r.right() - 2, r.bottom() - 4);
    path.lineTo(r.left() + 2, r.bottom() - 4);
    path.closeSubpath();
    p.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kOrange);
    p.drawPath(path);
    // Lowering only the top edge moves the text down into the broad part of the triangle. For 40
    // pixels that is 5.6 off the top, so the centre drops by 2.8 and the letter height becomes 21.
    glyph(p, r.adjusted(0, r.height() * 0.14, 0, 0), QStringLiteral("!"));
}

// Title-bar buttons, 29 x 22: a grey glyph, on hover a light (or, for close, red) face.
void titleButton(const QString& dir, const QString& name, const std::function<void(QPainter&, QPointF)>& mark)
{
    const QSize size(29, 22);
    // mark draws only lines around the point it is given; the pen is set here, so the same shape
    // serves both faces. (14.5, 11) is the middle of 29 x 22.
    save(dir + name + QStringLiteral(".png"), size, [&](QPainter& p, const QRectF&) {
        p.setPen(QPen(kGlyph, 1.2));
        mark(p, QPointF(14.5, 11));
    });
    save(dir + name + QStringLiteral("_hover.png"), size, [&](QPainter& p, const QRectF& r) {
        // Only this exact name gets the red face and the white mark; the other buttons keep the
        // grey glyph on light grey.
        const bool close = name == QLatin1String("btn_close");
        p.fillRect(r, close ? kRed : QColor(0xE5, 0xE5, 0xE5));
        p.setPen(QPen(close ? QColor(Qt::white) : kGlyph, 1.2));
        mark(p, QPointF(14.5, 11));
    });
}

// Writes the images of one skin. File names are appended directly to images, so it must end with a
// slash.
void drawSkin(const QString& images)
{
    titleButton(images, QStringLiteral("btn_min"), [](QPainter& p, QPointF c) {
        // The extra half pixel puts the line on the middle of a pixel row, at y = 11.5, which
        // keeps it from blurring evenly over two rows.
        p.drawLine(QPointF(c.x() - 5, c.y() + 0.5), QPointF(c.x() + 5, c.y() + 0.5));
    });
    titleButton(images, QStringLiteral("btn_max"), [](QPainter& p, QPointF c) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c.x() - 4.5, c.y() - 4.5, 9, 9));
    });
    titleButton(images, QStringLiteral("btn_restore"), [](QPainter& p, QPointF c) {
        p.setBrush(Qt::NoBrush);
        // The front window covers x 9 to 17 and y 8.5 to 16.5.
        p.drawRect(QRectF(c.x() - 5.5, c.y() - 2.5, 8, 8));
        // The rear window is an open line and not a rectangle, so that only the part not hidden by
        // the front one shows. It goes from (12, 8.5) up to 5.5, right to 20, down to 13.5 and
        // back to 17, where it meets the front window.
        p.drawPolyline(QPolygonF({QPointF(c.x() - 2.5, c.y() - 2.5), QPointF(c.x() - 2.5, c.y() - 5.5),
                                  QPointF(c.x() + 5.5, c.y() - 5.5), QPointF(c.x() + 5.5, c.y() + 2.5),
                                  QPointF(c.x() + 2.5, c.y() + 2.5)}));
    });
    titleButton(images, QStringLiteral("btn_close"), [](QPainter& p, QPointF c) {
        p.drawLine(QPointF(c.x() - 4.5, c.y() - 4.5), QPointF(c.x() + 4.5, c.y() + 4.5));
        p.drawLine(QPointF(c.x() + 4.5, c.y() - 4.5), QPointF(c.x() - 4.5, c.y() + 4.5));
    });

    const QSize icon(40, 40);
    save(images + QStringLiteral("msg_info.png"), icon, [](QPainter& p, const QRectF& r) {
        disc(p, r, kBlue);
        glyph(p, r, QStringLiteral("i"));
    });
    save(images + QStringLiteral("msg_success.png"), icon, [](QPainter& p, const QRectF& r) {
        disc(p, r, kGreen);
        tick(p, r, Qt::white, 4);
    });
    save(images + QStringLiteral("msg_question.png"), icon, [](QPainter& p, const QRectF& r) {
        disc(p, r, kBlue);
        glyph(p, r, QStringLiteral("?"));
    });
    save(images + QStringLiteral("msg_failed.png"), icon,
         [](QPainter& p, const QRectF& r) { warningTriangle(p, r); });
    save(images + QStringLiteral("error.png"), icon, [](QPainter& p, const QRectF& r) {
        disc(p, r, kRed);
        cross(p, r, Qt::white, 13, 4);
    });
    save(images + QStringLiteral("prompt_info.png"), QSize(14, 14), [](QPainter& p, const QRectF& r) {
        disc(p, r, kBlue);
        glyph(p, r, QStringLiteral("i"));
    });

    const QSize box(14, 14);
    save(images + QStringLiteral("checkbox_unchecked.png"), box, [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
        p.setBrush(Qt::white);
        // A one pixel pen is centred on its outline, so insetting by half a pixel makes the border
        // fill the outermost pixels exactly, from 0 to 1 and from 13 to 14.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    });
    save(images + QStringLiteral("checkbox_checked.png"), box, [](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        // Without a pen no inset is needed: the full rectangle covers the same 14 x 14 as the
        // outlined box, so the control does not seem to change size when checked.
        p.drawRoundedRect(r, 2, 2);
        tick(p, r, Qt::white, 1.8);
    });
    save(images + QStringLiteral("radio_unchecked.png"), box, [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
        p.setBrush(Qt::white);
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    });
    save(images + QStringLiteral("radio_checked.png"), box, [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(kBlue, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        // The dot is 14 - 2 * 3.5 = 7 pixels wide, half the size of the ring. The ring's pen is
        // switched off first, or it would widen the dot.
        p.drawEllipse(r.adjusted(3.5, 3.5, -3.5, -3.5));
    });
}

// The arrows and the lock use fixed coordinates for 16 x 16, unlike the disc, which follows r;
// another size would need new numbers.
void drawCheckOut(const QString& dir)
{
    const QSize size(16, 16);
    // Checked out by us: a green disc with an arrow leaving upwards.
    save(dir + QStringLiteral("checkOut.png"), size, [](QPainter& p, const QRectF& r) {
        disc(p, r, kGreen);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The shaft ends at (8, 4.5), the same point as the middle of the arrow head below, so the
        // two strokes join.
        p.drawLine(QPointF(8, 12), QPointF(8, 4.5));
        p.drawPolyline(QPolygonF({QPointF(5, 7.5), QPointF(8, 4.5), QPointF(11, 7.5)}));
    });
    // Checked in: a grey disc with an arrow coming down.
    save(dir + QStringLiteral("checkIn.png"), size, [](QPainter& p, const QRectF& r) {
        disc(p, r, QColor(0x9E, 0x9E, 0x9E));
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(8, 4), QPointF(8, 11.5));
        p.drawPolyline(QPolygonF({QPointF(5, 8.5), QPointF(8, 11.5), QPointF(11, 8.5)}));
    });
    // Checked out by another user: an orange disc with a small lock.
    save(dir + QStringLiteral("otherCheckOut.png"), size, [](QPainter& p, const QRectF& r) {
        disc(p, r, kOrange);
        p.setPen(QPen(Qt::white, 1.4));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, from three o'clock and anticlockwise, so
        // 180 * 16 is the upper half. It ends at y = 6.5, and the square ends of the pen carry it
        // down to the body at 7.
        p.drawArc(QRectF(5.5, 3.5, 5, 6), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 7, 7, 5));
    });
}

// A chevron inside r pointing left (dir -1) or right (dir 1).
void chevron(QPainter& p, const QRectF& r, int dir, const QColor& c)
{
    const QPointF m = r.center();
    // The sign turns the shape round. In 16 x 16, dir -1 gives the open ends at x = 10.5 and the
    // tip at 5.5; dir 1 swaps the two.
    const double dx = 2.5 * dir;
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF(
        {QPointF(m.x() - dx, m.y() - 5), QPointF(m.x() + dx, m.y()), QPointF(m.x() - dx, m.y() + 5)}));
}

// The program's own images: tip dialog close button, the tip error icon, tab close and scroll buttons.
void drawProgramImages(const QString& dir)
{
    const QSize close(29, 22);
    // Returns a drawing function for one face of the button. It holds copies of the colours,
    // because it is called after the parameters are gone.
    const auto closeFace = [](const QColor& face, const QColor& mark) {
        return [face, mark](QPainter& p, const QRectF& r) {
            if (face.alpha() > 0)
                p.fillRect(r, face);
            p.setPen(QPen(mark, 1.4, Qt::SolidLine, Qt::RoundCap));
            // The same cross of 9 x 9 around (14.5, 11) as on the title-bar close button.
            p.drawLine(QPointF(10, 6.5), QPointF(19, 15.5));
            p.drawLine(QPointF(19, 6.5), QPointF(10, 15.5));
        };
    };
    // A transparent face has alpha 0, so the fill is skipped and only the white cross lies on the
    // clear canvas.
    save(dir + QStringLiteral("closedefault.png"), close, closeFace(Qt::transparent, Qt::white));
    save(dir + QStringLiteral("Close_Enter.png"), close, closeFace(kRed, Qt::white));
    save(dir + QStringLiteral("Close_Down.png"), close, closeFace(kRed.darker(130), Qt::white));
    save(dir + QStringLiteral("tips_error.png"), QSize(16, 16), [](QPainter& p, const QRectF& r) {
        disc(p, r, kRed);
        glyph(p, r, QStringLiteral("!"));
    });
    save(dir + QStringLiteral("TabBar-close.png"), QSize(12, 12),
         [](QPainter& p, const QRectF& r) { cross(p, r, kGlyph, 3, 1.4); });
    save(dir + QStringLiteral("seeMore.png"), QSize(16, 16), [](QPainter& p, const QRectF&) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGlyph);
        // Three dots at x = 3.5, 8 and 12.5, evenly spread about the middle of the 16 pixels.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(3.5 + 4.5 * i, 8), 1.5, 1.5);
    });
    const QSize arrow(16, 16);
    const QColor grey(0xC8, 0xC8, 0xC8);
    save(dir + QStringLiteral("left.png"), arrow,
         [](QPainter& p, const QRectF& r) { chevron(p, r, -1, kGlyph); });
    save(dir + QStringLiteral("left_gray.png"), arrow,
         [grey](QPainter& p, const QRectF& r) { chevron(p, r, -1, grey); });
    save(dir + QStringLiteral("right.png"), arrow,
         [](QPainter& p, const QRectF& r) { chevron(p, r, 1, kGlyph); });
    save(dir + QStringLiteral("right_gray.png"), arrow,
         [grey](QPainter& p, const QRectF& r) { chevron(p, r, 1, grey); });
}
} // namespace

int main(int argc, char** argv)
{
    // Needed because drawing text with QPainter requires a running GUI application. It also takes
    // Qt's own options such as -platform out of argc, so the check below sees only what is left.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvx_skin_images <data folder>\n");
        return 2;
    }
    // Made absolute so that a relative folder is resolved once, against the working directory.
    const QString data = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    drawSkin(data + QStringLiteral("/Skin/default/images/"));
    drawCheckOut(data + QStringLiteral("/images/checkOut/"));
    drawProgramImages(data + QStringLiteral("/images/"));
    return 0;
}
