/*
 * Checks the file view, the overlay, the parameter panel and the progress dialog of the
 * CAD-database compare on small DXF files written to a temporary folder. Where a comparison runs,
 * the comparer recolours the entities inside the databases themselves; an overlay built on those
 * same databases is then grabbed as an image and searched for the state colours. Where no
 * comparison runs, the entities keep the white of their files. The fixture brings up the
 * application before any widget exists and catches message boxes, so a failing open cannot leave a
 * run waiting for a click.
 */
#include "workspaces/tests/TCADTestSupport.h"

#include "compare/TCADComparer.h"
#include "viewers/TCADViewer.h"
#include "workspaces/caddb/TCADCombineViewWidget.h"
#include "workspaces/caddb/TCADCompareParameterWidget.h"
#include "workspaces/caddb/TCADCompareProgressDialog.h"
#include "workspaces/caddb/TCADFileViewWidget.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

using namespace tcadtest;
using viewparts::MessageCatcher;

namespace {

class TCADViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewparts::ensureApp();
        // Made here and not as a plain member, because its timer needs the application object,
        // which on the first test does not exist until the line above has run. The drawing pair
        // can be a member: it only writes files.
        messages = std::make_unique<MessageCatcher>();
    }

    DrawingPair pair;
    std::unique_ptr<MessageCatcher> messages;
};

caddb::OdDbDatabasePtr read(const QString& file)
{
    return TCADViewer::readDatabase(file);
}

} // namespace

TEST_F(TCADViewsTest, FileViewOpensOnceAndLabelsTheFile)
{
    TCADFileViewWidget view(nullptr, false);
    view.setFileNameTipFormat(QStringLiteral("  File 1: %1  "));
    // A child widget counts as hidden only once it has been hidden explicitly, so this means
    // something even though the view itself is not shown.
    EXPECT_TRUE(view.toolBar()->isHidden());
    EXPECT_EQ(view.importButton()->text(), QStringLiteral("Import"));
    QSignalSpy opened(&view, &TCADFileViewWidget::opened);

    view.open(pair.file1, true, QStringLiteral("Model"));
    ASSERT_TRUE(view.hasOpend());
    EXPECT_EQ(view.fileName(), pair.file1);
    EXPECT_EQ(view.fileLabelText(), QStringLiteral("  File 1: a.dxf  "));
    // Holding this pointer keeps the first database alive, so a newly read one cannot land at the
    // same address and pass for the old one in the pointer comparisons below.
    const caddb::OdDbDatabasePtr first = view.viewer()->getDatabase();
    ASSERT_TRUE(first);

    // The same file and layout again does not read the file again; another letter case of the layout does.
    view.open(pair.file1, true, QStringLiteral("Model"));
    EXPECT_EQ(view.viewer()->getDatabase().get(), first.get());
    view.open(pair.file1, true, QStringLiteral("MODEL"));
    EXPECT_NE(view.viewer()->getDatabase().get(), first.get());
    // The layout was asked for as "MODEL", yet the view reports the drawing's own spelling.
    EXPECT_EQ(view.getCurrentLayoutName(), QStringLiteral("Model"));
    // The calls to open() from code must leave this signal silent.
    EXPECT_EQ(opened.count(), 0);
    EXPECT_TRUE(messages->texts.isEmpty());

    // Closing keeps the drawing on the screen but the view is no longer opened.
    view.close();
    EXPECT_FALSE(view.hasOpend());
    EXPECT_TRUE(view.fileName().isEmpty());
    EXPECT_TRUE(view.fileLabelText().isEmpty());
    EXPECT_TRUE(view.viewer()->getDatabase());
}

TEST_F(TCADViewsTest, FileViewThatCannotReadTheFileSaysSoAndStaysUnopened)
{
    TCADFileViewWidget view(nullptr, true);
    view.open(pair.file1, false, QStringLiteral("Model"));
    ASSERT_TRUE(view.hasOpend());
    for (const QString& bad : {pair.broken, pair.dir.filePath(QStringLiteral("missing.dxf"))}) {
        // Cleared in each round, so the size of 1 below counts only the box raised for this file.
        // Its text is already there when open() returns, because the catcher's timer fires while
        // the box is up.
        messages->texts.clear();
        view.open(bad, false, QStringLiteral("Model"));
        EXPECT_FALSE(view.hasOpend()) << bad.toStdString();
        EXPECT_TRUE(view.fileName().isEmpty());
        // Unlike close(), which keeps the drawing on the screen, a failed open also lets go of the
        // database shown before.
        EXPECT_FALSE(view.viewer()->getDatabase());
        ASSERT_EQ(messages->texts.size(), 1);
        EXPECT_EQ(messages->texts[0], QStringLiteral("Open drawing file %1 failed.").arg(bad));
    }
    // The file is tried again on the next open, and a good one opens.
    view.open(pair.file2, false, QStringLiteral("Model"));
    EXPECT_TRUE(view.hasOpend());
    EXPECT_TRUE(TCADFileViewWidget::openFileFilter().contains(QStringLiteral("*.dxf")));
}

