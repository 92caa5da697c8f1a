/*
 * Converts a glyph's absolute grid points into relative pen moves, one signed byte per axis. Each
 * shape is wrapped in prelude and epilogue, so it draws scaled but leaves the scale as it found
 * it. Between them the pen starts at the left bound on the baseline and must end, lifted, at the
 * advance on the baseline, where the next character begins.
 */
#include "HersheyShape.h"

#include "JhfFont.h"

#include <initializer_list>

namespace {

constexpr int kBaseline = 9;

void append(QByteArray& b, std::initializer_list<int> bytes)
{
    for (int v : bytes)
        b.append(char(v));
}

// Pen up, scale by 128 / 5 / 63 = 128/315.
void prelude(QByteArray& b)
{
    // 315 does not fit in one byte, so the division is done by 5 and then by 63.
    append(b, {2, 4, 128, 3, 5, 3, 63});
}

// The scale back to 1, and the end.
void epilogue(QByteArray& b)
{
    append(b, {4, 63, 4, 5, 3, 128, 0});
}

bool fits(int d)
{
    return d >= -127 && d <= 127;
}

void offset(QByteArray& b, int dx, int dy)
{
    b.append(char(8));
    b.append(char(dx));
    b.append(char(dy));
}

} // namespace

bool HersheyShape::encode(const JhfGlyph& glyph, QByteArray& codes, QString* error)
{
    QByteArray b;
    prelude(b);
    int x = 0, y = 0;
    for (const auto& stroke : glyph.strokes) {
        if (stroke.size() < 2)
            continue;
        for (size_t i = 0; i < stroke.size(); ++i) {
            const int px = stroke[i].x() - glyph.left;
            // Flips y to grow upwards: a capital's top at y = -12 becomes 9 + 12 = 21.
            const int py = kBaseline - stroke[i].y();
            const int dx = px - x, dy = py - y;
            if (!fits(dx) || !fits(dy)) {
                *error = QStringLiteral("a step of (%1, %2) is too long for a shape").arg(dx).arg(dy);
                return false;
            }
            if (i == 0) {
                offset(b, dx, dy);
                b.append(char(1)); // pen down
                b.append(char(9));
            } else if (dx != 0 || dy != 0) {
                // A zero step is dropped, because the pair (0, 0) ends the list of code 9.
                b.append(char(dx));
                b.append(char(dy));
            }
            x = px;
            y = py;
        }
        b.append(char(0));
        b.append(char(0));
        b.append(char(2)); // pen up
    }
    const int advance = glyph.right - glyph.left;
    if (!fits(advance - x) || !fits(-y)) {
        *error = QStringLiteral("the advance of %1 is too long for a shape").arg(advance);
        return false;
    }
    offset(b, advance - x, -y);
    epilogue(b);
    codes = b;
    return true;
}

QByteArray HersheyShape::diameter()
{
    // Circle of radius 9 about (11, 10), from the baseline to just below the capitals' height; the stroke
    // from (0, -1) to (22, 21); advance 22.
    QByteArray b;
    prelude(b);
    // Starts at the circle's rightmost point, 11 + 9 = 20, where octant 0 begins and the full arc
    // also ends.
    offset(b, 20, 10);
    b.append(char(1));
    b.append(char(10));
    b.append(char(9));
    b.append(char(0x00)); // start octant 0, eight octants, counter-clockwise
    b.append(char(2));
    offset(b, -20, -11);
    b.append(char(1));
    offset(b, 22, 22);
    b.append(char(2));
    offset(b, 0, -21);
    epilogue(b);
    return b;
}
