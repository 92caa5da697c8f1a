/*
 * Checks how the style turns a theme name into colours, numbers and texts held in its private
 * data. Tests write an ini file into the run's program folder, switch the style to that name and
 * read the values back by key. Two sets of defaults are involved: those of a new style with no
 * file, and those used for keys that a loaded file leaves out. The rest covers parsing of number
 * lists, switching and refusing names, and the application property that follows the style's
 * lifetime.
 */
#include "HWMRibbonPaintManager.h"
#include "HWMRibbonStyle.h"
#include "HWMRibbonStylePrivate.h"
#include "StyleTestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(ThemeFile, NoFileKeepsBuiltInDefaults)
{
    HWMRibbonStyle style;
    const HWMRibbonStylePrivate* d = style.qtn_d();
    EXPECT_EQ(d->currentTheme, QStringLiteral("Default"));
    EXPECT_EQ(d->colorCount(), 134);
    EXPECT_EQ(d->color("clrTabShapeHoverText"), QColor("#000000"));
    EXPECT_EQ(d->color("clrGroupSplitLineBothSide"), QColor(255, 255, 255, 153));
    EXPECT_EQ(d->color("clrCustomToolButton"), QColor(110, 167, 234));
    // A key may be known and still hold an invalid colour, so callers have to check isValid().
    EXPECT_FALSE(d->color("clrToolButtonChecked").isValid());
    EXPECT_EQ(d->integer("nRibbonBarBackImageHeight"), -1);
    EXPECT_EQ(d->integer("nIndicatorDockWidgetResizeHandleWidth"), 4);
    EXPECT_EQ(d->text("logoHover"), QStringLiteral("res/logoHover.png"));
    EXPECT_TRUE(dynamic_cast<HWMRibbonPaintManager*>(style.paintManager()));
}

TEST(ThemeFile, PartialFileTakesAbsentDefaults)
{
    writeTheme(QStringLiteral("Top5"), "[RibbonBar]\nnRibbonBarTopHeight=5\n");
    HWMRibbonStyle style;
    style.setCurrentTheme(QStringLiteral("Top5"));
    const HWMRibbonStylePrivate* d = style.qtn_d();
    EXPECT_EQ(d->integer("nRibbonBarTopHeight"), 5);
    // Loading a file replaces the whole set, not just the keys it contains. This colour was black
    // in a new style and is invalid here, and the logo path below goes from a file name to empty.
    EXPECT_FALSE(d->color("clrTabShapeHoverText").isValid());
    EXPECT_EQ(d->color("clrTabShapeBorder"), QColor("#58A7F7"));
    EXPECT_EQ(d->color("clrToolButtonChecked"), QColor("#e7e7e7"));
    EXPECT_EQ(d->color("clrStatusBarBackground"), QColor("#CACED2"));
    EXPECT_TRUE(d->text("logoDefault").isEmpty());
}

TEST(ThemeFile, KeysAreReadInTheirOwnSectionOnly)
{
    writeTheme(QStringLiteral("WrongSection"), "[Group]\nnRibbonBarTopHeight=7\nclrTabShapeBorder=#010203\n"
                                               "[QuickQccessBar]\nclrQuickAccessButtonArrowDown=#102030\n");
    HWMRibbonStyle style;
    style.setCurrentTheme(QStringLiteral("WrongSection"));
    // The 7 stands under [Group], so the key counts as absent and gives 0; the border colour
    // likewise falls back to its default. The quick access colour is read because its section has
    // the expected spelling.
    EXPECT_EQ(style.qtn_d()->integer("nRibbonBarTopHeight"), 0);
    EXPECT_EQ(style.qtn_d()->color("clrTabShapeBorder"), QColor("#58A7F7"));
    EXPECT_EQ(style.qtn_d()->color("clrQuickAccessButtonArrowDown"), QColor("#102030"));
}

