/*
 * Builds the standard arrow blocks as unit shapes from lines, filled quads, arcs and discs, and
 * computes the transform that puts such a shape into a drawing. Both name queries reduce the block
 * name to the same form first, so they agree on case and underscore. The output shape is emptied
 * once and the small helpers only append to it, so that one arrow can combine several of them,
 * such as a circle and a tail.
 */
#include "ArrowheadShape.h"

#include "CadMath.h"
#include "DxfDocument.h"

#include <cmath>

namespace wqcad {

namespace {

void closedOutline(ArrowheadShape& s)
{
    // The half width is 1/6 at length 1, so an arrow of size 3 is 1 wide at its back.
    const Vec2 tip{0.0, 0.0}, upper{-1.0, 1.0 / 6.0}, lower{-1.0, -1.0 / 6.0};
    s.lines.emplace_back(tip, upper);
    s.lines.emplace_back(upper, lower);
    s.lines.emplace_back(lower, tip);
}

void open(ArrowheadShape& s, Vec2 back)
{
    const Vec2 tip{0.0, 0.0};
    s.lines.emplace_back(tip, back);
    s.lines.emplace_back(tip, Vec2{back.x, -back.y});
}

void circle(ArrowheadShape& s, double radius)
{
    s.arcs.push_back({Vec2{0.0, 0.0}, radius, 0.0, kTwoPi});
}

// The piece of the line from the edge of a shape of that half size back to the arrow's length.
void tail(ArrowheadShape& s, double from)
{
    s.lines.emplace_back(Vec2{-from, 0.0}, Vec2{-1.0, 0.0});
}

void box(ArrowheadShape& s, bool filled)
{
    const Vec2 c[4] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    if (filled) {
        s.solids.push_back({c[0], c[1], c[2], c[3]});
    } else {
        for (int k = 0; k < 4; ++k)
            s.lines.emplace_back(c[k], c[(k + 1) % 4]);
    }
    tail(s, 0.5);
}

void datum(ArrowheadShape& s, bool filled)
{
    // With the back corner at distance 1, a half height of tan 30° = 0.577 makes the triangle
    // equilateral: each side is 1.155 long.
    const double h = std::tan(kPi / 6.0);
    const Vec2 upper{0.0, h}, lower{0.0, -h}, back{-1.0, 0.0};
    if (filled) {
        // Solids have four corners, so the triangle repeats its last one.
        s.solids.push_back({upper, lower, back, back});
    } else {
        s.lines.emplace_back(upper, lower);
        s.lines.emplace_back(lower, back);
        s.lines.emplace_back(back, upper);
    }
}

// The name of a standard arrow block without case and without its leading underscore.
std::string standardName(const std::string& blockName)
{
    std::string n = DxfDocument::upper(blockName);
    // Only one underscore goes. A name that is just "_" becomes empty and so counts as the closed
    // filled arrow.
    if (!n.empty() && n[0] == '_')
        n.erase(0, 1);
    return n;
}

} // namespace

bool ArrowheadShape::letsDimensionLineRunOn(const std::string& blockName)
{
    const std::string n = standardName(blockName);
    return n == "OBLIQUE" || n == "ARCHTICK" || n == "INTEGRAL" || n == "NONE";
}

bool ArrowheadShape::standard(const std::string& blockName, ArrowheadShape& out)
{
    // Cleared before the name is looked at: an unknown name leaves an empty shape, not the
    // caller's old one.
    out = ArrowheadShape();
    const std::string n = standardName(blockName);
    if (n.empty() || n == "CLOSEDFILLED") {
        out.solids.push_back(
            {Vec2{0.0, 0.0}, Vec2{-1.0, 1.0 / 6.0}, Vec2{-1.0, -1.0 / 6.0}, Vec2{-1.0, -1.0 / 6.0}});
    } else if (n == "CLOSEDBLANK") {
        closedOutline(out);
    } else if (n == "CLOSED") {
        closedOutline(out);
        // From 0 the tail starts at the tip and runs through the outline as its middle line.
        tail(out, 0.0);
    } else if (n == "OPEN") {
        open(out, {-1.0, 1.0 / 6.0});
    } else if (n == "OPEN30") {
        // The half angle is 15°, giving 30° between the two strokes.
        open(out, {-1.0, std::tan(kPi / 12.0)});
    } else if (n == "OPEN90") {
        open(out, {-0.5, 0.5});
    } else if (n == "OBLIQUE") {
        out.lines.emplace_back(Vec2{-0.5, -0.5}, Vec2{0.5, 0.5});
    } else if (n == "ARCHTICK") {
        // The oblique stroke, drawn 0.15 wide.
        const double w = 0.15 / 2.0 / std::sqrt(2.0);
        // The offset (w, -w) is square to the stroke and 0.075 long, with w = 0.053; one on each
        // side makes the width 0.15.
        out.solids.push_back({Vec2{-0.5 + w, -0.5 - w}, Vec2{0.5 + w, 0.5 - w}, Vec2{0.5 - w, 0.5 + w},
                              Vec2{-0.5 - w, -0.5 + w}});
    } else if (n == "DOT") {
        out.discs.push_back({Vec2{0.0, 0.0}, 0.5});
        tail(out, 0.5);
    } else if (n == "DOTSMALL") {
        out.discs.push_back({Vec2{0.0, 0.0}, 1.0 / 16.0});
    } else if (n == "DOTBLANK") {
        circle(out, 0.5);
        tail(out, 0.5);
    } else if (n == "SMALL") {
        circle(out, 1.0 / 16.0);
    } else if (n == "ORIGIN") {
        circle(out, 0.5);
        tail(out, 0.0);
    } else if (n == "ORIGIN2") {
        circle(out, 0.5);
        circle(out, 0.25);
        tail(out, 0.5);
    } else if (n == "BOXFILLED" || n == "BOXBLANK") {
        box(out, n == "BOXFILLED");
    } else if (n == "DATUMFILLED" || n == "DATUMBLANK") {
        datum(out, n == "DATUMFILLED");
    } else if (n == "INTEGRAL") {
        // Two quarter circles meet at the origin and form an S. Its ends lie at (-0.354, -0.354)
        // and (0.354, 0.354), 1 apart.
        const double r = std::sqrt(0.125);
        out.arcs.push_back({Vec2{-r, 0.0}, r, -kPi / 2.0, kPi / 2.0});
        out.arcs.push_back({Vec2{r, 0.0}, r, kPi / 2.0, kPi / 2.0});
    } else if (n != "NONE") {
        // "NONE" does not come here: it succeeds with an empty shape, which callers must tell
        // apart from an unknown name.
        return false;
    }
    return true;
}

Affine2d ArrowheadShape::placement(Vec2 tip, Vec2 dir, double size)
{
    // Only the angle of dir is used, so its length does not change the arrow's size.
    return Affine2d::translation(tip.x, tip.y) * Affine2d::rotation(std::atan2(dir.y, dir.x)) *
           Affine2d::scaling(size, size);
}

} // namespace wqcad
