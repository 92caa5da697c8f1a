// Entity geometry: every kind, block references in world coordinates, mirrored coordinate systems.

#include "TestSupport.h"

namespace {

// Records come in the order of the entities in the file, and entityIndex counts those entities
// from 0, so the arc as third entity has index 2.
TEST(Geometry, LineCircleArc)
{
    const auto recs =
        modelRecords(dxfEntities(line(1, 2, 3, 4) + G(0, "CIRCLE") + G(8, "0") + G(10, 5.0) + G(20, 6.0) +
                                 G(30, 0.0) + G(40, 2.5) + G(0, "ARC") + G(8, "0") + G(10, 0.0) + G(20, 0.0) +
                                 G(30, 0.0) + G(40, 2.0) + G(50, 0.0) + G(51, 90.0)));
    // The size is asserted, not expected, because a failed ASSERT leaves the test before the
    // indexing below can run past the end of the vector.
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].kind, WQ_KIND_LINE);
    EXPECT_PT(recs[0].points[0], 1, 2);
    EXPECT_PT(recs[0].points[1], 3, 4);
    EXPECT_FALSE(recs[0].points[0].hasBulge);
    EXPECT_EQ(recs[1].kind, WQ_KIND_CIRCLE);
    EXPECT_PT(recs[1].points[0], 5, 6);
    EXPECT_DOUBLE_EQ(recs[1].radius, 2.5);
    EXPECT_EQ(recs[2].kind, WQ_KIND_ARC);
    // An arc's points are its centre, start and end: radius 2 about (0, 0) at 0 and 90 degrees
    // gives (2, 0) and (0, 2). The file's angles are in degrees, the record's sweep in radians.
    EXPECT_PT(recs[2].points[0], 0, 0);
    EXPECT_PT(recs[2].points[1], 2, 0);
    EXPECT_PT(recs[2].points[2], 0, 2);
    EXPECT_NEAR(recs[2].sweep, kPi / 2, 1e-12);
    EXPECT_EQ(recs[0].entityIndex, 0);
    EXPECT_EQ(recs[2].entityIndex, 2);
}

TEST(Geometry, ArcAcrossZeroAndMirroredByExtrusion)
{
    const auto recs = modelRecords(dxfEntities(
        G(0, "ARC") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 1.0) + G(50, 270.0) +
        G(51, 90.0) + G(0, "ARC") + G(8, "0") + G(10, 3.0) + G(20, 0.0) + G(30, 0.0) + G(40, 2.0) +
        G(50, 0.0) + G(51, 90.0) + G(210, 0.0) + G(220, 0.0) + G(230, -1.0)));
    ASSERT_EQ(recs.size(), 2u);
    // From 270 to 90 degrees the end angle is smaller than the start, so a full turn is added: 90
    // - 270 + 360 = 180 degrees, which is pi.
    EXPECT_NEAR(recs[0].sweep, kPi, 1e-12);
    EXPECT_PT(recs[0].points[1], 0, -1);
    EXPECT_PT(recs[0].points[2], 0, 1);
    // (0,0,-1) mirrors x: the centre goes to (-3, 0) and the arc runs from (0-3... ) counter-clockwise again.
    EXPECT_PT(recs[1].points[0], -3, 0);
    // Before mirroring, the arc runs from (5, 0) to (3, 2) about (3, 0). Negating x gives (-5, 0)
    // and (-3, 2) and turns the direction clockwise, so start and end change places to keep the
    // sweep positive.
    EXPECT_PT(recs[1].points[1], -3, 2);
    EXPECT_PT(recs[1].points[2], -5, 0);
    EXPECT_NEAR(recs[1].sweep, kPi / 2, 1e-12);
}

