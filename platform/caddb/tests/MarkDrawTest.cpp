// Points, XLINEs and RAYs in the viewer's picture: points as the drawing's $PDMODE and $PDSIZE say, endless
// lines across the view at every zoom, and neither pushing the extents out.
#include "DeviceFrame.h"
#include "DxfFixture.h"

#include "EntityGeometry.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdGsLayoutHelper.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace caddb;

namespace {

constexpr int kSide = 200;

QByteArray pointAt(double x, double y)
{
    return G(0, "POINT") + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0);
}

QByteArray endless(const char* type, double x, double y, double dx, double dy)
{
    return G(0, type) + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0) + G(11, dx) + G(21, dy) + G(31, 0.0);
}

// A drawing whose extents are (0, 0)-(100, 100) besides what it adds, with the header given.
OdDbDatabasePtr readDrawing(const QTemporaryDir& dir, const QByteArray& added, const QByteArray& header = {},
                            const QByteArray& tables = {})
{
    static int serial = 0;
    DxfParts p;
    p.header = header;
    p.tables = tables;
    p.entities = line(0, 0, 1, 0) + line(99, 100, 100, 100) + added;
    const QString path = dir.filePath(QStringLiteral("d%1.dxf").arg(++serial));
    if (!writeDxfFile(path, p))
        return OdDbDatabasePtr();
    return OdDbHostAppServices().readFile(OdString(path.toStdWString()));
}

// A square view of kSide pixels fitted to the model space, as the viewer fits.
OdGsLayoutHelperPtr fittedView(const OdDbDatabasePtr& db)
{
    OdGsLayoutHelperPtr device = OdGsLayoutHelper::setupActiveLayoutViews(db.get());
    device->onSize(OdGsDCRect(0, kSide, kSide, 0));
    OdGeExtents3d ext;
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    if (ms->getGeomExtents(ext) == eOk)
        device->activeView()->zoomExtents(ext.minPoint(), ext.maxPoint());
    return device;
}

QImage frameOf(const OdGsLayoutHelperPtr& device)
{
    return caddb::frameOf(device, kSide, kSide);
}

QPointF deviceOf(const OdGsLayoutHelperPtr& device, double x, double y)
{
    const OdGePoint3d p = device->activeView()->worldToDeviceMatrix() * OdGePoint3d(x, y, 0);
    return {p.x, p.y};
}

// Whether a pixel of the 3 x 3 about a device point is lit.
bool litNear(const QImage& image, const QPointF& at)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
            if (image.rect().contains(q) && (image.pixel(q) & 0xFFFFFF) != 0)
                return true;
        }
    return false;
}

int litPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0;
    return n;
}

} // namespace

// Three points drawn as the drawing's mode and size say: the size in pixels of a view 200 pixels high
// showing 2 pixels per drawing unit.
TEST(PointMarks, DrawnAsTheDrawingsModeAndSizeSay)
{
    struct Case
    {
        int mode;
        double size;
        double pixels; // the mark's size
        bool dot, cross, circle, plus;
    };
    const Case cases[] = {
        {0, 0.0, 10, true, false, false, false},    // a dot
        {35, 0.0, 10, true, true, true, false},     // an x in a circle 5 % of the view high
        {35, -20.0, 40, true, true, true, false},   // 20 % of the view's height
        {35, 8.0, 16, true, true, true, false},     // 8 drawing units
        {66, 0.0, 10, true, false, false, true},    // a plus in a square
        {1, 0.0, 10, false, false, false, false},   // nothing
        {33, -20.0, 40, false, false, true, false}, // a circle alone
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " size " + std::to_string(c.size));
        const OdDbDatabasePtr db =
            readDrawing(dir, pointAt(20, 50) + pointAt(50, 50) + pointAt(80, 50),
                        G(9, "$PDMODE") + G(70, c.mode) + G(9, "$PDSIZE") + G(40, c.size));
        ASSERT_TRUE(db);
        const OdGsLayoutHelperPtr device = fittedView(db);
        const QImage image = frameOf(device);
        const double half = c.pixels / 2.0;
        for (double x : {20.0, 50.0, 80.0}) {
            const QPointF at = deviceOf(device, x, 50);
            EXPECT_EQ(litNear(image, at), c.dot || c.cross || c.plus) << "at " << x;
            // The cross's arm a quarter of the size out on the diagonal, the circle on the horizontal.
            EXPECT_EQ(litNear(image, at + QPointF(half / 2, -half / 2)), c.cross) << "at " << x;
            EXPECT_EQ(litNear(image, at + QPointF(half, 0)), c.circle || c.plus) << "at " << x;
            EXPECT_EQ(litNear(image, at + QPointF(0, half / 2)), c.plus) << "at " << x;
            EXPECT_FALSE(litNear(image, at + QPointF(half + 4, 0))) << "no bigger than its size, at " << x;
        }
        if (!c.dot && !c.circle) {
            EXPECT_EQ(litPixels(image), litPixels(frameOf(fittedView(readDrawing(dir, {})))));
        }
    }
}

