/*
 * Checks the panel with the comparison's settings and the dialog that shows its progress. The
 * panel is driven through its own boxes, slider and buttons or by writing a whole set of options,
 * and is read back through getOptions() and signal spies. The rule behind most checks is that a
 * change made through the controls is reported once, while options written with updateOptions()
 * are taken over silently.
 */
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareProgressDialog.h"

#include <QDoubleSpinBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// A QApplication must exist before a widget is built, so it is ensured ahead of every test body.
class ImageCompareParameterWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { viewparts::ensureApp(); }
};

// Every signal of the panel, counted.
struct PanelSpies
{
    // qOverload picks the bool version of the button signals, whose names alone do not settle
    // which one is meant. Counting starts at construction, so the spies are made before the action
    // under test.
    explicit PanelSpies(ImageCompareParameterWidget* p)
        : apply(p, qOverload<bool>(&ImageCompareParameterWidget::applyButtonClicked)),
          reset(p, qOverload<bool>(&ImageCompareParameterWidget::resetButtonClicked)),
          size(p, &ImageCompareParameterWidget::imageSizeChanged),
          remark(p, &ImageCompareParameterWidget::remarkChanged),
          x(p, &ImageCompareParameterWidget::xChanged), y(p, &ImageCompareParameterWidget::yChanged)
    {
    }
    // Lets a test require complete silence without naming each signal.
    int total() const
    {
        return apply.count() + reset.count() + size.count() + remark.count() + x.count() + y.count();
    }
    QSignalSpy apply, reset, size, remark, x, y;
};

TEST_F(ImageCompareParameterWidgetTest, StartsWithTheDefaultsAndHiddenBoxes)
{
    ImageCompareParameterWidget panel;
    EXPECT_EQ(panel.windowTitle(), "Compare Parameters");
    EXPECT_EQ(panel.renderSlider()->minimum(), 1000);
    EXPECT_EQ(panel.renderSlider()->maximum(), 9000);
    EXPECT_EQ(panel.renderSizeBox()->value(), 2000);
    EXPECT_EQ(panel.renderSizeBox()->singleStep(), 100);
    EXPECT_EQ(panel.xOffsetBox()->minimum(), -1000000);
    // The panel is never shown here, so isVisible() would be false for every child. isHidden() is
    // true only for those hidden on purpose.
    EXPECT_TRUE(panel.scaleBox()->isHidden());
    EXPECT_TRUE(panel.rotationBox()->isHidden());
    EXPECT_TRUE(panel.gridSizeBox()->isHidden());
    EXPECT_EQ(panel.applyButton()->objectName(), "KVXPushButton_0");
    const GDWGCompareOptions& options = panel.getOptions();
    EXPECT_EQ(options.getRenderSize(), 2000);
    EXPECT_EQ(options.getGridSize(), 8);
    EXPECT_DOUBLE_EQ(options.getScale(), 1.0);
}

TEST_F(ImageCompareParameterWidgetTest, SignalsWorkBeforeAnyOptionsAreWritten)
{
    // updateOptions() is deliberately not called: the controls have to report and getOptions() has
    // to answer from the defaults alone.
    ImageCompareParameterWidget panel;
    PanelSpies spies(&panel);
    panel.applyButton()->click();
    panel.resetButton()->click();
    panel.xOffsetBox()->setValue(3);
    panel.yOffsetBox()->setValue(-4);
    panel.remarkEdit()->setPlainText("r");
    panel.renderSlider()->setValue(3000);
    EXPECT_EQ(spies.apply.count(), 1);
    EXPECT_EQ(spies.reset.count(), 1);
    EXPECT_EQ(spies.x.count(), 1);
    EXPECT_EQ(spies.y.count(), 1);
    EXPECT_EQ(spies.remark.count(), 1);
    EXPECT_EQ(panel.getRemark(), "r");
    // The offset is put together from the two boxes, although no options were ever written.
    EXPECT_EQ(panel.getOptions().getOffset(), HarlDiffer::Point2d(3, -4));
}

TEST_F(ImageCompareParameterWidgetTest, SliderMovesTheBoxAndReportsOnce)
{
    ImageCompareParameterWidget panel;
    panel.updateOptions(GDWGCompareOptions());
    QSignalSpy size(&panel, &ImageCompareParameterWidget::imageSizeChanged);
    // Slider and box set each other. The chain ends because Qt emits no valueChanged for a value
    // already held, so one move gives one report.
    panel.renderSlider()->setValue(3000);
    EXPECT_EQ(panel.renderSizeBox()->value(), 3000);
    ASSERT_EQ(size.count(), 1);
    EXPECT_EQ(size.at(0).at(0).toInt(), 3000);
    // Typing into the box moves the slider, which reports once too.
    panel.renderSizeBox()->setValue(4500);
    EXPECT_EQ(panel.renderSlider()->value(), 4500);
    EXPECT_EQ(size.count(), 2);
    EXPECT_EQ(panel.getOptions().getRenderSize(), 4500);
}

