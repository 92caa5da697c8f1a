/*
 * Tests of the drawing compare frame as a host window meets it: commands, docks, mouse modes,
 * overlay mask, filter label, status bar legend and a complete comparison. The fixture stacks a
 * ribbon and the frame in a plain window, while CompareWindowService supplies the ribbon builder
 * and the status bar. Commands are fired by name through their QAction, and the tests then read
 * the actions, panels and viewers to see that the effect arrived. The window owns ribbon and frame
 * and has to be destroyed before the service.
 */
#include "workspaces/tests/FramePictures.h"
#include "workspaces/tests/TCADTestSupport.h"

#include "ContravaRibbonStatusBar.h"
#include "CorpusData.h"
#include "RibbonBar.h"
#include "VNLAction.h"
#include "VNLRibbonBarBuilder.h"
#include "VNLWorkSpaceFrame.h"
#include "hxFrameDockArea.h"
#include "results/HDCompareLog.h"
#include "results/HDDataFolder.h"
#include "workspaces/caddb/TCADCombineViewWidget.h"
#include "workspaces/caddb/TCADCompareParameterWidget.h"
#include "workspaces/caddb/TCADCompareWidgets.h"
#include "workspaces/caddb/TCADDifferFrame.h"
#include "workspaces/caddb/TCADDifferFrameFactory.h"
#include "workspaces/caddb/TCADFileViewWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace tcadtest;

namespace {

// The workspace frame of a compare window as far as the frame needs it: the ribbon's builder and the
// program's status bar.
class CompareWindowService : public VNLWorkSpaceFrame
{
public:
    // The ribbon bar belongs to the caller. The base class is given the address of the member
    // builder, so that pointer is good for as long as this object lives.
    explicit CompareWindowService(HarloRibbon::RibbonBar* bar) : builder(bar)
    {
        VNLFrameInfo info;
        info.name = QStringLiteral("workspace");
        setFrameInfo(info);
        setToolBarBuilder(&builder);
        statusBar.initCustomBar();
        // The legend starts hidden, so the activation test can see it appear.
        statusBar.setStatusVisible(ContravaRibbonStatusBar::CompareLegendField, false);
    }
    // Lends out the member; the caller must not delete it.
    IVNLStatusBar* getStatusBar() override { return &statusBar; }

    VNLRibbonBarBuilder builder;
    ContravaRibbonStatusBar statusBar;
};

class TCADFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewparts::ensureApp();
        log = std::make_unique<CompareLogSandbox>();
        logWidget = log->widget.get();

        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        ribbon = new HarloRibbon::RibbonBar(window.get());
        column->addWidget(ribbon);
        service = std::make_unique<CompareWindowService>(ribbon);
        // Created without a parent, and null if the factory returns another type. Adding it to the
        // column below makes the window its owner.
        frame = dynamic_cast<TCADDifferFrame*>(
            createTCADDifferFrame(nullptr, service.get(), service.get(), QString()));
        ASSERT_TRUE(frame);
        column->addWidget(frame, 1);
        window->resize(1600, 1000);
        window->show();
    }

    void TearDown() override
    {
        // Deletes the ribbon and the frame while the service and the log they were set up with
        // still exist. The plain pointers to both dangle afterwards.
        window.reset();
        service.reset();
        log.reset();
    }

    bool checked(const char* name) const
    {
        return frame->frameAction(QString::fromLatin1(name))->isChecked();
    }
    // Goes through the QAction as a click does, so a checkable command toggles: firing it twice
    // switches it on and off again. The name must be one of the frame's commands.
    void trigger(const char* name)
    {
        VNLAction* action = frame->frameAction(QString::fromLatin1(name));
        action->qAction()->trigger();
    }

    std::unique_ptr<CompareLogSandbox> log;
    HDCompareLogWidget* logWidget = nullptr;
    std::unique_ptr<QWidget> window;
    // Owned by window, as is frame.
    HarloRibbon::RibbonBar* ribbon = nullptr;
    std::unique_ptr<CompareWindowService> service;
    TCADDifferFrame* frame = nullptr;
};

} // namespace