// An XLINE crosses the whole view and a RAY runs from its base point to the view's edge, at the fit and
// zoomed in; the RAY shows nothing behind its base.
TEST(EndlessLines, CrossTheViewAndRunToItsEdgeAtEveryZoom)
{
    QTemporaryDir dir;
    const OdDbDatabasePtr db =
        readDrawing(dir, endless("XLINE", 50, 50, 1, 0) + endless("RAY", 50, 52, -1, 0));
    ASSERT_TRUE(db);
    const OdGsLayoutHelperPtr device = fittedView(db);
    for (const double zoom : {1.0, 10.0}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        device->activeView()->zoom(zoom);
        const QImage image = frameOf(device);
        const double y = deviceOf(device, 50, 50).y(), rayY = deviceOf(device, 50, 52).y();
        ASSERT_GT(std::fabs(rayY - y), 3.0);
        for (const double x : {2.0, kSide / 2.0, kSide - 3.0})
            EXPECT_TRUE(litNear(image, QPointF(x, y))) << "XLINE at " << x;
        const double base = deviceOf(device, 50, 52).x();
        EXPECT_TRUE(litNear(image, QPointF(2.0, rayY))) << "RAY at the left edge";
        EXPECT_TRUE(litNear(image, QPointF(base - 5, rayY))) << "RAY by its base";
        EXPECT_FALSE(litNear(image, QPointF(base + 5, rayY))) << "behind the RAY's base";
        EXPECT_FALSE(litNear(image, QPointF(kSide - 3.0, rayY)));
    }
}

// The longest run of lit pixels along a device row, from x0 to x1.
int longestLitRun(const QImage& image, int y, int x0, int x1)
{
    int longest = 0, run = 0;
    for (int x = x0; x <= x1; ++x) {
        run = (image.pixel(x, y) & 0xFFFFFF) != 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// An endless line is drawn in its line type's own dashes, in drawing units, as other lines are: they grow
// with the zoom.
TEST(EndlessLines, DrawnInTheirLineTypesDashes)
{
    QTemporaryDir dir;
    const QByteArray dashed = G(0, "TABLE") + G(2, "LTYPE") + G(0, "LTYPE") + G(2, "DASHED") + G(70, 0) +
                              G(73, 2) + G(40, 20.0) + G(49, 10.0) + G(49, -10.0) + G(0, "ENDTAB");
    const QByteArray lines = G(0, "XLINE") + G(8, "0") + G(6, "DASHED") + G(10, 50.0) + G(20, 50.0) +
                             G(30, 0.0) + G(11, 1.0) + G(21, 0.0) + G(31, 0.0);
    const OdDbDatabasePtr db = readDrawing(dir, lines, {}, dashed);
    ASSERT_TRUE(db);
    const OdGsLayoutHelperPtr device = fittedView(db);
    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        device->activeView()->zoom(zoom);
        const QImage image = frameOf(device);
        const double dash = deviceOf(device, 10, 50).x() - deviceOf(device, 0, 50).x();
        const int y = int(std::lround(deviceOf(device, 50, 50).y()));
        const int longest = longestLitRun(image, y, 2, kSide - 3);
        EXPECT_NEAR(longest, dash, 2.0) << "dashes of 10 drawing units";
        EXPECT_LT(litPixels(image.copy(0, y - 1, kSide, 3)), kSide * 3 * 0.8) << "the gaps show";
    }
}

// Fit takes points but no endless line: a drawing with XLINEs and RAYs far out fits as it does without
// them, one with a point far out fits to that point.
TEST(EndlessLines, LeftOutOfTheExtentsPointsTakenIn)
{
    QTemporaryDir dir;
    const auto extentsOf = [&](const QByteArray& added) {
        const OdDbDatabasePtr db = readDrawing(dir, added);
        OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
        OdGeExtents3d ext;
        EXPECT_EQ(ms->getGeomExtents(ext), eOk);
        return std::vector<double>{ext.minPoint().x, ext.minPoint().y, ext.maxPoint().x, ext.maxPoint().y};
    };
    const std::vector<double> plain = extentsOf({});
    EXPECT_EQ(plain, (std::vector<double>{0, 0, 100, 100}));
    EXPECT_EQ(extentsOf(endless("XLINE", 1000, 2000, 0.6, 0.8) + endless("RAY", -500, 50, 0, -1)), plain);
    EXPECT_EQ(extentsOf(pointAt(300, -40)), (std::vector<double>{0, -40, 300, 100}));
}

// The part of an endless line within an area: both ways for an XLINE, from its base for a RAY.
TEST(EndlessLines, PartWithinAnArea)
{
    const QRectF area(QPointF(0, 0), QPointF(10, 10));
    EntityPart p;
    p.a[0] = 20;
    p.a[1] = 5;
    p.a[2] = -1;
    p.a[3] = 0;
    QLineF line;
    for (const auto kind : {EntityPart::XLine, EntityPart::Ray}) {
        p.kind = kind;
        ASSERT_TRUE(EntityGeometry::endlessLineWithin(p, area, line));
        EXPECT_EQ(QLineF(line.p1().toPoint(), line.p2().toPoint()).length(), 10.0);
    }
    p.a[2] = 1; // the RAY points away from the area
    EXPECT_FALSE(EntityGeometry::endlessLineWithin(p, area, line));
    p.kind = EntityPart::XLine;
    EXPECT_TRUE(EntityGeometry::endlessLineWithin(p, area, line));
    p.a[1] = 11; // passes above it
    EXPECT_FALSE(EntityGeometry::endlessLineWithin(p, area, line));
    p.kind = EntityPart::Line;
    EXPECT_FALSE(EntityGeometry::endlessLineWithin(p, area, line));
}