// Group 42 belongs to the vertex whose 10 and 20 come before it, so only the first vertex has a
// bulge. A bulge is the tangent of a quarter of the arc's angle, which makes 1.0 a half circle.
TEST(Geometry, LwPolylineWithBulgeAndClosedFlag)
{
    const auto recs = modelRecords(dxfEntities(G(0, "LWPOLYLINE") + G(8, "0") + G(90, 3) + G(70, 1) +
                                               G(10, 0.0) + G(20, 0.0) + G(42, 1.0) + G(10, 2.0) +
                                               G(20, 0.0) + G(10, 2.0) + G(20, 2.0)));
    ASSERT_EQ(recs.size(), 1u);
    const Rec& r = recs[0];
    EXPECT_EQ(r.kind, WQ_KIND_POLYLINE);
    // The closing edge is told by the flag alone; the first vertex is not repeated at the end, so
    // the count stays 3.
    EXPECT_EQ(r.count, 3);
    EXPECT_TRUE(r.closed);
    ASSERT_EQ(r.vertices.size(), 3u);
    EXPECT_TRUE(r.vertices[0].hasBulge);
    EXPECT_DOUBLE_EQ(r.vertices[0].bulge, 1.0);
    EXPECT_FALSE(r.vertices[1].hasBulge);
    EXPECT_PT(r.vertices[2], 2, 2);
}

TEST(Geometry, OldStylePolylineWithVertices)
{
    // The 10, 20 and 30 of the POLYLINE itself are not a vertex: the three VERTEX entities up to
    // SEQEND give the count of 3. The line after it shows that reading goes on properly behind
    // SEQEND.
    const QByteArray pl = G(0, "POLYLINE") + G(8, "0") + G(66, 1) + G(70, 0) + G(10, 0.0) + G(20, 0.0) +
                          G(30, 0.0) + G(0, "VERTEX") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(42, -0.5) +
                          G(0, "VERTEX") + G(8, "0") + G(10, 4.0) + G(20, 0.0) + G(0, "VERTEX") + G(8, "0") +
                          G(10, 4.0) + G(20, 3.0) + G(0, "SEQEND") + G(8, "0");
    const auto recs = modelRecords(dxfEntities(pl + line(0, 0, 1, 1)));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].kind, WQ_KIND_POLYLINE);
    ASSERT_EQ(recs[0].count, 3);
    EXPECT_DOUBLE_EQ(recs[0].vertices[0].bulge, -0.5);
    EXPECT_FALSE(recs[0].closed);
    EXPECT_EQ(recs[1].entityIndex, 1) << "the vertices belong to the polyline";
}

TEST(Geometry, SplineAndEllipseArriveAsCurves)
{
    // Clamped cubic Bezier from (0,0) to (3,0).
    QByteArray spline = G(0, "SPLINE") + G(8, "0") + G(70, 8) + G(71, 3) + G(72, 8) + G(73, 4) + G(74, 0);
    // A spline needs as many knots as control points plus degree plus one, here 4 + 3 + 1 = 8.
    // Repeating each end knot four times makes the curve start and end exactly on its outer
    // control points.
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1})
        spline += G(40, k);
    for (auto p : {std::pair<double, double>{0, 0}, {1, 2}, {2, 2}, {3, 0}})
        spline += G(10, p.first) + G(20, p.second) + G(30, 0.0);
    // The centre is (10, 0), the major axis (4, 0) is relative to it, and the ratio 0.5 makes the
    // minor half axis 2. This gives the divisors 16 and 4 in the check below; the full parameter
    // range 0 to 2 pi makes the curve closed.
    const QByteArray ellipse = G(0, "ELLIPSE") + G(8, "0") + G(10, 10.0) + G(20, 0.0) + G(30, 0.0) +
                               G(11, 4.0) + G(21, 0.0) + G(31, 0.0) + G(40, 0.5) + G(41, 0.0) +
                               G(42, 2 * kPi);
    const auto recs = modelRecords(dxfEntities(spline + ellipse));
    ASSERT_EQ(recs.size(), 2u);
    const Rec& s = recs[0];
    EXPECT_EQ(s.kind, WQ_KIND_CURVE);
    ASSERT_GE(s.count, 2);
    EXPECT_PT(s.vertices.front(), 0, 0);
    EXPECT_PT(s.vertices.back(), 3, 0);
    // The control points' x values 0, 1, 2, 3 are evenly spaced, so x grows linearly with t and t
    // can be read back from each vertex. Only the vertices are checked here, not the pieces
    // between them.
    for (const Pt& p : s.vertices) {
        // Bezier: x(t) = 3t, y(t) = 6t(1-t) for these control points.
        const double t = p.x / 3.0;
        EXPECT_NEAR(p.y, 6 * t * (1 - t), 0.01);
    }
    const Rec& e = recs[1];
    EXPECT_EQ(e.kind, WQ_KIND_CURVE);
    EXPECT_TRUE(e.closed);
    ASSERT_GE(e.count, 4);
    for (const Pt& p : e.vertices)
        EXPECT_NEAR((p.x - 10) * (p.x - 10) / 16 + p.y * p.y / 4, 1.0, 1e-9);
}

