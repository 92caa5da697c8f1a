/*
 * Exercises the ribbon kit's helpers with small inputs and compares exact results, without opening
 * a widget. Colour tests write an INI file into a temporary folder, have StyleHelper open it and
 * look colours up by section and key. Drawing tests paint into transparent images and then read
 * single pixels back, so a painter has to be closed before its image is inspected. Most tests walk
 * a local table of cases and put the case into the failure message. No state is shared between
 * tests: each one builds its own folder, helper, style and images.
 */
#include "CommonStyle.h"
#include "DrawHelpers.h"
#include "OfficePaintManager2013.h"
#include "StyleHelper.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HarloRibbon;

namespace {

// Returns the path of the written file, or an empty string when it can't be opened. The text
// reaches the disk when the local QFile is destroyed on return, so a caller can open the path at
// once. The name is fixed: a second call with the same folder replaces the first file.
QString writeIni(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("OfficeTheme.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text);
    return path;
}

// Counts pixels with any alpha above zero, so half-transparent ones are included.
int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
    return count;
}

} // namespace

TEST(StyleHelperTest, ReadsColourNamesAndNumbersAndFallsBackToTheDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "Hex" stands in both sections with different values, so a lookup that ignored the section
    // would fail one of the two cases.
    const QString path = writeIni(dir, "[Ribbon]\n"
                                       "Hex=#58A7F7\n"
                                       "Named=steelblue\n"
                                       "Rgb=10 20 30\n"
                                       "Rgba=10 20 30 40\n"
                                       "Commas=10, 20, 30\n"
                                       "Empty=\n"
                                       "Bad=not a colour\n"
                                       "TooFew=10 20\n"
                                       "TooLarge=300 20 30\n"
                                       "[Window]\n"
                                       "Hex=#112233\n");
    StyleHelper helper;
    ASSERT_TRUE(helper.openIniFile(path));
    // Differs from every colour in the file, so a default can't be mistaken for a value that was
    // read.
    const QColor fallback(1, 2, 3);
    struct Case
    {
        const char* section;
        const char* key;
        QColor expected;
    };
    const Case cases[] = {
        {"Ribbon", "Hex", QColor(0x58, 0xA7, 0xF7)},
        {"Ribbon", "Named", QColor(70, 130, 180)},
        {"Ribbon", "Rgb", QColor(10, 20, 30)},
        {"Ribbon", "Rgba", QColor(10, 20, 30, 40)},
        {"Ribbon", "Commas", QColor(10, 20, 30)},
        {"Ribbon", "Empty", fallback},
        {"Ribbon", "Bad", fallback},
        {"Ribbon", "TooFew", fallback},
        {"Ribbon", "TooLarge", fallback},
        {"Ribbon", "Missing", fallback},
        {"Window", "Hex", QColor(0x11, 0x22, 0x33)},
        {"Nowhere", "Hex", fallback},
    };
    for (const Case& c : cases) {
        const QColor got = helper.getColor(QLatin1String(c.section), QLatin1String(c.key), fallback);
        // rgba() includes alpha, which is what tells "Rgba" (alpha 40) from "Rgb" (alpha 255).
        EXPECT_EQ(got.rgba(), c.expected.rgba()) << c.section << "/" << c.key;
    }
    // Without a default a bad value is an invalid colour.
    EXPECT_FALSE(helper.getColor(QStringLiteral("Ribbon"), QStringLiteral("Bad")).isValid());
}

TEST(StyleHelperTest, MissingOrUnreadableFileGivesDefaults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    StyleHelper helper;
    EXPECT_FALSE(helper.openIniFile(dir.filePath(QStringLiteral("absent.ini"))));
    EXPECT_FALSE(helper.openIniFile(dir.path())); // a folder is no colour file
    const QColor fallback(Qt::red);
    // After two failed opens the helper must still answer lookups, with the caller's default.
    EXPECT_EQ(helper.getColor(QStringLiteral("Ribbon"), QStringLiteral("Any"), fallback), fallback);
    // A file that opened once and then a missing one: the old file is no longer read.
    ASSERT_TRUE(helper.openIniFile(writeIni(dir, "[Ribbon]\nAny=#000000\n")));
    // The file says black and the default is red: a helper still holding the earlier file would
    // answer black.
    EXPECT_FALSE(helper.openIniFile(dir.filePath(QStringLiteral("gone.ini"))));
    EXPECT_EQ(helper.getColor(QStringLiteral("Ribbon"), QStringLiteral("Any"), fallback), fallback);
}

