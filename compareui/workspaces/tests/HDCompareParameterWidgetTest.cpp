/*
 * Checks the panel that holds the compare parameters and the dialog that shows a comparison's
 * progress. Values enter the panel as key strokes in its boxes, through its offset setters or
 * through updateOptions(), and come back through getOptions() as the boxes hold them, that is
 * rounded and kept within limits. The dialog is fed by onProgress(count, total), which turns the
 * counts into a percentage and closes the dialog once the work is done.
 */
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "workspaces/drawing/HDCompareParameterWidget.h"
#include "workspaces/shared/HDCompareProgressDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ParameterTest : public ::testing::Test
{
protected:
    void SetUp() override { viewparts::ensureApp(); }

    static void typeInto(QDoubleSpinBox* box, const QString& text)
    {
        box->setFocus();
        // Selects the number already in the box, so that the typed text replaces it instead of
        // being inserted into it. No Enter is sent afterwards: the value must be readable without
        // one.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
};

} // namespace

TEST_F(ParameterTest, StartsWithTheDefaults)
{
    HDCompareParameterWidget panel;
    EXPECT_EQ(panel.windowTitle(), "Compare Parameters");
    EXPECT_EQ(panel.scaleBox()->value(), 1.0);
    EXPECT_DOUBLE_EQ(panel.toleranceBox()->value(), 0.001);
    EXPECT_EQ(panel.xOffsetBox()->decimals(), 5);
    // With three decimals the default tolerance of 0.001 is the smallest value above zero that the
    // box can show.
    EXPECT_EQ(panel.toleranceBox()->decimals(), 3);
    EXPECT_EQ(panel.applyButton()->text(), "Apply");
    EXPECT_EQ(panel.applyButton()->objectName(), "KVXPushButton_0");
    GDWGCompareOptions& options = panel.getOptions();
    EXPECT_EQ(options.getScale(), 1.0);
    EXPECT_DOUBLE_EQ(options.getDistTolerance(), 0.001);
    EXPECT_FALSE(options.getCompareColor());
}

TEST_F(ParameterTest, TypedValuesAreReadBack)
{
    HDCompareParameterWidget panel;
    panel.show();
    typeInto(panel.xOffsetBox(), "12.5");
    typeInto(panel.yOffsetBox(), "-3.25");
    typeInto(panel.scaleBox(), "2");
    typeInto(panel.toleranceBox(), "0.5");
    panel.colorBox()->setChecked(true);
    panel.layerBox()->setChecked(true);
    const GDWGCompareOptions& options = panel.getOptions();
    EXPECT_DOUBLE_EQ(options.getOffset().x, 12.5);
    EXPECT_DOUBLE_EQ(options.getOffset().y, -3.25);
    EXPECT_DOUBLE_EQ(options.getScale(), 2);
    EXPECT_DOUBLE_EQ(options.getDistTolerance(), 0.5);
    EXPECT_TRUE(options.getCompareColor());
    // This box was left alone between two that were ticked, so a mix-up of the three flags would
    // show.
    EXPECT_FALSE(options.getCompareLineType());
    EXPECT_TRUE(options.getCompareLayer());
}

// Options given to the panel are shown rounded to each box's decimals; the next read takes the rounded
// values, the other fields stay as given.
TEST_F(ParameterTest, GivenOptionsAreRoundedByTheBoxes)
{
    HDCompareParameterWidget panel;
    GDWGCompareOptions given;
    // Offsets and scale keep five decimals: 1.2345678 becomes 1.23457, -7.000004 becomes -7, and
    // 0.9999949 becomes 0.99999, not 1. The tolerance keeps three, so 0.0126 becomes 0.013.
    given.setOffset(HarlDiffer::Point2d(1.2345678, -7.000004));
    given.setScale(0.9999949);
    given.setDistTolerance(0.0126);
    given.setCompareLineType(true);
    given.setGridSize(31);
    panel.updateOptions(given);
    EXPECT_TRUE(panel.lineTypeBox()->isChecked());
    const GDWGCompareOptions& read = panel.getOptions();
    EXPECT_DOUBLE_EQ(read.getOffset().x, 1.23457);
    EXPECT_DOUBLE_EQ(read.getOffset().y, -7.0);
    EXPECT_DOUBLE_EQ(read.getScale(), 0.99999);
    EXPECT_DOUBLE_EQ(read.getDistTolerance(), 0.013);
    EXPECT_TRUE(read.getCompareLineType());
    EXPECT_EQ(read.getGridSize(), 31);
}

