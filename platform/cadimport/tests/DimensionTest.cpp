// Dimensions whose block is missing (QCAD writes none) are drawn from their definition points.

#include "DimensionGraphics.h"
#include "DxfFixture.h"
#include "RecordCollector.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QByteArray dimension(int type, const QByteArray& points, const QByteArray& extra = {})
{
    return G(0, "DIMENSION") + G(8, "DIMS") + G(100, "AcDbDimension") + G(70, type) + points + extra;
}

QByteArray pt(int code, double x, double y)
{
    return G(code, x) + G(code + 10, y) + G(code + 20, 0.0);
}

// Metric drawing, arrows 2.5, extension lines offset 0.625 and 1.25 beyond, text 2.5, two decimals.
DxfParts metric(const QByteArray& entities)
{
    DxfParts p;
    p.header = G(9, "$MEASUREMENT") + G(70, 1);
    p.entities = entities;
    return p;
}

} // namespace

TEST(Dimension, LinearWithoutBlockIsDrawnFromItsPoints)
{
    // A horizontal dimension of the points (-21, 0) and (21, 0), its line at y = -30, text above it.
    const auto recs = modelRecords(dxf(metric(dimension(
        32, pt(10, -21.0, -30.0) + pt(11, 0.0, -28.125) + G(3, "Standard") + G(100, "AcDbAlignedDimension") +
                pt(13, -21.0, 0.0) + pt(14, 21.0, 0.0) + G(50, 0.0)))));
    const auto lines = ofKind(recs, WQ_KIND_LINE);
    ASSERT_EQ(lines.size(), 3u);
    // Extension lines leave a gap at the measured points and run past the dimension line.
    EXPECT_PT(lines[0].points[0], -21, -0.625);
    EXPECT_PT(lines[0].points[1], -21, -31.25);
    EXPECT_PT(lines[1].points[0], 21, -0.625);
    EXPECT_PT(lines[2].points[0], -21, -30);
    EXPECT_PT(lines[2].points[1], 21, -30);
    const auto arrows = ofKind(recs, WQ_KIND_QUAD);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_PT(arrows[0].points[0], -21, -30); // tips on the extension lines
    EXPECT_PT(arrows[1].points[0], 21, -30);
    EXPECT_NEAR(arrows[0].points[1].x, -21 + 2.5, 1e-9);
    const auto texts = ofKind(recs, WQ_KIND_MTEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("42"));
    EXPECT_PT(texts[0].points[0], 0, -28.125);
    EXPECT_DOUBLE_EQ(texts[0].radius, 2.5); // the height
    EXPECT_EQ(texts[0].hAlign, 1);
    EXPECT_EQ(texts[0].vAlign, 2);
    for (const Rec& r : recs) {
        EXPECT_EQ(r.sourceType, "DIMENSION");
        EXPECT_EQ(r.layer, QStringLiteral("DIMS"));
        EXPECT_EQ(r.depth, 1);
        EXPECT_EQ(r.entityIndex, 0);
    }
}

TEST(Dimension, StyleTableAndOverridesShapeTheText)
{
    DxfParts p;
    // Style "S": three decimals, decimal comma, text 4, turned with the dimension line.
    p.tables = G(0, "TABLE") + G(2, "DIMSTYLE") + G(0, "DIMSTYLE") + G(2, "S") + G(70, 0) + G(73, 0) +
               G(140, 4.0) + G(271, 3) + G(278, 44) + G(0, "ENDTAB");
    p.entities =
        // Aligned dimension of a 3-4-5 line: 5,000 along the line.
        dimension(1, pt(10, 3.0, 4.0) + pt(11, 1.5, 2.0) + G(3, "S") + pt(13, 0.0, 0.0) + pt(14, 3.0, 4.0)) +
        // Radius 5 with the text "R<>": one R only; the DSTYLE override turns the decimals to 1.
        dimension(4, pt(10, 0.0, 0.0) + pt(11, 8.0, 0.0) + G(1, "R<>") + G(3, "S") + pt(15, 5.0, 0.0),
                  G(1001, "ACAD") + G(1000, "DSTYLE") + G(1002, "{") + G(1070, 271) + G(1070, 1) +
                      G(1002, "}")) +
        // Diameter 10 with a suppressed text.
        dimension(3, pt(10, 5.0, 0.0) + pt(11, 0.0, 0.0) + G(1, " ") + pt(15, -5.0, 0.0)) +
        // Angular dimension of the two axes, the arc through (3, 3): 90 degrees.
        dimension(2, pt(10, 0.0, 0.0) + pt(11, 3.0, 3.0) + pt(13, 0.0, 0.0) + pt(14, 10.0, 0.0) +
                         pt(15, 0.0, 10.0) + pt(16, 3.0, 3.0));
    const auto recs = modelRecords(dxf(p));
    const auto texts = ofKind(recs, WQ_KIND_MTEXT);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("5,000"));
    EXPECT_DOUBLE_EQ(texts[0].radius, 4.0);
    EXPECT_NEAR(texts[0].rotation, std::atan2(4.0, 3.0), 1e-6);
    EXPECT_EQ(texts[1].text, QStringLiteral("R5,0"));
    EXPECT_EQ(texts[2].text, QString::fromUtf8("90\u00B0"));
    const auto arcs = ofKind(recs, WQ_KIND_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_PT(arcs[0].points[0], 0, 0);
    EXPECT_NEAR(arcs[0].radius, std::sqrt(18.0), 1e-9);
    EXPECT_NEAR(arcs[0].sweep, M_PI / 2, 1e-9);
    // The radius line runs from the arc out to the text, the diameter across the circle.
    const auto lines = ofKind(recs, WQ_KIND_LINE);
    bool radiusLine = false, diameterLine = false;
    for (const Rec& l : lines) {
        radiusLine =
            radiusLine || (std::fabs(l.points[0].x - 5) < 1e-9 && std::fabs(l.points[1].x - 8) < 1e-9);
        diameterLine =
            diameterLine || (std::fabs(l.points[0].x + 5) < 1e-9 && std::fabs(l.points[1].x - 5) < 1e-9);
    }
    EXPECT_TRUE(radiusLine);
    EXPECT_TRUE(diameterLine);
}

