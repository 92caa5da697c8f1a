// A paper-space layout as the CAD program draws it: each viewport's outline on its layer, the layout's own
// view without one, and what a viewport shows at its scale, wide polylines as wide.
#include "DxfFixture.h"
#include "ViewerPixels.h"
#include "ViewportFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace viewerpixels;

// Named, not anonymous: the test files are compiled together.
namespace viewerviewports {

const QRgb kBackground = 0x191E24u;
const QRgb kRed = 0xFF0000u;
const QRgb kGreen = 0x00FF00u;

QString writeLayout(const QTemporaryDir& dir, const QString& name, const DxfParts& p)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeDxfFile(path, p));
    return path;
}

ViewportSpec viewportAt(int id, double cx, double cy, double width, double height)
{
    ViewportSpec v;
    v.id = id;
    v.cx = cx;
    v.cy = cy;
    v.width = width;
    v.height = v.viewHeight = height;
    return v;
}

QByteArray onLayer(const QByteArray& layer, const QByteArray& entity)
{
    return QByteArray(entity).replace("\n8\n0\n", "\n8\n" + layer + "\n");
}

// The red pixels in the column of the paper point, counted up and down from it.
int redThickness(TCADViewer& viewer, const QImage& shot, double x, double y)
{
    const QPoint at = pixelOf(viewer, x, y);
    int n = 0;
    for (int py = 0; py < shot.height(); ++py)
        n += std::abs(py - at.y()) < 40 && (shot.pixel(at.x(), py) & 0xFFFFFFu) == kRed;
    return n;
}

// The model: a red polyline 4 wide along y = 0 from 0 to 100. Each case's viewport shows it at half its size
// on the paper, where the viewer draws it 2 wide, as model space draws it 4 wide.
TEST(TCADViewerViewport, WidePolylineSeenThroughAViewportKeepsItsWidthAtItsScale)
{
    DxfParts p;
    p.entities = G(0, "LWPOLYLINE") + G(8, "0") + G(62, 1) + G(90, 2) + G(70, 0) + G(43, 4.0) + G(10, 0.0) +
                 G(20, 0.0) + G(10, 100.0) + G(20, 0.0);
    // Paper = (50, 50) + 0.5 (model - (50, 0)): the polyline from (25, 50) to (75, 50), wider than the view
    // at both ends.
    ViewportSpec half = viewportAt(2, 50, 50, 40, 20);
    half.viewX = 50;
    half.viewHeight = 40;
    p.entities += viewport(half);
    QTemporaryDir dir;
    TCADViewer viewer;
    viewer.resize(400, 400);
    ASSERT_TRUE(viewer.open(writeLayout(dir, QStringLiteral("wide.dxf"), p)));
    ASSERT_TRUE(viewer.changeToLayout("Layout1"));
    const QImage shot = grabShot(viewer, QStringLiteral("wide-through-viewport.png"));
    // 2 paper units wide; at the view's scale (the 40-wide viewport fills the 400 pixels) 20 pixels.
    const double pixels = (pixelOf(viewer, 2, 0) - pixelOf(viewer, 0, 0)).x();
    EXPECT_GT(pixels, 10.0);
    for (const double x : {40.0, 50.0, 60.0})
        EXPECT_NEAR(redThickness(viewer, shot, x, 50), pixels, 2.0) << "at x = " << x;
}

// Viewports on the layer VP (green) and on an off and a frozen layer, round the layout's own view: the
// outlines on VP are drawn in its colour, the others and the own view's are not.
TEST(TCADViewerViewport, OutlinesDrawnOnTheViewportsLayerUnlessItIsHidden)
{
    DxfParts p;
    p.tables = layerTable(
        {layer("0", 7), layer("VP", 3), layer("VPOFF", -3), layer("VPFROZEN", 3, "CONTINUOUS", 1)});
    // The own view 70..130 x 35..65 lies between the others, where nothing else is drawn.
    p.entities = line(0, 0, 10, 0, G(62, 1)) + onLayer("VP", viewport(viewportAt(1, 100, 50, 60, 30))) +
                 onLayer("VP", viewport(viewportAt(2, 50, 50, 40, 40))) +
                 onLayer("VPOFF", viewport(viewportAt(3, 150, 50, 40, 40))) +
                 onLayer("VPFROZEN", viewport(viewportAt(4, 100, 100, 40, 40)));
    QTemporaryDir dir;
    TCADViewer viewer;
    viewer.resize(600, 400);
    ASSERT_TRUE(viewer.open(writeLayout(dir, QStringLiteral("outlines.dxf"), p)));
    ASSERT_TRUE(viewer.changeToLayout("Layout1"));
    const QImage shot = grabShot(viewer, QStringLiteral("viewport-outlines.png"));
    // The outline of viewport 2 (30..70 x 30..70), away from the model it shows.
    EXPECT_TRUE(seenAround(viewer, shot, 30, 40, kGreen));
    EXPECT_TRUE(seenAround(viewer, shot, 50, 70, kGreen));
    // Nothing of the others' outlines, nor of the own view's.
    EXPECT_FALSE(seenAround(viewer, shot, 170, 40, kGreen)) << "its layer is off";
    EXPECT_FALSE(seenAround(viewer, shot, 110, 120, kGreen)) << "its layer is frozen";
    EXPECT_FALSE(seenAround(viewer, shot, 100, 35, kGreen)) << "the layout's own view";
    EXPECT_EQ(colourAt(viewer, shot, 100, 35), kBackground);
}

// A layout written without the own view's viewport (id 1): its one viewport shows the model.
TEST(TCADViewerViewport, LayoutWithoutItsOwnViewShowsItsOnlyViewport)
{
    DxfParts p;
    p.entities = line(0, 0, 10, 0, G(62, 1)) + viewport(viewportAt(2, 5, 0, 20, 20));
    QTemporaryDir dir;
    TCADViewer viewer;
    viewer.resize(400, 400);
    ASSERT_TRUE(viewer.open(writeLayout(dir, QStringLiteral("single.dxf"), p)));
    ASSERT_TRUE(viewer.changeToLayout("Layout1"));
    const QImage shot = grabShot(viewer, QStringLiteral("single-viewport.png"));
    // Paper = (5, 0) + the model: the line from (5, 0) to (15, 0), cut at 15 by the viewport's edge.
    EXPECT_TRUE(seenAround(viewer, shot, 10, 0, kRed));
}

} // namespace viewerviewports
