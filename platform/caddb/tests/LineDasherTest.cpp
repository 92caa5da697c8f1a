// Line types drawn in their own dashes in world units: the viewer's line work of pieces with a pattern.
#include "LineDasher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using caddb::EntityPart;
using caddb::LineDasher;
using caddb::LinePattern;
using caddb::PartVertex;

namespace {

LinePattern patternOf(std::vector<double> dashes, bool throughVertices = false)
{
    LinePattern p;
    p.dashes = std::move(dashes);
    for (double d : p.dashes)
        p.length += std::fabs(d);
    p.throughVertices = throughVertices;
    return p;
}

EntityPart linePart(double x0, double y0, double x1, double y1, const LinePattern* pattern)
{
    EntityPart p;
    p.kind = EntityPart::Line;
    p.a[0] = x0;
    p.a[1] = y0;
    p.a[2] = x1;
    p.a[3] = y1;
    p.pattern = pattern;
    return p;
}

std::string describe(const std::vector<QLineF>& lines)
{
    std::string s;
    for (const QLineF& l : lines)
        s += "(" + std::to_string(l.x1()) + "," + std::to_string(l.y1()) + ")-(" + std::to_string(l.x2()) +
             "," + std::to_string(l.y2()) + ") ";
    return s;
}

} // namespace

// Dashes, gaps and dots along a line, a polyline starting the pattern at each vertex or carrying it on, a
// pattern too small to show drawn solid, and a long line seen closely cut only where the window shows it.
TEST(LineDasher, CutsPiecesIntoTheirPatternsDashes)
{
    const LinePattern dashed = patternOf({2.0, -1.0});
    const LinePattern dotted = patternOf({2.0, -1.0, 0.0, -1.0});
    const LinePattern perSegment = patternOf({3.0, -2.0});
    const LinePattern through = patternOf({3.0, -2.0}, true);
    const std::vector<PartVertex> corner = {{0.0, 0.0, 0.0}, {4.0, 0.0, 0.0}, {4.0, 4.0, 0.0}};
    auto polyline = [](const LinePattern* pattern) {
        EntityPart p;
        p.kind = EntityPart::Polyline;
        p.first = 0;
        p.count = 3;
        p.pattern = pattern;
        return p;
    };
    const QRectF wide(-100.0, -100.0, 200.0, 200.0);
    struct Case
    {
        const char* what;
        EntityPart part;
        double pixelSize;
        QRectF window;
        bool dashes;                // drawn in dashes rather than solid
        std::vector<QLineF> expect; // the dashes
    };
    const Case cases[] = {
        {"dash and gap",
         linePart(0, 0, 10, 0, &dashed),
         0.1,
         wide,
         true,
         {{0, 0, 2, 0}, {3, 0, 5, 0}, {6, 0, 8, 0}, {9, 0, 10, 0}}},
        {"dots of a pixel",
         linePart(0, 0, 10, 0, &dotted),
         0.1,
         wide,
         true,
         {{0, 0, 2, 0}, {3, 0, 3.1, 0}, {4, 0, 6, 0}, {7, 0, 7.1, 0}, {8, 0, 10, 0}}},
        {"each polyline segment starts the pattern",
         polyline(&perSegment),
         0.1,
         wide,
         true,
         {{0, 0, 3, 0}, {4, 0, 4, 3}}},
        {"a fitted curve carries it on", polyline(&through), 0.1, wide, true, {{0, 0, 3, 0}, {4, 1, 4, 4}}},
        {"a repeat of three pixels is drawn solid", linePart(0, 0, 10, 0, &dashed), 1.0, wide, false, {}},
        {"no pattern", linePart(0, 0, 10, 0, nullptr), 0.1, wide, false, {}},
        // The pattern runs from the start far to the left; only the window (widened by two pixels) is cut.
        {"a long line seen closely",
         linePart(-1e6, 0, 1e6, 0, &dashed),
         0.1,
         QRectF(0, -1, 10, 2),
         true,
         {{-0.2, 0, 1, 0}, {2, 0, 4, 0}, {5, 0, 7, 0}, {8, 0, 10, 0}}},
        {"a line outside the window", linePart(0, 50, 10, 50, &dashed), 0.1, QRectF(0, -1, 10, 2), true, {}},
    };
    for (const Case& c : cases) {
        const LineDasher dasher(c.pixelSize, c.window);
        ASSERT_EQ(dasher.dashes(c.part), c.dashes) << c.what;
        if (!c.dashes)
            continue;
        std::vector<QLineF> out;
        std::vector<QPointF> points;
        dasher.append(c.part, corner, out, points);
        ASSERT_EQ(out.size(), c.expect.size()) << c.what << ": " << describe(out);
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].x1(), c.expect[i].x1(), 1e-6) << c.what << " dash " << i;
            EXPECT_NEAR(out[i].y1(), c.expect[i].y1(), 1e-6) << c.what << " dash " << i;
            EXPECT_NEAR(out[i].x2(), c.expect[i].x2(), 1e-6) << c.what << " dash " << i;
            EXPECT_NEAR(out[i].y2(), c.expect[i].y2(), 1e-6) << c.what << " dash " << i;
        }
    }
}

// Along a circle the dashes keep their length in world units, and together they cover its share of dashes.
TEST(LineDasher, CircleKeepsItsDashLengths)
{
    const LinePattern dashed = patternOf({2.0, -1.0});
    EntityPart circle;
    circle.kind = EntityPart::Circle;
    circle.a[2] = 30.0 / (2.0 * 3.141592653589793); // ten repeats around
    circle.pattern = &dashed;
    const LineDasher dasher(0.01, QRectF(-10, -10, 20, 20));
    ASSERT_TRUE(dasher.dashes(circle));
    std::vector<QLineF> out;
    std::vector<QPointF> points;
    dasher.append(circle, {}, out, points);
    double drawn = 0.0;
    for (const QLineF& l : out)
        drawn += l.length();
    EXPECT_NEAR(drawn, 20.0, 0.05);
}
