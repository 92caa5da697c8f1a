// The outline rule of polylines with width, which the drawing viewer and the compare views both fill.
#include "EntityGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using caddb::EntityGeometry;
using caddb::EntityPart;
using caddb::PartVertex;

namespace {

struct Outlines
{
    std::vector<QPolygonF> polygons;
    std::vector<uint32_t> segments;

    bool covers(const QPointF& p) const
    {
        for (const QPolygonF& polygon : polygons)
            if (polygon.containsPoint(p, Qt::OddEvenFill))
                return true;
        return false;
    }
    // The greatest x of the outlines.
    double right() const
    {
        double most = -1e300;
        for (const QPolygonF& polygon : polygons)
            for (const QPointF& p : polygon)
                most = std::max(most, p.x());
        return most;
    }
};

// A polyline of constant width through the points; its extents go to box when given.
Outlines outlinesOf(const std::vector<QPointF>& points, double width, bool closed = false,
                    double* box = nullptr)
{
    EntityPart part;
    part.kind = EntityPart::Polyline;
    part.count = static_cast<uint32_t>(points.size());
    part.closed = closed;
    part.widths = 1;
    std::vector<PartVertex> vertices;
    std::vector<float> widths;
    for (const QPointF& p : points) {
        vertices.push_back({p.x(), p.y(), 0.0});
        widths.insert(widths.end(), {float(width), float(width)});
    }
    Outlines o;
    EntityGeometry::appendWidthOutlines(part, vertices, widths, o.polygons, 0.0, &o.segments);
    if (box) {
        EXPECT_TRUE(EntityGeometry::addExtents(part, vertices, box));
        EntityGeometry::addWidthExtents(part, vertices, widths, box);
    }
    return o;
}

} // namespace

TEST(WidthOutline, RightAngleIsMitredAndEachSegmentHoldsItsHalfOfTheCorner)
{
    const Outlines o = outlinesOf({{0, 0}, {20, 0}, {20, 20}}, 4.0);
    ASSERT_EQ(o.polygons.size(), 2u);
    EXPECT_EQ(o.segments, (std::vector<uint32_t>{0, 1}));
    // The outer sides y = -2 and x = 22 meet at (22, -2); a bevel would stop at the line x - y = 22.
    EXPECT_TRUE(o.covers({21.8, -1.8}));
    EXPECT_NEAR(o.right(), 22.0, 1e-9);
    // Each segment's own outline reaches the tip: a view drawing them apart still closes the corner.
    for (const QPolygonF& polygon : o.polygons) {
        bool tip = false;
        for (const QPointF& p : polygon)
            tip = tip || std::hypot(p.x() - 22.0, p.y() + 2.0) < 1e-9;
        EXPECT_TRUE(tip);
    }
    EXPECT_TRUE(o.polygons[0].containsPoint({21.5, -1.8}, Qt::OddEvenFill));
    EXPECT_TRUE(o.polygons[1].containsPoint({21.8, -1.5}, Qt::OddEvenFill));
}

TEST(WidthOutline, SharpCornerPastTheLimitIsBevelledAndTheClosingCornerJoined)
{
    // A spike of about 5.7 degrees: its mitre would run some 20 half widths out.
    const Outlines spike = outlinesOf({{0, 0}, {40, 0}, {0, 4}}, 2.0);
    ASSERT_EQ(spike.polygons.size(), 2u);
    EXPECT_LT(spike.right(), 40.2) << "bevelled, not mitred";
    EXPECT_TRUE(spike.covers({40.015, -0.3})) << "the bevel closes the notch";

    // A closed square: the corner at its first vertex is mitred like the others.
    const Outlines square = outlinesOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2.0, true);
    ASSERT_EQ(square.polygons.size(), 4u);
    for (const QPointF& tip :
         {QPointF(-0.9, -0.9), QPointF(10.9, -0.9), QPointF(10.9, 10.9), QPointF(-0.9, 10.9)})
        EXPECT_TRUE(square.covers(tip)) << tip.x() << ", " << tip.y();
}

TEST(WidthOutline, ExtentsReachTheMitreTip)
{
    // A corner of 45 degrees: its tip lies some 2.6 half widths beyond the vertex.
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    const Outlines o = outlinesOf({{0, 0}, {20, 0}, {0, 20}}, 4.0, false, box);
    EXPECT_GT(o.right(), 24.0);
    EXPECT_GE(box[2], o.right());
}