TEST(Geometry, QuadCornersRunAroundTheOutline)
{
    // The two entities list the same square differently. SOLID gives its corners in a zigzag, with
    // (0, 1) third and (1, 1) fourth, while 3DFACE runs around the outline. Only the SOLID's last
    // two corners must be swapped; without that its outline would cross itself.
    const auto recs = modelRecords(dxfEntities(
        G(0, "SOLID") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 0.0) + G(12, 0.0) +
        G(22, 1.0) + G(13, 1.0) + G(23, 1.0) + G(0, "3DFACE") + G(8, "0") + G(10, 0.0) + G(20, 0.0) +
        G(11, 1.0) + G(21, 0.0) + G(12, 1.0) + G(22, 1.0) + G(13, 0.0) + G(23, 1.0)));
    ASSERT_EQ(recs.size(), 2u);
    for (const Rec& r : recs) {
        EXPECT_EQ(r.kind, WQ_KIND_QUAD);
        ASSERT_EQ(r.points.size(), 4u);
        EXPECT_PT(r.points[0], 0, 0);
        EXPECT_PT(r.points[1], 1, 0);
        EXPECT_PT(r.points[2], 1, 1);
        EXPECT_PT(r.points[3], 0, 1);
    }
}

TEST(Geometry, PointXLineAndRayInWorldCoordinates)
{
    auto construction = [](const char* type, double x, double y, double dx, double dy) {
        return G(0, type) + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0) + G(11, dx) + G(21, dy) + G(31, 0.0);
    };
    const QByteArray own = G(0, "POINT") + G(8, "0") + G(10, 1.0) + G(20, 2.0) + G(30, 0.0) +
                           construction("XLINE", 3, 4, 0, 2) + construction("RAY", -1, 0, 3, 4);
    // The block at (10, 5), scaled 2 and turned a quarter: (x, y) goes to (10 - 2y, 5 + 2x).
    DxfParts p;
    p.blocks = block("B", own);
    p.entities = own + insert("B", 10, 5, 2.0, 90.0);
    const auto recs = modelRecords(dxf(p));
    struct Want
    {
        int kind;
        // The points' x1 and y1 are fillers that the loop does not compare, since a POINT record
        // has only one point.
        double x0, y0, x1, y1; // point0; point1 the base point plus the unit direction
    };
    // The second row is the first one seen through the reference. The ray's base (-1, 0) goes to
    // (10, 5 - 2) = (10, 3). Its direction (3, 4) has the unit vector (0.6, 0.8), turned to (-0.8,
    // 0.6), so the second point is (9.2, 3.6). The scale of 2 moves the base but does not lengthen
    // the direction.
    const Want want[] = {
        {WQ_KIND_POINT, 1, 2, 0, 0}, {WQ_KIND_XLINE, 3, 4, 3, 5},   {WQ_KIND_RAY, -1, 0, -0.4, 0.8},
        {WQ_KIND_POINT, 6, 7, 0, 0}, {WQ_KIND_XLINE, 2, 11, 1, 11}, {WQ_KIND_RAY, 10, 3, 9.2, 3.6},
    };
    ASSERT_EQ(recs.size(), std::size(want));
    for (size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recs[i].kind, want[i].kind);
        ASSERT_EQ(recs[i].points.size(), want[i].kind == WQ_KIND_POINT ? 1u : 2u);
        EXPECT_PT(recs[i].points[0], want[i].x0, want[i].y0);
        if (want[i].kind != WQ_KIND_POINT)
            EXPECT_PT(recs[i].points[1], want[i].x1, want[i].y1);
    }
    // The three entities drawn directly take indices 0 to 2, so the reference is 3, and what its
    // block draws carries the index of the reference.
    EXPECT_EQ(recs[5].entityIndex, 3);
}