TEST_F(TCADViewsTest, OverlayShowsWhatTheMaskSays)
{
    const caddb::OdDbDatabasePtr db1 = read(pair.file1), db2 = read(pair.file2);
    ASSERT_TRUE(db1 && db2);
    TCADComparer comparer(db1, db2);
    ASSERT_TRUE(comparer.compare());

    TCADCombineViewWidget view;
    view.resize(300, 300);
    ASSERT_TRUE(view.setModel(db1, QStringLiteral("Model"), db2, QStringLiteral("Model")));
    EXPECT_EQ(view.updateCounter(), 0);
    EXPECT_TRUE(view.hasSecondView());
    view.zoomAll();
    const struct
    {
        // Bit 1 shows drawing 1 and bit 2 shows drawing 2. With mask 1 the line at y=5 gives
        // yellow and the radius 2 circle gives red, while the green line at y=20 belongs to
        // drawing 2 and is missing. Red appears with either bit, since both files hold a version
        // of the changed circle.
        int mask;
        bool yellow, green, red;
    } cases[] = {
        {3, true, true, true}, {1, true, false, true}, {2, false, true, true}, {0, false, false, false}};
    for (const auto& c : cases) {
        view.setModelVisible(c.mask);
        const QImage grab = view.grab().toImage();
        EXPECT_EQ(pixelsNear(grab, kYellow) > 0, c.yellow) << "mask " << c.mask;
        EXPECT_EQ(pixelsNear(grab, kGreen) > 0, c.green) << "mask " << c.mask;
        EXPECT_EQ(pixelsNear(grab, kRed) > 0, c.red) << "mask " << c.mask;
    }
}

TEST_F(TCADViewsTest, ComparisonColoursGoBackToTheFilesOwn)
{
    const caddb::OdDbDatabasePtr db1 = read(pair.file1), db2 = read(pair.file2);
    ASSERT_TRUE(db1 && db2);
    // Taken before compare(), which overwrites the colours in db1; the map holds plain values and
    // so is not affected.
    const QMap<QString, uint32_t> own = coloursOf(db1);
    TCADComparer comparer(db1, db2);
    ASSERT_TRUE(comparer.compare());
    EXPECT_NE(coloursOf(db1), own);
    TCADComparer::restoreColours(db1);
    EXPECT_EQ(coloursOf(db1), own);
    // The key is the extents of the line from (0,5) to (10,5), which only drawing 1 has. A missing
    // key would give 0, so this also proves that the line was read.
    EXPECT_EQ(own.value("0,5-10,5"), 0xFFFFFFu);
}

TEST_F(TCADViewsTest, SecondViewFollowsTheFirstOnEveryPaint)
{
    TCADCombineViewWidget view;
    view.resize(300, 200);
    ASSERT_TRUE(view.setModel(read(pair.file1), QStringLiteral("Model"), read(pair.file2), QString()));
    view.zoomAll();
    view.firstView()->zoom(2.0);
    view.firstView()->dolly(3.0, -1.0, 0.0);
    // Only the first view was moved. Grabbing paints the widget, and the checks below rely on that
    // paint to bring the second view into line.
    view.grab();
    EXPECT_TRUE(view.secondView()->position().isEqualTo(view.firstView()->position()));
    EXPECT_DOUBLE_EQ(view.secondView()->fieldWidth(), view.firstView()->fieldWidth());
    EXPECT_DOUBLE_EQ(view.secondView()->fieldHeight(), view.firstView()->fieldHeight());
}

TEST_F(TCADViewsTest, WithoutASavedViewOfDrawingTwoOnlyDrawingOneShows)
{
    TCADCombineViewWidget view;
    view.resize(300, 300);
    // Drawing 2 has no entities here. The build still succeeds, with the first view alone.
    ASSERT_TRUE(view.setModel(read(pair.file1), QStringLiteral("Model"), read(pair.empty), QString()));
    EXPECT_FALSE(view.hasSecondView());
    view.zoomAll();
    for (int mask : {3, 2, 1}) {
        view.setModelVisible(mask);
        const QImage grab = view.grab().toImage();
        // Without a comparison the lines stay white, so white shows for masks 3 and 1 and must
        // vanish for mask 2, which leaves drawing 1 out.
        EXPECT_EQ(pixelsNear(grab, 0xFFFFFF) > 0, (mask & 1) != 0) << "mask " << mask;
    }
}

