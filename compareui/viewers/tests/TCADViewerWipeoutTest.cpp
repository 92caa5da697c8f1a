// A wipeout hides what lies under it: its area is the canvas, in the drawing's order, and its frame is drawn
// as the drawing's wipeout settings say.
#include "DxfFixture.h"
#include "ViewerPixels.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace viewerpixels;

// Named, not anonymous: the test files are compiled together.
namespace viewerwipeouts {

const QRgb kBackground = 0x191E24u;
const QRgb kRed = 0xFF0000u;
const QRgb kGreen = 0x00FF00u;
const QRgb kWhite = 0xFFFFFFu;

// A wipeout over the rectangle (x0, y0)-(x1, y1): one pixel stretched over it, cut to its corners.
QByteArray wipeout(double x0, double y0, double x1, double y1)
{
    return G(0, "WIPEOUT") + G(5, "2A") + G(8, "0") + G(100, "AcDbEntity") + G(100, "AcDbWipeout") +
           G(90, 0) + G(10, x0) + G(20, y0) + G(30, 0.0) + G(11, x1 - x0) + G(21, 0.0) + G(31, 0.0) +
           G(12, 0.0) + G(22, y1 - y0) + G(32, 0.0) + G(13, 1.0) + G(23, 1.0) + G(70, 7) + G(280, 1) +
           G(281, 50) + G(282, 50) + G(283, 0) + G(71, 1) + G(91, 2) + G(14, -0.5) + G(24, 0.5) + G(14, 0.5) +
           G(24, -0.5);
}

// A red bar 0..100 x 0..10 (a SOLID), a wipeout over its middle 40..60 x -5..15, and a green line drawn
// after it across the wipeout.
TEST(TCADViewerWipeout, HidesWhatLiesUnderItWithItsFrameAsTheDrawingSays)
{
    const QByteArray settings = G(0, "WIPEOUTVARIABLES") + G(5, "5DC") + G(100, "AcDbWipeoutVariables");
    const struct
    {
        const char* what;
        QByteArray objects;
        bool frame;
    } cases[] = {
        {"no wipeout settings", {}, true},
        {"frames on", settings + G(70, 1), true},
        {"frames off", settings + G(70, 0), false},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        DxfParts p;
        p.entities = G(0, "SOLID") + G(8, "0") + G(62, 1) + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
                     G(11, 100.0) + G(21, 0.0) + G(31, 0.0) + G(12, 0.0) + G(22, 10.0) + G(32, 0.0) +
                     G(13, 100.0) + G(23, 10.0) + G(33, 0.0) + wipeout(40, -5, 60, 15) +
                     line(50, -20, 50, 30, G(62, 3));
        p.objects = c.objects;
        const QString path = dir.filePath(QStringLiteral("wipeout%1.dxf").arg(n++));
        ASSERT_TRUE(writeDxfFile(path, p));
        TCADViewer viewer;
        viewer.resize(500, 300);
        ASSERT_TRUE(viewer.open(path));
        const QImage shot = grabShot(viewer, QFileInfo(path).fileName() + QStringLiteral(".png"));
        EXPECT_EQ(colourAt(viewer, shot, 20, 5), kRed) << c.what << ": the bar beside the wipeout";
        EXPECT_EQ(colourAt(viewer, shot, 45, 5), kBackground) << c.what << ": the bar under the wipeout";
        EXPECT_EQ(colourAt(viewer, shot, 55, 2), kBackground) << c.what;
        EXPECT_TRUE(seenAround(viewer, shot, 50, 5, kGreen)) << c.what << ": the line drawn after it";
        EXPECT_EQ(seenAround(viewer, shot, 40, -2, kWhite), c.frame) << c.what << ": its frame";
        EXPECT_EQ(seenAround(viewer, shot, 52, 15, kWhite), c.frame) << c.what << ": its frame";
    }
}

} // namespace viewerwipeouts