TEST(Geometry, ConstructionLineAlongTheViewingDirectionHasNoRecord)
{
    // The direction (0, 0, 1) has no length left in the xy plane, so no unit vector can be formed
    // from it. The line that follows must still arrive.
    const auto recs =
        modelRecords(dxfEntities(G(0, "XLINE") + G(8, "0") + G(10, 1.0) + G(20, 1.0) + G(30, 0.0) +
                                 G(11, 0.0) + G(21, 0.0) + G(31, 1.0) + line(0, 0, 1, 0)));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].kind, WQ_KIND_LINE);
}

TEST(Geometry, InsertScaledRotatedAndNested)
{
    DxfParts p;
    // Block A is used both directly and inside B. Through B its line is moved by 1 and then by
    // 100, which gives (101, 0) to (102, 0).
    p.blocks = block("A", line(0, 0, 1, 0), 0, 0) + block("B", insert("A", 1, 0), 0, 0) +
               block("BASE", line(5, 5, 6, 5), 5, 5);
    p.entities = insert("A", 10, 5, 2.0, 90.0) + insert("B", 100, 0) + insert("BASE", 0, 0);
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_PT(recs[0].points[0], 10, 5);
    // The end (1, 0) is scaled to (2, 0), turned to (0, 2) and then moved by (10, 5).
    EXPECT_PT(recs[0].points[1], 10, 7);
    EXPECT_EQ(recs[0].depth, 1);
    EXPECT_EQ(recs[0].sourceType, "LINE");
    EXPECT_PT(recs[1].points[0], 101, 0);
    EXPECT_PT(recs[1].points[1], 102, 0);
    // Depth counts the references passed through, while entityIndex stays that of the outermost
    // one in the model, here the insert of B.
    EXPECT_EQ(recs[1].depth, 2);
    EXPECT_EQ(recs[1].entityIndex, 1);
    EXPECT_PT(recs[2].points[0], 0, 0); // the base point lands on the insertion point
}

TEST(Geometry, MirroredInsertKeepsArcsCounterClockwise)
{
    DxfParts p;
    p.blocks = block("ARCS", G(0, "ARC") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 1.0) + G(50, 0.0) +
                                 G(51, 90.0) + G(0, "LWPOLYLINE") + G(8, "0") + G(90, 2) + G(70, 0) +
                                 G(10, 0.0) + G(20, 0.0) + G(42, 0.5) + G(10, 1.0) + G(20, 0.0));
    // A scale of -1 in x alone mirrors the block.
    p.entities =
        G(0, "INSERT") + G(8, "0") + G(2, "ARCS") + G(10, 0.0) + G(20, 0.0) + G(41, -1.0) + G(42, 1.0);
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 2u);
    // The arc from (1, 0) to (0, 1) lands on (-1, 0) and (0, 1) running clockwise, so its ends are
    // swapped. The polyline keeps its vertex order instead, and its bulge changes sign.
    EXPECT_PT(recs[0].points[1], 0, 1);
    EXPECT_PT(recs[0].points[2], -1, 0);
    EXPECT_DOUBLE_EQ(recs[1].vertices[0].bulge, -0.5);
}