TEST(ThemeFile, NumberLists)
{
    // The flag tells whether a fourth number, the alpha, is required; without it alpha is 255. Too
    // few numbers, a word, or a value above 255 such as 300 gives an invalid colour, not a clamped
    // or partial one.
    struct Case
    {
        const char* text;
        bool alpha;
        QColor expected;
    } cases[] = {
        {"10 20 30 40", true, QColor(10, 20, 30, 40)},
        {"10 20 30", false, QColor(10, 20, 30, 255)},
        {"", false, QColor()},
        {"1 2", false, QColor()},
        {"10 20 30", true, QColor()},
        {"10 x 30", false, QColor()},
        {"300 20 30", false, QColor()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HWMRibbonStylePrivate::colorFromNumbers(QString::fromLatin1(c.text), c.alpha), c.expected)
            << c.text;
}

TEST(ThemeFile, NumbersAndBadValuesFromFile)
{
    writeTheme(QStringLiteral("Numbers"),
               "[Group]\nclrGroupSplitLineBothSide=10 20 30 40\n"
               "[ToolButton]\nclrCustomToolButton=10 20 30\nclrRightBottonCornerGrip=\n"
               "clrToolButtonBorder=not-a-colour\n"
               "[RibbonBar]\nnRibbonBarTopHeight=abc\n");
    HWMRibbonStyle style;
    style.setCurrentTheme(QStringLiteral("Numbers"));
    const HWMRibbonStylePrivate* d = style.qtn_d();
    EXPECT_EQ(d->color("clrGroupSplitLineBothSide"), QColor(10, 20, 30, 40));
    EXPECT_EQ(d->color("clrCustomToolButton"), QColor(10, 20, 30, 255));
    // A key that is present but empty or unreadable gives an invalid colour, and a number that
    // does not parse gives 0.
    EXPECT_FALSE(d->color("clrRightBottonCornerGrip").isValid());
    EXPECT_FALSE(d->color("clrToolButtonBorder").isValid());
    EXPECT_EQ(d->integer("nRibbonBarTopHeight"), 0);
}

TEST(ThemeFile, SwitchingThemes)
{
    writeTheme(QStringLiteral("Blue"), "[TitleBar]\nclrRibbonTitleText=#0000ff\n");
    // The folder exists but holds no ini file, which is a different case from a name without a
    // folder.
    QDir().mkpath(testProgramDir() + QStringLiteral("res/Theme_Empty"));
    HWMRibbonStyle style;
    // The same private data is read after every switch, so values must be replaced in place.
    HWMRibbonStylePrivate* d = style.qtn_d();
    style.setCurrentTheme(QStringLiteral("Blue"));
    EXPECT_EQ(d->color("clrRibbonTitleText"), QColor("#0000ff"));
    // The same name reads nothing, even when the colour was changed meanwhile.
    writeTheme(QStringLiteral("Blue"), "[TitleBar]\nclrRibbonTitleText=#00ff00\n");
    // Dated as an edit made later: the settings reader knows a file by its time and size, and a fast run
    // writes it again within the same millisecond at the same size.
    QFile edited(HWMRibbonStylePrivate::themeFilePath(QStringLiteral("Blue")));
    // ReadWrite keeps the content just written, where WriteOnly alone would truncate it;
    // setFileTime needs the file to be open.
    ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        edited.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime));
    edited.close();
    style.setCurrentTheme(QStringLiteral("Blue"));
    EXPECT_EQ(d->color("clrRibbonTitleText"), QColor("#0000ff"));
    // A folder without a file changes only the name; going back reloads.
    style.setCurrentTheme(QStringLiteral("Empty"));
    EXPECT_EQ(d->currentTheme, QStringLiteral("Empty"));
    EXPECT_EQ(d->color("clrRibbonTitleText"), QColor("#0000ff"));
    style.setCurrentTheme(QStringLiteral("Blue"));
    // The current name was Empty, so Blue counts as a change again and the green written earlier
    // is finally read.
    EXPECT_EQ(d->color("clrRibbonTitleText"), QColor("#00ff00"));
}

TEST(ThemeFile, NameThatIsNotOneFolderIsRefused)
{
    // A theme file outside the themes, reachable by a crafted name.
    writeTheme(QStringLiteral("X/../../Outside"), "[TitleBar]\nclrRibbonTitleText=#123456\n");
    HWMRibbonStyle style;
    // Covers separators of both kinds, the dot names and the empty name. Each must leave the
    // current theme as it was, so the name stays Default throughout the loop.
    for (const char* name : {"X/../../Outside", "../Outside", "a/b", "..", ".", "", "a\\b"}) {
        style.setCurrentTheme(QString::fromLatin1(name));
        EXPECT_EQ(style.qtn_d()->currentTheme, QStringLiteral("Default")) << name;
    }
    // The file outside would have given #123456; black shows that its content was not loaded
    // either.
    EXPECT_EQ(style.qtn_d()->color("clrRibbonTitleText"), QColor("#000000"));
}

TEST(ThemeFile, MarkerPropertyFollowsTheStyle)
{
    {
        HWMRibbonStyle style;
        EXPECT_TRUE(qApp->property("VNLHWMRibbonStyle").toBool());
        EXPECT_TRUE(style.inherits("JTRRibbonStyle"));
    }
    // The style is destroyed at the end of the block above. The property then remains set but
    // false, so code testing it must look at the value, not at whether it exists.
    const QVariant marker = qApp->property("VNLHWMRibbonStyle");
    EXPECT_TRUE(marker.isValid());
    EXPECT_FALSE(marker.toBool());
}