TEST_F(TCADViewsTest, OverlayAfterCloseOrAFailedBuildDrawsNothing)
{
    TCADCombineViewWidget view;
    view.resize(200, 200);
    // The reference for "nothing drawn", taken before a model is set. It is comparable with the
    // later grabs only while the widget keeps this size.
    const QImage blank = view.grab().toImage();
    ASSERT_TRUE(view.setModel(read(pair.file1), QStringLiteral("Model"), read(pair.file2), QString()));
    view.zoomAll();
    EXPECT_NE(view.grab().toImage(), blank);
    view.close();
    EXPECT_EQ(view.grab().toImage(), blank);
    EXPECT_FALSE(view.hasSecondView());
    EXPECT_EQ(view.modelVisible(), 3);

    // A layout drawing 1 does not have, or a missing drawing: nothing is shown, nothing thrown, the view
    // draws again afterwards.
    EXPECT_FALSE(
        view.setModel(read(pair.file1), QStringLiteral("NoSuchLayout"), read(pair.file2), QString()));
    EXPECT_FALSE(
        view.setModel(read(pair.file1), QStringLiteral("Model"), caddb::OdDbDatabasePtr(), QString()));
    // Both failed builds must leave the counter balanced; a return that skipped its decrement
    // would show up here.
    EXPECT_EQ(view.updateCounter(), 0);
    EXPECT_EQ(view.grab().toImage(), blank);
}

TEST_F(TCADViewsTest, ParameterPanelCarriesTheHiddenScale)
{
    TCADCompareParameterWidget panel;
    panel.show();
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Compare Parameters"));
    EXPECT_TRUE(panel.scaleBox()->isHidden());
    EXPECT_DOUBLE_EQ(panel.scaleBox()->value(), 1.0);
    EXPECT_DOUBLE_EQ(panel.toleranceBox()->value(), 0.001);

    GDWGCompareOptions options;
    options.setScale(2.5);
    options.setOffset(HarlDiffer::Point2d(12.5, -3));
    options.setDistTolerance(0.25);
    options.setCompareLayer(true);
    panel.updateOptions(options);
    EXPECT_TRUE(panel.scaleBox()->isHidden());
    EXPECT_DOUBLE_EQ(panel.scaleBox()->value(), 2.5);
    // The 7 written straight into the options must give way to the 2.5 still held by the hidden
    // box once updateOptions() runs without an argument. The offset and the layer flag have to
    // survive that call.
    panel.getOptions().setScale(7);
    panel.updateOptions();
    EXPECT_DOUBLE_EQ(panel.getOptions().getScale(), 2.5);
    EXPECT_EQ(panel.getOptions().getOffset(), HarlDiffer::Point2d(12.5, -3));
    EXPECT_TRUE(panel.getOptions().getCompareLayer());

    // No label on the screen names the scale.
    for (QLabel* label : panel.findChildren<QLabel*>())
        EXPECT_TRUE(label->text() != QStringLiteral("Scale") || !label->isVisible());
}

TEST_F(TCADViewsTest, ParameterPanelRefusesANegativeToleranceAndApplyEmitsFalse)
{
    TCADCompareParameterWidget panel;
    panel.toleranceBox()->setValue(-1);
    // The -1 arrives in the options as 0, with no updateOptions() call in between.
    EXPECT_DOUBLE_EQ(panel.getOptions().getDistTolerance(), 0.0);
    QSignalSpy applied(&panel, &TCADCompareParameterWidget::applyButtonClicked);
    panel.applyButton()->click();
    // Has to stop the test on failure, because the next line indexes the first recorded signal.
    ASSERT_EQ(applied.count(), 1);
    EXPECT_FALSE(applied[0][0].toBool());
    EXPECT_EQ(panel.applyButton()->objectName(), QStringLiteral("KVXPushButton_0"));
}

TEST_F(TCADViewsTest, ProgressDialogShowsPercentages)
{
    const struct
    {
        // The percentage is cut, not rounded: 199 of 200 is 99.5 and shows 99. A finished count
        // closes the dialog and leaves the bar at 0, and so does a total of 0, for which no
        // percentage exists.
        int count, total;
        bool closes;
        int shown;
    } cases[] = {{0, 0, true, 0}, {50, 200, false, 25}, {199, 200, false, 99}, {200, 200, true, 0}};
    for (const auto& c : cases) {
        TCADCompareProgressDialog dialog;
        dialog.show();
        auto* bar = dialog.findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        dialog.onProgress(c.count, c.total);
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.count << "/" << c.total;
        EXPECT_EQ(bar->value(), c.shown) << c.count << "/" << c.total;
    }
}