TEST(Geometry, NonUniformScaleTurnsCirclesIntoCurves)
{
    DxfParts p;
    p.blocks = block("C", G(0, "CIRCLE") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 1.0));
    // Scales of 2 and 1 turn the unit circle into an ellipse with half axes 2 and 1, which a
    // centre and one radius can't describe.
    p.entities = G(0, "INSERT") + G(8, "0") + G(2, "C") + G(10, 0.0) + G(20, 0.0) + G(41, 2.0) + G(42, 1.0);
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].kind, WQ_KIND_CURVE);
    EXPECT_TRUE(recs[0].closed);
    for (const Pt& q : recs[0].vertices)
        EXPECT_NEAR(q.x * q.x / 4 + q.y * q.y, 1.0, 1e-9);
}

TEST(Geometry, MinsertArray)
{
    DxfParts p;
    p.blocks = block("H", G(0, "CIRCLE") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 0.5));
    // The appended pairs make the reference an array: 3 columns (70) spaced 10 (44) and 2 rows
    // (71) spaced 5 (45), so 6 circles. Columns run fastest, which puts the second row's first
    // circle at index 3.
    p.entities = insert("H", 0, 0, 1.0, 90.0) + G(70, 3) + G(71, 2) + G(44, 10.0) + G(45, 5.0);
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 6u);
    // Columns run along the rotated x axis (world y), rows along the rotated y axis (world -x).
    EXPECT_PT(recs[0].points[0], 0, 0);
    EXPECT_PT(recs[1].points[0], 0, 10);
    EXPECT_PT(recs[2].points[0], 0, 20);
    EXPECT_PT(recs[3].points[0], -5, 0);
    for (const Rec& r : recs)
        EXPECT_EQ(r.entityIndex, 0);
}

TEST(Geometry, DimensionAndTableDrawFromTheirBlocks)
{
    DxfParts p;
    p.blocks = block("*D1", line(0, 0, 10, 0) + G(0, "MTEXT") + G(8, "0") + G(10, 5.0) + G(20, 1.0) +
                                G(40, 1.0) + G(1, "10")) +
               block("*T1", line(0, 0, 4, 0));
    // The dimension's block is already in the drawing's coordinates, while the table's is placed
    // at (50, 50). The table's direction (0, 1) turns it a quarter, so its line's end (4, 0) lands
    // at (50, 54).
    p.entities = G(0, "DIMENSION") + G(8, "0") + G(2, "*D1") + G(10, 0.0) + G(20, 0.0) + G(70, 0) +
                 G(0, "ACAD_TABLE") + G(8, "0") + G(100, "AcDbBlockReference") + G(2, "*T1") + G(10, 50.0) +
                 G(20, 50.0) + G(100, "AcDbTable") + G(11, 0.0) + G(21, 1.0);
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].kind, WQ_KIND_LINE);
    EXPECT_EQ(recs[1].kind, WQ_KIND_MTEXT);
    EXPECT_EQ(recs[1].text, QStringLiteral("10"));
    EXPECT_PT(recs[2].points[0], 50, 50);
    EXPECT_PT(recs[2].points[1], 50, 54); // the table direction turns its block
}

