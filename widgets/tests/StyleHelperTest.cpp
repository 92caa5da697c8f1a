/*
 * Covers the style layer: loading skins into widgets or the application, the paths built from the
 * program folder, the shipped English translation and the font classes. Skin tests write a
 * throwaway skin, apply it through the one shared helper and compare the resulting style sheet.
 * That helper outlives the single test and keeps its current style, so tests set the state they
 * depend on first. The case without a known program folder runs in a child process, because it
 * needs a different environment.
 */
#include "KVXFont.h"
#include "KVXMicroFont.h"
#include "KVXStyleHelper.h"
#include "KVXUIResource.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {
// A skin name of its own, so that writing and removing it leaves the default skin's folder alone.
const QString kSkin = QStringLiteral("unittest");

class StyleHelperTest : public ::testing::Test
{
protected:
    // Runs after failed tests as well, so a leftover skin cannot make a later missing-skin case
    // find a file.
    void TearDown() override { removeSkin(kSkin); }
    KVXStyleHelper* helper = KVXStyleHelper::getInstance();
};
} // namespace

TEST_F(StyleHelperTest, MissingSkinKeepsSheetAndEmptiesCurrentStyle)
{
    writeSkin(kSkin, "QWidget { color: red; }");
    QWidget widget;
    helper->setStyle(&widget, kSkin);
    EXPECT_EQ(helper->currentStyle(), kSkin);

    removeSkin(kSkin);
    widget.setStyleSheet(QStringLiteral("QWidget { color: blue; }"));
    // With the file gone the call leaves the widget's sheet as it was, but the helper no longer
    // claims a current style.
    helper->setStyle(&widget, kSkin);
    EXPECT_EQ(widget.styleSheet(), QStringLiteral("QWidget { color: blue; }"));
    EXPECT_TRUE(helper->currentStyle().isEmpty());
}

TEST_F(StyleHelperTest, PlaceholderBecomesTheSkinImageFolder)
{
    // There is no slash between placeholder and file name, because the path put in its place
    // already ends with one.
    writeSkin(kSkin, "QPushButton { image: url($StyleName$btn.png); }");
    QWidget widget;
    helper->setStyle(&widget, kSkin);
    const QString expected = QStringLiteral("QPushButton { image: url(") +
                             QDir::fromNativeSeparators(testProgramDir()) +
                             QStringLiteral("/Skin/unittest/images/btn.png); }");
    EXPECT_EQ(widget.styleSheet(), expected);
}

TEST_F(StyleHelperTest, SheetWithoutPlaceholderIsAppliedUnchangedAndReplacesTheOldOne)
{
    writeSkin(kSkin, "QLabel { color: #123456; }");
    QWidget widget;
    widget.setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    helper->setStyle(&widget, kSkin);
    EXPECT_EQ(widget.styleSheet(), QStringLiteral("QLabel { color: #123456; }"));
}

TEST_F(StyleHelperTest, NullWidgetIsIgnored)
{
    writeSkin(kSkin, "QLabel {}");
    QWidget widget;
    helper->setStyle(&widget, kSkin);
    // Removing the skin makes the case telling: had the null call got as far as looking for the
    // file, the current style would now be empty.
    removeSkin(kSkin);
    helper->setStyle(nullptr, kSkin);
    EXPECT_EQ(helper->currentStyle(), kSkin);
}

TEST_F(StyleHelperTest, ApplicationSkinSetsSheetAndPalette)
{
    writeSkin(kSkin, "QLabel { color: #654321; }");
    helper->setStyle(kSkin);
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: #654321; }"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Button), QColor(QStringLiteral("#F0F0F0")));
    // The application's sheet applies to the whole process and would otherwise reach the widgets
    // of later tests.
    qApp->setStyleSheet(QString());
}

TEST_F(StyleHelperTest, PathsUseTheProgramFolderWithForwardSlashes)
{
    const QString dir = testProgramDir();
    EXPECT_EQ(KVXUIResource::getAppAbsPath(), dir);
    EXPECT_EQ(KVXUIResource::getQssAbsPath(QStringLiteral("default")),
              dir + QStringLiteral("/Skin/default/default.qss"));
    EXPECT_EQ(KVXUIResource::getImageAbsPath(QStringLiteral("default"), QStringLiteral("a.png")),
              dir + QStringLiteral("/Skin/default/images/a.png"));
    removeSkin(kSkin);
    // The null widget changes nothing; it is the call with a real widget below that empties the
    // current style.
    helper->setStyle(nullptr, kSkin);
    QWidget widget;
    helper->setStyle(&widget, kSkin);
    // Without arguments the current style and an empty file name are used, so an empty style
    // leaves two slashes in a row.
    EXPECT_EQ(KVXUIResource::getImageAbsPath(), dir + QStringLiteral("/Skin//images/"));
}

TEST_F(StyleHelperTest, InstanceIsMadeOnceAcrossThreads)
{
    std::atomic<KVXStyleHelper*> seen[8];
    std::vector<QThread*> threads;
    for (auto& slot : seen) {
        // Captures the array element by reference, so each thread writes to a slot of its own that
        // outlives it.
        threads.push_back(QThread::create([&slot] { slot = KVXStyleHelper::getInstance(); }));
        threads.back()->start();
    }
    for (QThread* thread : threads) {
        // The wait must come first, as destroying a QThread that is still running ends the
        // program.
        thread->wait();
        delete thread;
    }
    for (auto& slot : seen)
        EXPECT_EQ(slot.load(), helper);
}