TEST_F(TCADFrameTest, CommandsDocksAndStartState)
{
    ASSERT_TRUE(frame->getToolBar());
    const struct
    {
        const char* name;
        const char* caption;
        // Eight of the ten commands are checkable; Compare and AutoFit are one-shot. Of the three
        // mouse modes only Pan starts on.
        bool checkable, checked;
    } rows[] = {{"acCompare", "Compare", false, false},
                {"acDragSelect", "Select", true, false},
                {"acPan", "Pan", true, true},
                {"acAlign", "Coincide", true, false},
                {"acFullScreen", "AutoFit", false, false},
                {"acSideBySide", "2-Up", true, true},
                {"acOverlayView", "Overlay", true, true},
                {"acLayer", "Layer", true, false},
                {"acDifference", "Difference", true, true},
                {"acParameters", "Parameters", true, true}};
    for (const auto& r : rows) {
        VNLAction* action = frame->frameAction(QString::fromLatin1(r.name));
        ASSERT_TRUE(action) << r.name;
        EXPECT_EQ(action->getCaption(), QString::fromLatin1(r.caption));
        EXPECT_EQ(action->qAction()->isCheckable(), r.checkable) << r.name;
        EXPECT_EQ(action->isChecked(), r.checked) << r.name;
    }
    EXPECT_TRUE(frame->showFile1Box()->isChecked() && frame->showFile2Box()->isChecked());

    hxFrameDockArea* docks = frame->dockArea();
    // The dock area finds a dock by its title, so a panel's window title serves as its key.
    EXPECT_TRUE(docks->isDockWidgetVisible(frame->differencePanel()->windowTitle()));
    EXPECT_TRUE(docks->isDockWidgetVisible(frame->parameterPanel()->windowTitle()));
    EXPECT_TRUE(docks->isDockWidgetVisible(frame->compareWidgets()->windowTitle()));
    EXPECT_FALSE(docks->isDockWidgetVisible(frame->layerPanel()->windowTitle()));
    EXPECT_FALSE(docks->isDockWidgetVisible(QStringLiteral("Properties")));
    // One toggle in each direction: Layer starts off and its dock appears, Parameters starts on
    // and its dock goes.
    trigger("acLayer");
    EXPECT_TRUE(docks->isDockWidgetVisible(frame->layerPanel()->windowTitle()));
    trigger("acParameters");
    EXPECT_FALSE(docks->isDockWidgetVisible(frame->parameterPanel()->windowTitle()));
}

// Every command on show has its picture, so a plain tool bar shows pictures, not captions.
TEST_F(TCADFrameTest, EveryCommandHasItsPicture)
{
    // An empty container would have no command without a picture and pass the next check, so the
    // ten commands of the table above are required first.
    ASSERT_GE(frame->getActionContainer()->count(), 10);
    EXPECT_EQ(commandsWithoutPicture(frame), QStringList());
}

// The steps form one sequence, each starting from the state the previous one left, with Pan on at
// the start. Firing Select or Align a second time falls back to Pan, while firing Pan when it is
// on leaves no mode at all, as the last step shows.
TEST_F(TCADFrameTest, MouseModesAreExclusive)
{
    const struct
    {
        const char* command;
        bool pan, drag, align;
    } steps[] = {{"acDragSelect", false, true, false}, {"acDragSelect", true, false, false},
                 {"acAlign", false, false, true},      {"acPan", true, false, false},
                 {"acAlign", false, false, true},      {"acAlign", true, false, false},
                 {"acPan", false, false, false}};
    TCADCompareWidgets* ws = frame->compareWidgets();
    for (const auto& s : steps) {
        trigger(s.command);
        EXPECT_EQ(checked("acPan"), s.pan) << s.command;
        EXPECT_EQ(checked("acDragSelect"), s.drag) << s.command;
        EXPECT_EQ(checked("acAlign"), s.align) << s.command;
        // The action's state alone is not enough: panning has to be switched in all three viewers.
        EXPECT_EQ(ws->getView1()->viewer()->isPanEnabled(), s.pan);
        EXPECT_EQ(ws->getView2()->viewer()->isPanEnabled(), s.pan);
        EXPECT_EQ(ws->getView3()->isPanEnabled(), s.pan);
    }
}

TEST_F(TCADFrameTest, ShowFileBoxesGiveTheOverlayMask)
{
    TCADCombineViewWidget* overlay = frame->compareWidgets()->getView3();
    const struct
    {
        bool file1, file2;
        // File 1 counts 1 and file 2 counts 2, so both boxes together give 3. Both start checked,
        // and each case changes just one box from the case before.
        int mask;
    } cases[] = {{false, true, 2}, {false, false, 0}, {true, false, 1}, {true, true, 3}};
    for (const auto& c : cases) {
        frame->showFile1Box()->setChecked(c.file1);
        frame->showFile2Box()->setChecked(c.file2);
        EXPECT_EQ(overlay->modelVisible(), c.mask);
    }
}