// A MESH is drawn as a polyface mesh is: each face as the closed outline of its vertices, in world
// coordinates, moved with the reference it lies in.
TEST(Geometry, MeshFacesArriveAsClosedOutlines)
{
    DxfParts p;
    p.blocks = block("M", mesh());
    p.entities = mesh() + insert("M", 100, 0);
    const auto recs = modelRecords(dxf(p));
    // Four faces from the mesh drawn directly, then four from the reference, so indices 4 to 7 are
    // those moved by 100.
    ASSERT_EQ(recs.size(), 8u);
    for (const Rec& r : recs) {
        EXPECT_EQ(r.kind, WQ_KIND_POLYLINE);
        EXPECT_TRUE(r.closed);
        EXPECT_EQ(r.sourceType, "MESH");
    }
    expectVertices(recs[0], {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    expectVertices(recs[3], {{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    EXPECT_EQ(recs[3].entityIndex, 0);
    expectVertices(recs[5], {{110, 0}, {120, 0}, {120, 10}, {110, 10}});
    EXPECT_EQ(recs[5].depth, 1);
    EXPECT_EQ(recs[5].entityIndex, 1);

    // A damaged face list: an index past the vertices is dropped, a face longer than the list ends it.
    QByteArray damaged = mesh();
    // The first face 0, 1, 4, 3 becomes 99, 1, 4, 3. With only vertices 0 to 8, the 99 goes and a
    // triangle stays.
    damaged.replace(G(93, 20) + G(90, 4) + G(90, 0), G(93, 20) + G(90, 4) + G(90, 99));
    // The fourth face now claims 1000 vertices where 4 entries are left, so three faces remain.
    // QByteArray::replace changes every match, so the edge list's (3, 4) followed by (4, 5) is
    // altered as well.
    damaged.replace(G(90, 4) + G(90, 4) + G(90, 5), G(90, 1000) + G(90, 4) + G(90, 5));
    const auto left = modelRecords(dxfEntities(damaged));
    ASSERT_EQ(left.size(), 3u);
    expectVertices(left[0], {{10, 0}, {10, 10}, {0, 10}});
}

TEST(Geometry, LeaderPathWithArrowhead)
{
    // Group 71 turns the arrowhead on and 72 chooses straight segments. The arrow's tip is the
    // first vertex, so the list's order decides which end it sits on.
    const auto recs =
        modelRecords(dxfEntities(G(0, "LEADER") + G(8, "0") + G(71, 1) + G(72, 0) + G(76, 3) + G(10, 0.0) +
                                 G(20, 0.0) + G(10, 5.0) + G(20, 5.0) + G(10, 10.0) + G(20, 5.0)));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].kind, WQ_KIND_PATH);
    EXPECT_EQ(recs[0].count, 3);
    EXPECT_EQ(recs[1].kind, WQ_KIND_QUAD);
    EXPECT_PT(recs[1].points[0], 0, 0);
}

TEST(Geometry, SelfReferencingBlocksEnd)
{
    DxfParts p;
    // LOOP reaches itself in two ways, directly and through OTHER. Both are cut off, so only the
    // line from the first entry into LOOP is left.
    p.blocks = block("LOOP", line(0, 0, 1, 0) + insert("LOOP", 1, 0) + insert("OTHER", 0, 1)) +
               block("OTHER", insert("LOOP", 0, 2));
    p.entities = insert("LOOP", 0, 0);
    auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok());
    int32_t rc = 0;
    const auto recs = d->records(QStringLiteral("Model"), &rc);
    EXPECT_EQ(rc, 1) << "a block already being expanded is not entered again, directly or through another";
    EXPECT_EQ(recs.size(), 1u);
}

TEST(Geometry, LongPolylinesArriveInPieces)
{
    QByteArray pl = G(0, "LWPOLYLINE") + G(8, "0") + G(90, 70000) + G(70, 1);
    for (int i = 0; i < 70000; ++i)
        pl += G(10, static_cast<double>(i)) + G(20, 0.0);
    const auto recs = modelRecords(dxfEntities(pl));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].count, 65535);
    // The first piece holds vertices 0 to 65534. The second starts again at 65534, so that the
    // edge between the pieces isn't lost, and runs to 69999, which makes 4466 vertices.
    EXPECT_EQ(recs[1].count, 70000 - 65534);
    EXPECT_PT(recs[1].vertices[0], 65534, 0);
    // Neither long piece can close the outline by itself, so the edge from vertex 69999 back to
    // vertex 0 comes as a piece of its own.
    EXPECT_EQ(recs[2].count, 2) << "the closing edge";
    EXPECT_PT(recs[2].vertices[1], 0, 0);
}

} // namespace