TEST_F(StyleHelperTest, FormInCenterUsesTheDesktopSize)
{
    QWidget widget;
    widget.resize(201, 101);
    helper->FormInCenter(&widget);
    const QRect desk = QApplication::desktop()->geometry();
    // Halves are cut to whole pixels: 201 / 2 is 100 and 101 / 2 is 50, so a 1920 x 1080 desktop
    // gives (860, 490).
    EXPECT_EQ(widget.pos(), QPoint(desk.width() / 2 - 100, desk.height() / 2 - 50));
}

TEST(KVXUIResourceTest, UnknownProgramFolderLoadsNoSkin)
{
    // Starts this same test program again with a special option, since the variable has to be
    // absent from the start and other tests here need the program folder.
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CONTRAVA_PROGRAM_DIR"));
    probe.setProcessEnvironment(env);
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe-without-program-folder")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().trimmed(), QByteArray("no skin"));
}

TEST(KVXTranslationTest, EnglishTranslationShipsBesideTheProgram)
{
    QTranslator english;
    ASSERT_TRUE(
        english.load(QCoreApplication::applicationDirPath() + QStringLiteral("/KVXUIStyle_en_US.qm")));
    struct Case
    {
        // Qt looks up a translation by context and source text together; the context is the name
        // of the class that shows the text.
        const char* context;
        const char* source;
        const char* english;
    };
    const Case cases[] = {
        {"KVXDialogButtonBox", "确定", "OK"},
        {"KVXDialogButtonBox", "不保存", "Don't Save"},
        {"KVXMessageBox", "提示", "Information"},
        {"KVXProgressDialog", "完成", "Done"},
        {"KVXMultMessageBox", "了解详情", "Details"},
        {"KVXDialogUIBase", "KVXGUIDialogBase", "Dialog"},
        {"KVXIpAddressLineEdit", "%1不是有效项，请指定一个介于0和255之间的值。",
         "%1 is not a valid entry. Please specify a value between 0 and 255."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(english.translate(c.context, c.source), QString::fromUtf8(c.english)) << c.source;
}

namespace {
// One font to build and what its getters should report; the flags are compared both as the raw
// number and through the getters.
struct MicroFontCase
{
    const char* name;
    std::function<KVXMicroFont()> make;
    int style;
    bool valid;
    bool bold;
    bool overLine;
    // Tells whether bold was never set, which is not the same as bold being off.
    bool nullBold;
};
} // namespace

TEST(KVXMicroFontTest, EdgeCases)
{
    QFont struck(QStringLiteral("Arial"));
    struck.setStrikeOut(true);
    const MicroFontCase cases[] = {
        {"fresh", [] { return KVXMicroFont(); }, 0, false, false, false, true},
        {"named", [] { return KVXMicroFont(QStringLiteral("Arial"), 9); }, 0, true, false, false, true},
        {"bold on then off",
         [] {
             // Turning bold off does not undo having set it: the flag 0x0100 remains, so bold
             // reads false but is no longer null.
             KVXMicroFont f(QStringLiteral("Arial"), 9);
             f.setBold(true);
             f.setBold(false);
             return f;
         },
         0x0100, true, false, false, false},
        {"struck-out QFont", [struck] { return KVXMicroFont(struck); }, 0x0808, true, false, true, true},
        {"raw flags kept",
         [] {
             // Raw flags are stored unchanged, and the font stays invalid because flags alone do
             // not supply a family.
             KVXMicroFont f;
             f.setFontStyle(0x1F0F);
             return f;
         },
         0x1F0F, false, true, true, false},
    };
    for (const MicroFontCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KVXMicroFont f = c.make();
        EXPECT_EQ(f.fontStyle(), c.style);
        EXPECT_EQ(f.isValid(), c.valid);
        EXPECT_EQ(f.bold(), c.bold);
        EXPECT_EQ(f.overLine(), c.overLine);
        EXPECT_EQ(f.isNull(KVXMicroFont::FontBold), c.nullBold);
    }
    const KVXMicroFont fresh;
    for (auto s : {KVXMicroFont::FontBold, KVXMicroFont::FontItalic, KVXMicroFont::FontUnderline,
                   KVXMicroFont::FontOverLine})
        EXPECT_TRUE(fresh.isNull(s));

    KVXMicroFont a(QStringLiteral("Arial"), 10), b(QStringLiteral("Arial"), 10),
        c(QStringLiteral("arial"), 10);
    b.setItalic(true);
    // Equality leaves the italic flag out but compares the family by case, so code that needs to
    // notice a style change must compare the flags itself.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);

    const KVXFont fromStruck{KVXMicroFont(struck)};
    EXPECT_FALSE(fromStruck.strikeOut());
    EXPECT_FALSE(fromStruck.overline());

    // The size is cut down, not rounded: 10.9 becomes 10 pixels, not 11.
    KVXMicroFont small(QStringLiteral("Arial"), 10.9);
    small.setUnderline(true);
    const KVXFont font(small);
    EXPECT_EQ(font.pixelSize(), 10);
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.bold());

    EXPECT_EQ(KVXFont::defaultFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(KVXFont::defaultFont().pixelSize(), 12);
    EXPECT_FALSE(KVXFont::defaultFont().italic());
    // The default constructor has to agree with defaultFont on the size of 12 pixels.
    EXPECT_EQ(KVXFont().pixelSize(), 12);
}