TEST_F(ImageCompareParameterWidgetTest, SliderDragReportsOnceWhereItEnds)
{
    ImageCompareParameterWidget panel;
    QSignalSpy size(&panel, &ImageCompareParameterWidget::imageSizeChanged);
    QSlider* slider = panel.renderSlider();
    // Stands for the mouse holding the handle. Until it is let go the box follows each value, but
    // imageSizeChanged is held back.
    slider->setSliderDown(true);
    // Twenty steps, from 2100 to 4000, which would be twenty reports if each were passed on.
    for (int value = 2100; value <= 4000; value += 100)
        slider->setValue(value);
    EXPECT_EQ(panel.renderSizeBox()->value(), 4000);
    EXPECT_EQ(size.count(), 0);
    slider->setSliderDown(false);
    ASSERT_EQ(size.count(), 1);
    EXPECT_EQ(size.at(0).at(0).toInt(), 4000);
    // A drag back to where it started changes nothing.
    slider->setSliderDown(true);
    // The handle leaves 4000 and returns to it, so on release the value equals the one last
    // reported and the count stays at 1.
    slider->setValue(6000);
    slider->setValue(4000);
    slider->setSliderDown(false);
    EXPECT_EQ(size.count(), 1);
}

TEST_F(ImageCompareParameterWidgetTest, WritingOptionsEmitsNothingAndTruncatesTheOffset)
{
    ImageCompareParameterWidget panel;
    PanelSpies spies(&panel);
    GDWGCompareOptions options;
    // Both parts are cut towards zero: 12.7 gives 12 and -3.9 gives -3, where rounding down would
    // give -4.
    options.setOffset(HarlDiffer::Point2d(12.7, -3.9));
    options.setRenderSize(5000);
    // Scale and grid size have hidden boxes, so a user cannot see them, but they must come back
    // unchanged.
    options.setScale(1.5);
    options.setGridSize(16);
    HarlDiffer::Box2d rect(1, 2, 3, 4);
    options.setSelectRect(rect);
    panel.updateOptions(options);
    EXPECT_EQ(spies.total(), 0);
    EXPECT_EQ(panel.xOffsetBox()->value(), 12);
    EXPECT_EQ(panel.yOffsetBox()->value(), -3);
    EXPECT_EQ(panel.renderSlider()->value(), 5000);
    EXPECT_EQ(panel.renderSizeBox()->value(), 5000);
    // Hidden values ride along; the selection is kept by the widgets' refresh.
    const GDWGCompareOptions& read = panel.getOptions();
    EXPECT_DOUBLE_EQ(read.getScale(), 1.5);
    EXPECT_EQ(read.getGridSize(), 16);
    EXPECT_EQ(read.getSelectRect(), rect);
    EXPECT_EQ(read.getOffset(), HarlDiffer::Point2d(12, -3));
    EXPECT_EQ(read.getPageNo1(), 1);
    EXPECT_EQ(read.getPageNo2(), 1);
}

TEST_F(ImageCompareParameterWidgetTest, RenderSizeOutsideTheRangeIsLimited)
{
    ImageCompareParameterWidget panel;
    // Each pair is the size written and the size read back. Values are drawn to the nearer end of
    // 1000 to 9000, and 0 gets no special meaning such as the default of 2000.
    for (const auto& c : {std::make_pair(20000, 9000), std::make_pair(-5, 1000), std::make_pair(0, 1000)}) {
        GDWGCompareOptions options;
        options.setRenderSize(c.first);
        panel.updateOptions(options);
        EXPECT_EQ(panel.getOptions().getRenderSize(), c.second) << c.first;
    }
}

TEST_F(ImageCompareParameterWidgetTest, NudgesGoThroughTheBoxes)
{
    ImageCompareParameterWidget panel;
    QSignalSpy y(&panel, &ImageCompareParameterWidget::yChanged);
    panel.setOffsetY(6);
    panel.setOffsetX(-2);
    // One report for setOffsetY() and none from setOffsetX(), which must leave y alone.
    ASSERT_EQ(y.count(), 1);
    EXPECT_EQ(y.at(0).at(0).toInt(), 6);
    EXPECT_EQ(panel.getOptions().getOffset(), HarlDiffer::Point2d(-2, 6));
}

// Each spin box shows its up and down arrows under the program's style (see the drawing panel's test).
TEST_F(ImageCompareParameterWidgetTest, SpinBoxesShowTheirArrows)
{
    ImageCompareParameterWidget panel;
    panel.resize(260, 400);
    const QStringList counts = viewparts::spinArrowPixels(&panel);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(counts.isEmpty());
    // The arrow's pixel count is the last word of each entry, which section() with index -1 picks
    // out. The whole entry is printed on failure.
    for (const QString& count : counts)
        EXPECT_GE(count.section(QLatin1Char(' '), -1).toInt(), 3) << count.toStdString();
}

TEST(ImageCompareProgressDialogTest, PercentAndClose)
{
    viewparts::ensureApp();
    ImageCompareProgressDialog dialog;
    // show() returns at once, unlike exec(), so the test can go on to feed progress in.
    dialog.show();
    dialog.onProgress(50, 200);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_NE(dialog.findChild<QProgressBar*>(), nullptr);
    // 50 of 200 is 25 percent.
    EXPECT_EQ(dialog.findChild<QProgressBar*>()->value(), 25);
    EXPECT_EQ(dialog.result(), 0);
    // Reaching the total closes the dialog as accepted, with no further call needed.
    dialog.onProgress(7, 7);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The last step closed the dialog, so it is shown again. A total of 0 has no percentage and
    // must count as finished, not leave the dialog open.
    dialog.show();
    dialog.onProgress(0, 0);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