// A scale of 0 would collapse drawing 2 and a negative tolerance would match nothing.
TEST_F(ParameterTest, ScaleZeroAndNegativeToleranceAreRefused)
{
    HDCompareParameterWidget panel;
    panel.show();
    typeInto(panel.scaleBox(), "0");
    typeInto(panel.toleranceBox(), "-1");
    GDWGCompareOptions given;
    given.setScale(0);
    given.setDistTolerance(-1);
    HDCompareParameterWidget shown;
    shown.updateOptions(given);
    // Both ways in are covered: "panel" had its values typed, "shown" got them through
    // updateOptions(). For typed text only the limits are checked, since a box may refuse single
    // keys; the given values are pinned exactly below, 0 becoming kMinScale and -1 becoming 0.
    for (HDCompareParameterWidget* p : {&panel, &shown}) {
        const GDWGCompareOptions& read = p->getOptions();
        EXPECT_GT(read.getScale(), 0);
        EXPECT_GE(read.getDistTolerance(), 0);
    }
    EXPECT_DOUBLE_EQ(shown.getOptions().getScale(), HDCompareParameterWidget::kMinScale);
    EXPECT_EQ(shown.getOptions().getDistTolerance(), 0);
}

TEST_F(ParameterTest, ApplyAndWholeOffsets)
{
    HDCompareParameterWidget panel;
    QSignalSpy applied(&panel, &HDCompareParameterWidget::applyButtonClicked);
    QTest::mouseClick(panel.applyButton(), Qt::LeftButton);
    EXPECT_EQ(applied.count(), 1);
    panel.setXOffset(40);
    panel.setYOffset(-2);
    EXPECT_EQ(panel.getOptions().getOffset(), HarlDiffer::Point2d(40, -2));
}

TEST_F(ParameterTest, ProgressReportsBecomePercentages)
{
    // The percentage is cut, not rounded: 1 of 3 gives 33. A total of 0 counts as finished and
    // must not be divided by. 200 of 200 closes the dialog and leaves the bar at 0, not 100. In
    // the last case count times 100 does not fit in 32 bits, and the result must still be 95.
    const struct
    {
        int count, total;
        bool closes;
        int shown;
    } cases[] = {{0, 0, true, 0},
                 {50, 200, false, 25},
                 {1, 3, false, 33},
                 {200, 200, true, 0},
                 {2000000000, 2100000000, false, 95}};
    for (const auto& c : cases) {
        // A new dialog for each case, since a finished one has closed and keeps its result.
        HDCompareProgressDialog dialog;
        dialog.show();
        auto* bar = dialog.findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->maximum(), 100);
        dialog.onProgress(c.count, c.total);
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.count << "/" << c.total;
        // Rejected is also the result of a dialog that has not finished yet, so for the open cases
        // it means that nothing was accepted.
        EXPECT_EQ(dialog.result(), c.closes ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(bar->value(), c.shown) << c.count << "/" << c.total;
    }
}

TEST_F(ParameterTest, ProgressDialogCannotBeCancelled)
{
    HDCompareProgressDialog dialog;
    dialog.show();
    // Holds as well when the dialog has no buttons at all.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        EXPECT_FALSE(button->isVisible()) << button->text().toStdString();
    dialog.onProgress(50, 200);
    bool labelled = false;
    // Any label will do, so the text is searched for: 50 of 200 must read as 25 percent.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labelled = labelled || label->text() == "25/100 %";
    EXPECT_TRUE(labelled);
}

// Each spin box shows its up and down arrows: the style sheet that draws the boxes' border draws the
// buttons too, and a button without an arrow tells nothing.
TEST_F(ParameterTest, SpinBoxesShowTheirArrows)
{
    HDCompareParameterWidget panel;
    panel.resize(260, 400);
    const QStringList counts = viewparts::spinArrowPixels(&panel);
    // Eight entries: an up and a down arrow for each of the four boxes, the two offsets, scale and
    // tolerance.
    ASSERT_EQ(counts.size(), 8);
    // The pixel count is the last word of an entry. Text that is no number converts to 0 and so
    // fails the check too.
    for (const QString& count : counts)
        EXPECT_GE(count.section(QLatin1Char(' '), -1).toInt(), 3) << count.toStdString();
}