// The parts come back without outer blanks. Worked example: "Measure the Distance" has 20
// characters and blanks at 7 and 11; the middle is 10, so 11 wins. "a bb ccc dddd" has 13
// characters; from 13 / 2 = 6 the blanks at 4 and 8 are equally far, and 4 is taken.
TEST(CommonStyleTest, SplitStringCutsAtTheBlankNearestTheMiddle)
{
    struct Case
    {
        const char* text;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"Paste", "Paste", ""},
        {"", "", ""},
        {"Open Drawing", "Open", "Drawing"},
        {"Measure the Distance", "Measure the", "Distance"},
        {"a bb ccc dddd", "a bb", "ccc dddd"}, // a tie goes to the first blank
        {"  Find   Text  ", "Find", "Text"},
        {"Recent Drawings List", "Recent", "Drawings List"},
    };
    for (const Case& c : cases) {
        QString first, second;
        CommonStyle::splitString(QString::fromUtf8(c.text), first, second);
        EXPECT_EQ(first, QString::fromUtf8(c.first)) << c.text;
        EXPECT_EQ(second, QString::fromUtf8(c.second)) << c.text;
    }
}

TEST(OfficePaintManagerTest, StateByColorTakesTheWhiteGlyphOnDarkBackgrounds)
{
    using PM = OfficePaintManager2013;
    struct Case
    {
        QColor background;
        PM::GlyphState state;
    };
    // The greys 0x80 and 0x7F pin the switch between two neighbouring values. The last case is an
    // invalid colour: its channels are zero like those of black, yet it must give Normal.
    const Case cases[] = {
        {QColor(Qt::white), PM::Normal},
        {QColor(0xFB, 0xCB, 0x6A), PM::Normal},
        {QColor(0xC5, 0xDD, 0xF5), PM::Normal},
        {QColor(Qt::black), PM::Highlighted},
        {QColor(0x2B, 0x57, 0x9A), PM::Highlighted},
        {QColor(0x80, 0x80, 0x80), PM::Normal},
        {QColor(0x7F, 0x7F, 0x7F), PM::Highlighted},
        {QColor(), PM::Normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PM::stateByColor(c.background), c.state) << c.background.name().toStdString();
    // Pins the number behind the enumerator, so reordering the enum shows up here.
    EXPECT_EQ(int(PM::Highlighted), 3);
}

TEST(OfficePaintManagerTest, GlyphCellsAreDrawnAndRecolouredByPixels)
{
    using PM = OfficePaintManager2013;
    const int cells[] = {PM::GlyphArrowDown, PM::GlyphCheck,    PM::GlyphMinimize,   PM::GlyphRestore,
                         PM::GlyphClose,     PM::GlyphMaximize, PM::GlyphArrowRight, PM::GlyphCustomize,
                         PM::GlyphOption,    PM::GlyphLockOpen, PM::GlyphLockClosed, PM::GlyphPopup};
    QList<QImage> seen;
    for (int cell : cells) {
        // One common format, so that comparing images and reading alpha don't depend on how the
        // kit stores a cell.
        const QImage image = PM::glyph(cell).convertToFormat(QImage::Format_ARGB32);
        // Must stop the test on failure: the loops below read fixed coordinates 0..8.
        ASSERT_EQ(image.size(), QSize(9, 9)) << cell;
        EXPECT_GT(opaquePixels(image), 2) << "cell " << cell << " is empty";
        // Each cell is compared with those before it, which covers every pair once.
        for (const QImage& other : seen)
            EXPECT_NE(image, other) << "cell " << cell << " repeats another";
        seen.append(image);
        // Recoloured: every black pixel takes the colour, nothing else changes.
        const QImage red = PM::mapTo3dColors(image, QColor(200, 10, 20));
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const QRgb before = image.pixel(x, y);
                const QRgb after = red.pixel(x, y);
                EXPECT_EQ(qAlpha(after), qAlpha(before));
                // The colour is checked on fully opaque pixels; for the others just the alpha has
                // to stay as it was.
                if (qAlpha(before) == 255) {
                    EXPECT_EQ(after, qRgb(200, 10, 20)) << cell << " at " << x << "," << y;
                }
            }
        }
    }
    // Both ends of the index range: one below the first cell and one past the last give a null
    // image.
    EXPECT_TRUE(PM::glyph(-1).isNull());
    EXPECT_TRUE(PM::glyph(PM::GlyphCount).isNull());
    // The down arrow points down: its widest row is above its narrowest.
    const QImage arrow = PM::glyph(PM::GlyphArrowDown);
    auto rowWidth = [&](int y) {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            n += qAlpha(arrow.pixel(x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(rowWidth(3), 7);
    EXPECT_EQ(rowWidth(6), 1);
}

TEST(OfficePaintManagerTest, DrawIconPaintsTheCellInTheStateColourCentred)
{
    using PM = OfficePaintManager2013;
    struct Case
    {
        PM::GlyphState state;
        QRgb color;
    };
    const Case cases[] = {{PM::Normal, qRgb(0x3C, 0x3C, 0x3C)},
                          {PM::Disabled, qRgb(0xA6, 0xA6, 0xA6)},
                          {PM::Highlighted, qRgb(0xFF, 0xFF, 0xFF)}};
    for (const Case& c : cases) {
        QImage image(21, 21, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            PM::drawGlyph(&painter, QPoint(0, 0), PM::GlyphClose,
                          QColor()); // an invalid colour draws nothing
        }
        // Also proves the image is still empty, so whatever is found below was painted by
        // drawIcon.
        EXPECT_EQ(opaquePixels(image), 0);
        // Declared before the manager, which holds a pointer to it, and therefore destroyed after
        // it.
        CommonStyle style;
        QScopedPointer<PM> manager(new PM(&style));
        {
            QPainter painter(&image);
            manager->drawIcon(&painter, image.rect(), PM::GlyphMaximize, c.state);
        }
        // The maximise cell's top bar spans cells x 1..7, y 1..2; centred in 21 px it is offset 6.
        EXPECT_EQ(image.pixel(6 + 1, 6 + 1), c.color) << c.state;
        EXPECT_EQ(image.pixel(6 + 7, 6 + 7), c.color) << c.state;
        // Image pixel (10, 10) is the middle of the 9 x 9 cell; (2, 2) below lies outside the
        // cell.
        EXPECT_EQ(qAlpha(image.pixel(6 + 4, 6 + 4)), 0) << "inside the frame stays empty";
        EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
        // Scaled to 18 px the glyph covers twice the area.
        QImage big(18, 18, QImage::Format_ARGB32);
        big.fill(Qt::transparent);
        {
            QPainter painter(&big);
            manager->drawIcon(&painter, big.rect(), PM::GlyphMaximize, c.state, QSize(18, 18));
        }
        // At 18 px each cell pixel becomes a 2 x 2 block: cell pixel 1 covers 2..3 and cell pixel
        // 7 covers 14..15, so these are the frame's outermost corners.
        EXPECT_EQ(big.pixel(2, 2), c.color);
        EXPECT_EQ(big.pixel(15, 15), c.color);
    }
}

TEST(DrawHelpersTest, Draw3dRectExAndDpiScaling)
{
    QImage image(10, 8, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // QRect(1, 1, 8, 6) covers x 1..8 and y 1..6. The second colour owns the top-right and
        // bottom-left corners, so the first one ends at x 7 and y 5.
        DrawHelpers::draw3dRectEx(painter, QRect(1, 1, 8, 6), Qt::red, Qt::blue);
    }
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0)); // top-left corner
    EXPECT_EQ(image.pixel(7, 1), qRgb(255, 0, 0)); // top edge
    EXPECT_EQ(image.pixel(1, 5), qRgb(255, 0, 0)); // left edge
    EXPECT_EQ(image.pixel(8, 1), qRgb(0, 0, 255)); // right edge
    EXPECT_EQ(image.pixel(1, 6), qRgb(0, 0, 255)); // bottom edge
    EXPECT_EQ(image.pixel(8, 6), qRgb(0, 0, 255)); // bottom-right corner
    EXPECT_EQ(qAlpha(image.pixel(4, 3)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);

    const qreal dpi = DrawHelpers::logicalDpi();
    ASSERT_GT(dpi, 0);
    // Sizes are given for 96 dpi: at 144 dpi, 2.0 becomes 3.0. The expected value uses the
    // reported dpi, so the test doesn't depend on the screen.
    EXPECT_DOUBLE_EQ(DrawHelpers::dpiScaled(2.0), 2.0 * dpi / 96.0);
    EXPECT_DOUBLE_EQ(DrawHelpers::dpiScaled(0.0), 0.0);
}
