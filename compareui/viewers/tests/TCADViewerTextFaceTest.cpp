// The viewer draws a text in the face of its style (bold, italic) and slanted by its oblique angle, as the
// CAD program that wrote the drawing shows it.
#include "DxfFixture.h"

#include "viewers/TCADViewer.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

// Named, not anonymous: the test files are compiled together.
namespace viewertextfaces {

const QRgb kBackground = 0x191E24u;

QByteArray style(const QByteArray& name, const QByteArray& font, double oblique = 0.0)
{
    return G(0, "STYLE") + G(2, name) + G(70, 0) + G(40, 0.0) + G(41, 1.0) + G(50, oblique) + G(3, font);
}

// "HHHH" 2.5 high with its left end at (0, y).
QByteArray row(double y, const QByteArray& extra)
{
    return G(0, "TEXT") + G(8, "0") + extra + G(10, 0.0) + G(20, y) + G(30, 0.0) + G(40, 2.5) + G(1, "HHHH");
}

// What the ink of one text row shows: how many pixels it covers, and how far right the ink of its top
// quarter lies of that of its foot (mean x), in pixels and in the text's height in pixels.
struct Ink
{
    int pixels = 0;
    double lean = 0.0;
    double height = 0.0;
};

Ink inkOf(TCADViewer& viewer, const QImage& shot, double y)
{
    OdGePoint2d foot, top;
    EXPECT_TRUE(viewer.wcsToScreen(OdGePoint3d(0, y, 0), foot));
    EXPECT_TRUE(viewer.wcsToScreen(OdGePoint3d(0, y + 2.5, 0), top));
    OdGsView* view = viewer.getActiveTopGsView();
    const double ppu = std::min(viewer.width() / view->fieldWidth(), viewer.height() / view->fieldHeight());
    const int footRow = int(std::floor(viewer.height() / 2.0 - foot.y * ppu));
    const int topRow = int(std::floor(viewer.height() / 2.0 - top.y * ppu));
    const int quarter = std::max(1, (footRow - topRow) / 4);
    Ink ink;
    ink.height = footRow - topRow;
    double topSum = 0.0, footSum = 0.0;
    int topCount = 0, footCount = 0;
    for (int r = topRow - 2; r <= footRow + 2; ++r) {
        for (int x = 0; x < shot.width(); ++x) {
            if (r < 0 || r >= shot.height() || (shot.pixel(x, r) & 0xFFFFFFu) == kBackground)
                continue;
            ++ink.pixels;
            if (r >= topRow && r < topRow + quarter) {
                topSum += x;
                ++topCount;
            } else if (r > footRow - quarter && r <= footRow) {
                footSum += x;
                ++footCount;
            }
        }
    }
    if (topCount > 0 && footCount > 0)
        ink.lean = topSum / topCount - footSum / footCount;
    return ink;
}

// Rows 6 units apart: regular, bold by its font file, italic by its font file, slanted by the TEXT's own
// angle, slanted by its style's, and upright by its own angle 0 in the slanted style.
TEST(TCADViewerTextFace, StylesFaceAndTextsSlantAreDrawn)
{
    DxfParts p;
    p.tables = G(0, "TABLE") + G(2, "STYLE") + style("REGULAR", "arial.ttf") + style("BOLD", "arialbd.ttf") +
               style("ITALIC", "ariali.ttf") + style("SLANTED", "arial.ttf", 30.0) + G(0, "ENDTAB");
    p.entities = row(0, G(7, "REGULAR")) + row(-6, G(7, "BOLD")) + row(-12, G(7, "ITALIC")) +
                 row(-18, G(7, "REGULAR") + G(51, 30.0)) + row(-24, G(7, "SLANTED")) +
                 row(-30, G(7, "SLANTED") + G(51, 0.0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faces.dxf"));
    ASSERT_TRUE(writeDxfFile(path, p));
    TCADViewer viewer;
    viewer.resize(600, 800);
    ASSERT_TRUE(viewer.open(path));
    const QImage shot = viewer.grab().toImage();
    const QString folder = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!folder.isEmpty())
        shot.save(folder + QStringLiteral("/viewer_text_faces.png"));

    const Ink regular = inkOf(viewer, shot, 0), bold = inkOf(viewer, shot, -6);
    const Ink italic = inkOf(viewer, shot, -12), own = inkOf(viewer, shot, -18);
    const Ink styles = inkOf(viewer, shot, -24), upright = inkOf(viewer, shot, -30);
    ASSERT_GT(regular.pixels, 100);
    ASSERT_GT(regular.height, 10.0);
    const double h = regular.height;
    EXPECT_GT(bold.pixels, 1.2 * regular.pixels) << "bold strokes are wider";
    // Upright stems: the top of an H stands over its foot.
    EXPECT_LT(std::fabs(regular.lean), 0.05 * h);
    EXPECT_LT(std::fabs(bold.lean), 0.05 * h);
    EXPECT_LT(std::fabs(upright.lean), 0.05 * h) << "its own angle 0 holds over the style's";
    // Slanted to the right: an italic face, and 30 degrees (tan 30 of the three quarters of the height
    // between the quarters' middles) by the text's own angle or by its style's.
    EXPECT_GT(italic.lean, 0.1 * h);
    EXPECT_NEAR(own.lean, std::tan(30.0 * 3.14159265358979323846 / 180.0) * 0.75 * h, 0.1 * h);
    EXPECT_NEAR(styles.lean, own.lean, 0.05 * h);
}

} // namespace viewertextfaces