TEST_F(TCADFrameTest, CompareTypeNamesTheFiltersOn)
{
    TCADCompareParameterWidget* panel = frame->parameterPanel();
    EXPECT_EQ(frame->compareTypeLabel(), QString());
    panel->colorBox()->setChecked(true);
    panel->layerBox()->setChecked(true);
    EXPECT_EQ(frame->compareTypeLabel(), QStringLiteral("Color,Layer"));
    panel->lineTypeBox()->setChecked(true);
    // The order of names is fixed, not that of ticking: Linetype was ticked last but stands
    // between Color and Layer.
    EXPECT_EQ(frame->compareTypeLabel(), QStringLiteral("Color,Linetype,Layer"));
}

TEST_F(TCADFrameTest, ActivationShowsTheCompareLegend)
{
    QWidget* legend = service->statusBar.field(ContravaRibbonStatusBar::CompareLegendField);
    ASSERT_TRUE(legend);
    // isHidden reads the widget's own flag. isVisible would not do, since it also needs the
    // parents on screen and this status bar is not part of the shown window.
    EXPECT_TRUE(legend->isHidden());
    frame->activate();
    EXPECT_FALSE(legend->isHidden());
    frame->deactivate();
    EXPECT_TRUE(legend->isHidden());
}

TEST_F(TCADFrameTest, CompareAndAutoFitOnAPair)
{
    DrawingPair pair;
    TCADCompareWidgets* ws = frame->compareWidgets();
    frame->onFullScreen(); // nothing opened: nothing happens
    // As a host does it, through the calls that do not need the frame's classes.
    ASSERT_EQ(tcadDifferFrameWidget(frame), frame);
    ASSERT_EQ(tcadDifferFrameCompareWidgets(frame), ws);
    EXPECT_EQ(tcadDifferFrameView1(frame), ws->getView1());
    EXPECT_EQ(frame->getFrameName(), QStringLiteral("TCADDifferFrame"));
    tcadDifferFrameOpenPair(frame, pair.file1, pair.file2);
    QToolBar bar;
    tcadDifferFrameResetToolBar(frame, &bar);
    // After the reset the bar holds as many actions as the frame has.
    EXPECT_EQ(bar.actions().size(), frame->frameActions().size());
    trigger("acCompare");
    // Green for the line found only in drawing 2 shows that the command really ran the comparison.
    EXPECT_EQ(coloursOf(ws->getView2()->viewer()->getDatabase()).value("0,20-10,20"), kGreen);
    ASSERT_EQ(logWidget->log()->getAllRecord().size(), 1);

    // Zooming the view object directly, not by a wheel event, puts the overlay out of step with
    // view 1; AutoFit must bring both back to the same width.
    ws->getView3()->getActiveTopGsView()->zoom(5.0);
    frame->onFullScreen();
    EXPECT_DOUBLE_EQ(ws->getView3()->getActiveTopGsView()->fieldWidth(),
                     ws->getView1()->viewer()->getActiveTopGsView()->fieldWidth());
}

// For the developer: the frame after comparing a real revision pair, saved beside the build.
TEST_F(TCADFrameTest, GrabAfterComparingARealPair)
{
    const QString stem = QDir(corpusDir()).filePath(QStringLiteral("dxf-pairs/qcad_flange_lines"));
    // The real drawings are optional, so their absence skips the test instead of failing it.
    if (!QFileInfo::exists(stem + ".a.dxf"))
        GTEST_SKIP() << corpusAbsentMessage();
    TCADCompareWidgets* ws = frame->compareWidgets();
    ws->getView1()->open(stem + ".a.dxf", false, QStringLiteral("Model"));
    ws->getView2()->open(stem + ".b.dxf", false, QStringLiteral("Model"));
    trigger("acCompare");
    frame->onFullScreen();
    const QImage grab = window->grab().toImage();
    // Any of the three difference colours will do; grey is left out because it marks what is the
    // same in both drawings.
    EXPECT_GT(pixelsNear(grab, kRed) + pixelsNear(grab, kGreen) + pixelsNear(grab, kYellow), 0);
    grab.save(QDir(QCoreApplication::applicationDirPath()).filePath("tcad_differ_frame.png"));
}