TEST(Dimension, InBlockReferenceFollowsTheReference)
{
    DxfParts p = metric({});
    p.blocks = block(
        "B", dimension(0, pt(10, 0.0, -10.0) + pt(11, 5.0, -8.0) + pt(13, 0.0, 0.0) + pt(14, 10.0, 0.0)));
    p.entities = insert("B", 100.0, 0.0, 2.0);
    const auto recs = modelRecords(dxf(p));
    const auto texts = ofKind(recs, WQ_KIND_MTEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("10")); // measured in the block
    EXPECT_PT(texts[0].points[0], 110, -16);
    EXPECT_DOUBLE_EQ(texts[0].radius, 5.0);
    EXPECT_EQ(texts[0].depth, 2);
}

TEST(Dimension, DegenerateDefinitionsDrawNothing)
{
    const auto recs = modelRecords(
        dxf(metric(dimension(4, pt(10, 1.0, 1.0) + pt(15, 1.0, 1.0)) + // radius 0
                   dimension(2, pt(10, 0.0, 0.0) + pt(13, 0.0, 1.0) + pt(14, 10.0, 1.0) + pt(15, 10.0, 0.0) +
                                    pt(16, 5.0, 5.0)) +
                   dimension(1, pt(13, 2.0, 2.0) + pt(14, 2.0, 2.0))))); // parallel legs; no length
    EXPECT_TRUE(recs.empty());
}

TEST(Dimension, NumberFormat)
{
    using wqcad::DimensionGraphics;
    EXPECT_EQ(DimensionGraphics::formatNumber(42.0, 2, '.', 0), QStringLiteral("42.00"));
    EXPECT_EQ(DimensionGraphics::formatNumber(42.0, 2, ',', 8), QStringLiteral("42"));
    EXPECT_EQ(DimensionGraphics::formatNumber(0.5, 4, '.', 12), QStringLiteral(".5"));
    EXPECT_EQ(DimensionGraphics::formatNumber(-0.0001, 2, '.', 0), QStringLiteral("0.00"));
    EXPECT_EQ(DimensionGraphics::formatNumber(1.25, 1, '.', 0), QStringLiteral("1.3"));
}

// An arc-length and a jogged radius dimension carry their picture in a block, as DIMENSION does: drawn from
// it, in the dimension's place. Without their block they draw nothing (their own points are not a
// DIMENSION's).
TEST(Dimension, ArcLengthAndJoggedRadiusAreDrawnFromTheirBlocks)
{
    const DxfParts p = newerDimensions();
    const auto recs = modelRecords(dxf(p));
    for (const Rec& r : recs) {
        EXPECT_EQ(r.layer, QStringLiteral("DIMS")) << "layer 0 in the block takes the dimension's";
        EXPECT_EQ(r.depth, 1);
        EXPECT_EQ(r.handle, r.kind == WQ_KIND_LINE ? 0xA2u : 0xA1u);
    }
    ASSERT_EQ(ofKind(recs, WQ_KIND_ARC).size(), 1u);
    EXPECT_DOUBLE_EQ(ofKind(recs, WQ_KIND_ARC)[0].radius, 11.0);
    ASSERT_EQ(ofKind(recs, WQ_KIND_TEXT).size(), 1u);
    EXPECT_EQ(ofKind(recs, WQ_KIND_TEXT)[0].text, QStringLiteral("31.42"));
    EXPECT_EQ(ofKind(recs, WQ_KIND_LINE).size(), 3u);

    DxfParts blockless = p;
    blockless.blocks.clear();
    EXPECT_TRUE(modelRecords(dxf(blockless)).empty());
}
