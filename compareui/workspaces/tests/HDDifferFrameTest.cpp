/*
 * Drives a drawing compare frame through its commands, panels and boxes, and checks what the
 * views, docks, tool bar, status bar and messages then show. The fixture builds and shows a fresh
 * frame before each test and destroys it afterwards, so tests share no frame state, while the rows
 * of a table inside one test build on the state the row before left. Tests that need drawings open
 * a pair first. Some then compare, and read the result back from the models, the difference list
 * or the camera positions. The last tests also make frames of their own, with a workspace or
 * through the host functions.
 */
#include "workspaces/tests/CompareWorkspaceFixture.h"
#include "workspaces/tests/FramePictures.h"
#include "workspaces/tests/RasterTestSupport.h"

#include "ContravaRibbonStatusBar.h"
#include "IVNLActionContainer.h"
#include "VNLAction.h"
#include "VNLWorkSpaceFrame.h"
#include "hxDockButton.h"
#include "hxDockTitleBar.h"
#include "hxDockWidget.h"
#include "hxFrameDockArea.h"
#include "scene/ICombineSceneService.h"
#include "scene/ISceneCamera.h"
#include "scene/ISingleSceneService.h"
#include "viewers/DWGViewer.h"
#include "workspaces/drawing/HDCombineViewWidget.h"
#include "workspaces/drawing/HDCompareParameterWidget.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrame.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <array>
#include <memory>

using HarlDiffer::Point2d;

namespace {

// A workspace frame whose status bar is the product's.
class StatusWorkspace : public VNLWorkSpaceFrame
{
public:
    IVNLStatusBar* getStatusBar() override { return bar; }
    // Not owned. The test points it at a bar on its own stack before it makes the frame.
    ContravaRibbonStatusBar* bar = nullptr;
};

// Makes the frame through the factory, as a host does, and keeps it as the concrete class so that
// tests can reach its panels and views.
class DifferFrameTest : public cmpws::LogFixture
{
protected:
    void SetUp() override
    {
        cmpws::LogFixture::SetUp();
        IVNLFrame* made = createHDDifferFrame();
        // A frame of another class gives null here. The assertion then ends SetUp, and googletest
        // skips the test body but still runs TearDown.
        frame.reset(dynamic_cast<HDDifferFrame*>(made));
        ASSERT_NE(frame, nullptr);
        frame->resize(1000, 700);
        // Qt reports a child as visible only while its ancestors are shown, so the isVisible()
        // checks in the tests depend on this call.
        frame->show();
    }
    void TearDown() override
    {
        // The frame is null when SetUp failed or when the test itself closed it, as
        // ClosedDuringAComparison does.
        if (frame)
            frame->diffItemForm()->clear();
        // The frame goes before the base fixture takes down what it set up, the reverse of the
        // order in SetUp.
        frame.reset();
        cmpws::LogFixture::TearDown();
    }

    VNLAction* action(const char* name) { return frame->frameAction(QString::fromLatin1(name)); }
    // Sets the toggle as a click does and runs its command.
    void toggle(const char* name, bool checked)
    {
        // The state is set before the signal goes out, so a handler sees the same value whether it
        // reads the action or the argument. Tests that call qAction()->trigger() instead leave the
        // flipping to Qt.
        VNLAction* a = action(name);
        a->setChecked(checked);
        emit a->triggered(checked);
    }
    // Puts fileA in view 1 and fileB in view 2, both on the "Model" layout. It does not compare
    // them.
    void openPair()
    {
        frame->getView1()->open(fileA, false, QStringLiteral("Model"));
        frame->getView2()->open(fileB, false, QStringLiteral("Model"));
    }

    std::unique_ptr<HDDifferFrame> frame;
};

} // namespace

TEST_F(DifferFrameTest, StartsInPanModeWithTheTogglesAsShown)
{
    EXPECT_TRUE(action("acPan")->isChecked());
    EXPECT_FALSE(action("acDragSelect")->isChecked());
    EXPECT_FALSE(action("acAlign")->isChecked());
    EXPECT_TRUE(action("acSideBySide")->isChecked());
    EXPECT_TRUE(action("acDifference")->isChecked());
    // What is hidden starts unchecked.
    EXPECT_FALSE(action("acOverlayView")->isChecked());
    EXPECT_FALSE(action("acParameters")->isChecked());
    EXPECT_FALSE(action("acLayer")->isChecked());
    EXPECT_FALSE(frame->compareWidgets()->getView3()->isVisible());
    EXPECT_TRUE(frame->compareWidgets()->sideBySideContainer()->isVisible());
    // The dock area knows its docks by title, and each panel's window title is that key.
    EXPECT_TRUE(frame->dockArea()->isDockWidgetVisible(frame->diffItemForm()->windowTitle()));
    EXPECT_FALSE(frame->dockArea()->isDockWidgetVisible(frame->parameterWidget()->windowTitle()));
    ASSERT_NE(frame->findChild<QWidget*>("dwgshowf"), nullptr);
    for (const char* name : {"acCompare", "acLayer", "acDifference", "acParameters", "acFullScreen",
                             "acSideBySide", "acOverlayView", "acAlign", "acAlignUp", "acAlignDown",
                             "acAlignLeft", "acAlignRight", "acPan", "acDragSelect"})
        EXPECT_NE(action(name), nullptr) << name;
}

// A dock closed by its own button releases its command: the next click on the command shows it again.
TEST_F(DifferFrameTest, DockClosedByItsButtonReleasesItsCommand)
{
    // Each command is paired with the panel it shows. The panel's window title leads to its dock.
    const QList<QPair<const char*, QWidget*>> cases = {{"acLayer", frame->layerPanel()},
                                                       {"acDifference", frame->diffItemForm()},
                                                       {"acParameters", frame->parameterWidget()}};
    for (const auto& c : cases) {
        const QString title = c.second->windowTitle();
        VNLAction* command = action(c.first);
        // The three start differently: the difference list is shown, the layer and parameter
        // panels are hidden. A command that is off is triggered once, so each case goes on from a
        // visible dock.
        if (!command->isChecked())
            command->qAction()->trigger();
        ASSERT_TRUE(command->isChecked()) << c.first;
        ASSERT_TRUE(frame->dockArea()->isDockWidgetVisible(title)) << c.first;
        hxDockWidget* dock = frame->dockArea()->dockWidget(title);
        ASSERT_NE(dock, nullptr) << c.first;
        // The click reaches the dock and not the command, so the command can only come unchecked
        // if the frame passes the closing back to it.
        dock->dockTitleBar()->closeButton()->click();
        EXPECT_FALSE(frame->dockArea()->isDockWidgetVisible(title)) << c.first;
        EXPECT_FALSE(command->isChecked()) << c.first;
        // Had the command stayed checked, this trigger would uncheck it and the dock would stay
        // hidden. Both checks below would then fail.
        command->qAction()->trigger();
        EXPECT_TRUE(command->isChecked()) << c.first;
        EXPECT_TRUE(frame->dockArea()->isDockWidgetVisible(title)) << c.first;
    }
}

// Every command on show has its picture, so a plain tool bar shows pictures, not captions.
TEST_F(DifferFrameTest, EveryCommandHasItsPicture)
{
    // Without a lower bound, an empty container would pass the next check with nothing looked at.
    ASSERT_GE(frame.get()->getActionContainer()->count(), 10);
    EXPECT_EQ(commandsWithoutPicture(frame.get()), QStringList());
}

// Pan, drag select and align exclude each other. Switching off drag select or align falls back to
// pan, but switching off pan leaves no mode on at all.
TEST_F(DifferFrameTest, ModeTable)
{
    DWGViewer* overlay = frame->compareWidgets()->getView3()->viewer();
    struct Case
    {
        const char* action;
        bool checked;
        bool pan, drag, align;
    } cases[] = {
        {"acDragSelect", true, false, true, false}, {"acDragSelect", false, true, false, false},
        {"acAlign", true, false, false, true},      {"acAlign", false, true, false, false},
        {"acPan", false, false, false, false},      {"acPan", true, true, false, false},
        {"acDragSelect", true, false, true, false}, {"acAlign", true, false, false, true},
    };
    // The rows run on one frame, so each starts in the mode the last one left. Row 5 switches pan
    // off and leaves all three off, and row 6 brings pan back from there.
    for (const Case& c : cases) {
        toggle(c.action, c.checked);
        const std::string what = std::string(c.action) + (c.checked ? " on" : " off");
        EXPECT_EQ(action("acPan")->isChecked(), c.pan) << what;
        EXPECT_EQ(action("acDragSelect")->isChecked(), c.drag) << what;
        EXPECT_EQ(action("acAlign")->isChecked(), c.align) << what;
        // A picking overlay starts with no points.
        EXPECT_TRUE(overlay->pickedPoints().isEmpty()) << what;
    }
}

// The ribbon starts folded away: the plain tool bar shows every command of its page, in a window as wide
// as the compare window, without an overflow menu.
TEST_F(DifferFrameTest, PlainToolBarShowsEveryCommand)
{
    QWidget window;
    // The desktop's font size, as the program has it on X (the offscreen platform's is larger).
    QFont font = window.font();
    font.setPointSize(9);
    window.setFont(font);
    auto* bar = new QToolBar(&window);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    frame->resetToolBar(bar);
    QStringList texts;
    // Writes the bar down as text: "|" for a separator, the object name for an embedded widget,
    // the caption for the rest. One comparison then covers content and order.
    for (QAction* a : bar->actions()) {
        auto* holder = qobject_cast<QWidgetAction*>(a);
        texts << (a->isSeparator() ? QStringLiteral("|")
                  : holder         ? holder->defaultWidget()->objectName()
                                   : a->text());
    }
    EXPECT_EQ(texts, QStringList({"Compare", "Select", "Pan", "AutoFit", "|", "2-Up", "Overlay", "toolshowf",
                                  "|", "Coincide", "Up", "Down", "Left", "Right", "|", "Layer", "Difference",
                                  "Parameters"}));
    IVNLActionContainer* container = frame->getActionContainer();
    // The list above fixes what is on the bar. This loop looks from the other side: a visible
    // command of the container that the bar lacks fails here by name. Entries that are not a
    // VNLAction are skipped.
    for (int i = 0; i < container->count(); ++i) {
        auto* command = dynamic_cast<VNLAction*>(container->action(i));
        QAction* shown = command ? command->qAction() : nullptr;
        if (shown && shown->isVisible())
            EXPECT_TRUE(bar->actions().contains(shown)) << command->getName().toStdString();
    }

    // A tool bar hides the widgets of actions that do not fit and offers them in its extension
    // menu. Once the window is exposed and laid out, a visible widget for each action therefore
    // means that nothing overflowed.
    window.resize(1280, 80);
    bar->resize(1280, bar->sizeHint().height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QAction* a : bar->actions()) {
        if (!a->isSeparator())
            EXPECT_TRUE(bar->widgetForAction(a)->isVisible()) << a->text().toStdString();
    }
    // These two boxes sit inside one embedded widget, so the loop over the actions sees their
    // holder but not the boxes themselves.
    EXPECT_TRUE(frame->toolBarShowFile1()->isVisible());
    EXPECT_TRUE(frame->toolBarShowFile2()->isVisible());
}

TEST_F(DifferFrameTest, ShowFileBoxesStayInStep)
{
    QToolBar bar;
    // The frame's tool bar boxes come with the filling of a bar, so this goes before the first use
    // of them.
    frame->resetToolBar(&bar);
    ASSERT_NE(frame->toolBarShowFile1(), nullptr);

    openPair();
    // The boxes are enabled only while the overlay shows, which the isEnabled() check further down
    // relies on.
    toggle("acOverlayView", true);
    // The four changes cover both files and both directions, from tool bar to ribbon and from
    // ribbon to tool bar, each with one box set and its partner read.
    frame->toolBarShowFile1()->setChecked(false);
    EXPECT_FALSE(frame->ribbonShowFile1()->isChecked());
    frame->ribbonShowFile2()->setChecked(false);
    EXPECT_FALSE(frame->toolBarShowFile2()->isChecked());
    frame->ribbonShowFile1()->setChecked(true);
    EXPECT_TRUE(frame->toolBarShowFile1()->isChecked());
    frame->toolBarShowFile2()->setChecked(true);
    EXPECT_TRUE(frame->ribbonShowFile2()->isChecked());

    // A bar filled again gets boxes that show, and drive, what the ribbon's show.
    frame->ribbonShowFile1()->setChecked(false);
    // The ribbon's box is off at this point, so a new box that started with a default of checked
    // would show up in the next line. The box is fetched from the frame again because the refill
    // can replace it.
    frame->resetToolBar(&bar);
    EXPECT_FALSE(frame->toolBarShowFile1()->isChecked());
    EXPECT_TRUE(frame->toolBarShowFile1()->isEnabled());
    frame->toolBarShowFile1()->setChecked(true);
    EXPECT_TRUE(frame->ribbonShowFile1()->isChecked());
}

TEST_F(DifferFrameTest, AlignActionsNeedTheOverlay)
{
    QToolBar bar;
    frame->resetToolBar(&bar);
    // Collects nine flags: five align commands, then the two ribbon boxes and the two tool bar
    // boxes. Comparing with nine equal values catches a single one out of step.
    auto enabled = [this]() {
        QVector<bool> states;
        for (const char* name : {"acAlign", "acAlignUp", "acAlignDown", "acAlignLeft", "acAlignRight"})
            states << action(name)->qAction()->isEnabled();
        for (QCheckBox* box : {frame->ribbonShowFile1(), frame->ribbonShowFile2(), frame->toolBarShowFile1(),
                               frame->toolBarShowFile2()})
            states << box->isEnabled();
        return states;
    };
    EXPECT_EQ(enabled(), QVector<bool>(9, false));
    // The framework's refresh of the commands keeps the rule.
    frame->refreshActions();
    EXPECT_EQ(enabled(), QVector<bool>(9, false));
    toggle("acOverlayView", true);
    EXPECT_TRUE(frame->compareWidgets()->getView3()->isVisible());
    EXPECT_EQ(enabled(), QVector<bool>(9, true));
    // Switching off again shows that the rule works both ways, and not just as a first state.
    toggle("acOverlayView", false);
    EXPECT_EQ(enabled(), QVector<bool>(9, false));
}

// The views never leave the workspace blank: switching off the only part shown brings the other one.
TEST_F(DifferFrameTest, TwoUpAndOverlayAreNeverBothOff)
{
    // Each step starts from what the one before left, beginning with 2-Up alone. Steps 3 and 4
    // show that a part goes off without further effect while the other is on: from both shown,
    // 2-Up off leaves the overlay.
    struct Step
    {
        const char* toggled;
        bool checked;
        bool sideBySide; // what shows afterwards
        bool overlay;
    } steps[] = {
        {"acSideBySide", false, false, true},  // 2-Up alone goes: the overlay comes
        {"acOverlayView", false, true, false}, // the overlay alone goes: 2-Up comes back
        {"acOverlayView", true, true, true},   {"acSideBySide", false, false, true},
        {"acSideBySide", true, true, true},    {"acOverlayView", false, true, false},
    };
    CompareWidgetsBase* workspace = frame->compareWidgets();
    for (const Step& step : steps) {
        // Sets just the named command. When the other view has to come in, the frame itself must
        // show it and check its command, which is why both are compared below.
        toggle(step.toggled, step.checked);
        const QString what = QStringLiteral("%1 -> %2").arg(step.toggled).arg(step.checked);
        EXPECT_EQ(workspace->sideBySideContainer()->isVisible(), step.sideBySide) << what.toStdString();
        EXPECT_EQ(frame->compareWidgets()->getView3()->isVisible(), step.overlay) << what.toStdString();
        EXPECT_EQ(action("acSideBySide")->isChecked(), step.sideBySide) << what.toStdString();
        EXPECT_EQ(action("acOverlayView")->isChecked(), step.overlay) << what.toStdString();
        // The offset commands follow the overlay.
        EXPECT_EQ(action("acAlign")->qAction()->isEnabled(), step.overlay) << what.toStdString();
    }
}

// AutoFit is the fit the views got on opening, and it makes the views keep their fit again after the
// user moved them.
TEST_F(DifferFrameTest, AutoFitIsTheFitOfOpening)
{
    openPair();
    ISceneCamera* c1 = frame->getView1()->sceneService()->getCamera();
    ASSERT_TRUE(frame->compareWidgets()->keepsFit());
    // The scale right after opening is the reference that AutoFit has to restore.
    const double fitted = c1->getScale();
    // Moving the camera directly, without a command, must be enough for the workspace to notice
    // that the views no longer keep their fit.
    c1->zoomAt(0.5, 50, 25);
    EXPECT_FALSE(frame->compareWidgets()->keepsFit());
    emit action("acFullScreen")->triggered(false);
    EXPECT_DOUBLE_EQ(c1->getScale(), fitted);
    EXPECT_TRUE(frame->compareWidgets()->keepsFit());
}

// A drawing deleted after it was opened: Compare says which file and why, and compares nothing.
TEST_F(DifferFrameTest, CompareOfADeletedDrawingSaysWhy)
{
    openPair();
    // The views already hold the drawing, so the missing file can come to light only when Compare
    // looks for it.
    ASSERT_TRUE(QFile::remove(fileB));
    // Drops messages from opening, so that first() below is the one Compare gave.
    messages->texts.clear();
    emit action("acCompare")->triggered(false);
    // Runs the event loop for up to 30 seconds, since the message need not be there yet when the
    // signal returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages->texts.isEmpty(); }, 30000));
    EXPECT_EQ(
        messages->texts.first(),
        QStringLiteral("%1 cannot be compared.\nThe file is missing.").arg(QDir::toNativeSeparators(fileB)));
    // A comparison that was refused leaves neither a result nor an entry in the log.
    EXPECT_EQ(frame->compareWidgets()->differItems(), nullptr);
    EXPECT_EQ(logWidget->treeWidget()->topLevelItemCount(), 0);
}

// The label joins the names of the checked filters with commas, in the fixed order colour, line
// type, layer. With none checked it is empty.
TEST_F(DifferFrameTest, CompareReportsTheFilters)
{
    openPair();
    struct Case
    {
        bool color, lineType, layer;
        const char* label;
    } cases[] = {{true, false, true, "Color,Layer"},
                 {false, false, false, ""},
                 {true, true, true, "Color,Linetype,Layer"}};
    for (const Case& c : cases) {
        frame->parameterWidget()->colorBox()->setChecked(c.color);
        frame->parameterWidget()->lineTypeBox()->setChecked(c.lineType);
        frame->parameterWidget()->layerBox()->setChecked(c.layer);
        frame->onCompare();
        EXPECT_EQ(frame->lastCompareType(), QString::fromLatin1(c.label));
    }
    EXPECT_FALSE(logWidget->getCurrent().isNull());
}

// A nudge moves the offset by exactly one and does not snap to a whole number: 2.7 becomes 1.7,
// and -0.5 becomes -1.5. Right and Up lower the offset, Left and Down raise it.
TEST_F(DifferFrameTest, NudgesKeepTheFraction)
{
    struct Case
    {
        double start;
        void (HDDifferFrame::*nudge)();
        bool yAxis;
        double expected;
    } cases[] = {
        {2.7, &HDDifferFrame::onAlignRight, false, 1.7}, {-0.5, &HDDifferFrame::onAlignRight, false, -1.5},
        {2.7, &HDDifferFrame::onAlignLeft, false, 3.7},  {2.7, &HDDifferFrame::onAlignUp, true, 1.7},
        {-0.5, &HDDifferFrame::onAlignDown, true, 0.5},
    };
    for (const Case& c : cases) {
        // Left and Right change the x offset, Up and Down the y offset.
        QDoubleSpinBox* box =
            c.yAxis ? frame->parameterWidget()->yOffsetBox() : frame->parameterWidget()->xOffsetBox();
        box->setValue(c.start);
        (frame.get()->*c.nudge)();
        // The tolerance is there because 2.7 and 1.7 have no exact binary form.
        EXPECT_NEAR(box->value(), c.expected, 1e-9) << c.start;
    }
}

// Each arrow moves drawing 2 the way it points: drawing 2 lies ten units against the arrow, ten presses and
// Compare lay it on drawing 1. Every entity is the same, and view 2 shows drawing 2 where view 1 shows
// drawing 1 (its camera no longer keeps the move the panel asked for before Compare).
TEST_F(DifferFrameTest, ArrowsMoveDrawing2TheWayTheyPoint)
{
    struct Case
    {
        const char* action;
        Point2d way; // world y up
    } cases[] = {
        {"acAlignUp", {0, 1}}, {"acAlignDown", {0, -1}}, {"acAlignLeft", {-1, 0}}, {"acAlignRight", {1, 0}}};
    // Builds a 100 by 50 rectangle and one short line inside it, five entities in all, moved by
    // the given amount. The short line lies off centre, so a mirrored drawing would not match.
    const auto drawing = [](const Point2d& at) {
        QByteArray lines;
        for (const auto& l : {std::array<double, 4>{0, 0, 100, 0},
                              {100, 0, 100, 50},
                              {100, 50, 0, 50},
                              {0, 50, 0, 0},
                              {20, 20, 40, 20}})
            lines += line(l[0] + at.x, l[1] + at.y, l[2] + at.x, l[3] + at.y);
        return dxfEntities(lines);
    };
    // Where a view shows a point of its drawing, from the middle of the view.
    const auto shown = [](HDFileViewWidget* view, const Point2d& p) {
        ICadModel* model = view->sceneService()->getModel();
        ISceneCamera* camera = view->sceneService()->getCamera();
        const double k = model->getScale();
        const Point2d world(k * p.x + model->getOffset().x, k * p.y + model->getOffset().y);
        const Point2d screen = camera->worldToScreen(world);
        return Point2d(screen.x - camera->getViewWidth() / 2.0, screen.y - camera->getViewHeight() / 2.0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // For Up the way is (0, 1), so drawing 2 starts at (0, -10), ten units too low.
        const Point2d corner2(-10 * c.way.x, -10 * c.way.y);
        const QString name = QString::fromLatin1(c.action);
        const QString file1 = cmpws::writeFile(dir, name + QStringLiteral("-1.dxf"), drawing(Point2d(0, 0)));
        const QString file2 = cmpws::writeFile(dir, name + QStringLiteral("-2.dxf"), drawing(corner2));
        frame->getView1()->open(file1, false, QStringLiteral("Model"));
        frame->getView2()->open(file2, false, QStringLiteral("Model"));
        GDWGCompareOptions start;
        start.setDistTolerance(0.001);
        // The four cases share one frame, and the ten presses cancel the ten units only if the
        // offsets start at zero. For Up, y then goes from 0 to -10, which is where the corner of
        // drawing 2 lies.
        frame->parameterWidget()->updateOptions(start);
        for (int i = 0; i < 10; ++i)
            action(c.action)->qAction()->trigger();
        // A look around before Compare: view 2 shows drawing 2 where the panel now puts it.
        frame->getView1()->sceneService()->getCamera()->pan(3, 2);
        frame->onCompare();
        ICadModel* model1 = frame->getView1()->sceneService()->getModel();
        ICadModel* model2 = frame->getView2()->sceneService()->getModel();
        // All five lines match on both sides, so the offset was applied in full and in the right
        // direction.
        EXPECT_EQ(cmpws::countState(model1, EdoSame), 5);
        EXPECT_EQ(cmpws::countState(model2, EdoSame), 5);
        // The same corner is asked for in each drawing's own coordinates: the origin in drawing 1,
        // corner2 in drawing 2. On screen the two must agree within a pixel.
        const Point2d at1 = shown(frame->getView1(), Point2d(0, 0));
        const Point2d at2 = shown(frame->getView2(), corner2);
        EXPECT_NEAR(at2.x, at1.x, 1.0);
        EXPECT_NEAR(at2.y, at1.y, 1.0);
    }
    // The last pair, for the developer to look at: drawing 2 on drawing 1 in the overlay.
    frame->compareWidgets()->setOverlayVisible(true);
    // Lets the layout settle after the overlay appears, so the fit works with the final view
    // sizes.
    QApplication::processEvents();
    frame->compareWidgets()->zoomToFit();
    rastertest::saveShot(frame->grab().toImage(), QStringLiteral("drawing-arrows.png"));
}

TEST_F(DifferFrameTest, PointDifferenceZoomsToATwoByTwoBox)
{
    openPair();
    // A box with no size cannot be fitted, so the frame widens it by one unit on each side: the
    // point (30, 20) becomes 29 to 31 by 19 to 21.
    QRectF point(30, 20, 0, 0);
    frame->onZoomToEdo(nullptr, point);
    ISceneCamera* camera = frame->getView1()->sceneService()->getCamera();
    const Point2d low = camera->worldToScreen(Point2d(29, 19));
    const Point2d high = camera->worldToScreen(Point2d(31, 21));
    const double width = std::abs(high.x - low.x);
    const double height = std::abs(high.y - low.y);
    // Fitted into 1/1.2 of the viewport, centred on the point.
    EXPECT_NEAR(std::max(width / camera->getViewWidth(), height / camera->getViewHeight()), 1 / 1.2, 0.02);
    const Point2d centre = camera->worldToScreen(Point2d(30, 20));
    EXPECT_NEAR(centre.x, camera->getViewWidth() / 2.0, 1.0);
    EXPECT_NEAR(centre.y, camera->getViewHeight() / 2.0, 1.0);

    // Nothing happens until both views hold a drawing.
    frame->getView2()->close();
    // Moves the camera off the fitted scale first. Without this, a zoom that wrongly ran again
    // would land on the same scale and go unnoticed.
    camera->zoomAt(2.0, 0, 0);
    const double scale = camera->getScale();
    frame->onZoomToEdo(nullptr, point);
    EXPECT_DOUBLE_EQ(camera->getScale(), scale);
}

// The pair's differences are single horizontal lines: a double click in the list zooms all views to the
// line, centred, with the margin of a fit around the square the line spans.
TEST_F(DifferFrameTest, DoubleClickedLineDifferenceZoomsToTheLine)
{
    openPair();
    frame->compareWidgets()->compare(true);
    GDiffItemForm* list = frame->diffItemForm();
    ASSERT_GT(list->tree()->topLevelItemCount(), 0);
    ISceneCamera* camera = frame->getView1()->sceneService()->getCamera();
    for (int i = 0; i < list->tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = list->tree()->topLevelItem(i);
        // The group row stands for the difference, and its first child carries the data the
        // expected position is worked out from.
        ICadEdo* edo = GDiffItemForm::getItemEdoData(group->child(0));
        ASSERT_NE(edo, nullptr);
        const HarlDiffer::Box2d box = edo->getBox();
        SCOPED_TRACE(box.toString().toStdString());
        // The figures below hold for a flat line only, where the width alone sets the size of the
        // square.
        ASSERT_EQ(box.height(), 0.0);
        // Each round starts from the whole drawing, so a double click that did nothing would not
        // pass on the zoom of the round before.
        frame->compareWidgets()->zoomToFit();
        list->onItemDoubleClicked(group, GDiffItemForm::GroupColumn);
        const Point2d start = camera->worldToScreen(Point2d(box.minx, box.miny));
        const Point2d end = camera->worldToScreen(Point2d(box.maxx, box.maxy));
        // The square is as high as the line is long, so the shorter side of the view limits it. In
        // a view of 600 by 480 the line would be 480 / 1.2 = 400 pixels long.
        const double side = std::min(camera->getViewWidth(), camera->getViewHeight());
        EXPECT_NEAR(end.x - start.x, side / 1.2, 1.0);
        EXPECT_NEAR((start.x + end.x) / 2, camera->getViewWidth() / 2.0, 1.0);
        EXPECT_NEAR(start.y, camera->getViewHeight() / 2.0, 1.0);
        EXPECT_TRUE(edo->isHighlighted());
    }
}

// The window closed during a comparison: its options panel goes before the workspace stops the comparison,
// which reads nothing of it meanwhile. The comparison is held until the panel has gone.
TEST_F(DifferFrameTest, ClosedDuringAComparison)
{
    openPair();
    HDCompareWidgets* widgets = frame->compareWidgets();
    widgets->setProgressDialogDelay(0);
    QSemaphore panelGone;
    // The comparison waits here until the panel is destroyed. The limit of 60 seconds keeps a
    // failure from hanging the run.
    widgets->setBeforeComparing([&panelGone]() { panelGone.tryAcquire(1, 60000); });
    QObject::connect(frame->parameterWidget(), &QObject::destroyed, [&panelGone]() { panelGone.release(); });
    QPointer<HDCompareWidgets> alive(widgets);
    // The timer fires once compare() below runs the event loop, so the frame is deleted while that
    // call is still on the stack.
    QTimer::singleShot(0, [this]() { frame.reset(); });
    widgets->compare(true);
    // The pointer clears itself when the widget is destroyed. Null here means that compare()
    // returned after its own object had gone, so nothing below may use widgets.
    EXPECT_TRUE(alive.isNull());
    // Carries out deletions that were put off with deleteLater(), before the locals of this test
    // go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DifferFrameTest, LegendFieldFollowsActivation)
{
    StatusWorkspace workspace;
    ContravaRibbonStatusBar bar;
    bar.initCustomBar();
    bar.show();
    // The bar is set before the frame is made, so the frame finds it whenever it asks the
    // workspace.
    workspace.bar = &bar;
    IVNLFrame* made =
        createHDDifferFrame(&workspace, &workspace, &workspace, workspace.getFrameURL(), "COMPARE");
    auto* differ = dynamic_cast<HDDifferFrame*>(made);
    ASSERT_NE(differ, nullptr);
    // Both legends start the wrong way round, so activate() has to change each of them for the two
    // checks to pass.
    bar.setStatusVisible(ContravaRibbonStatusBar::CompareLegendField, false);
    // Left by a picture comparison that closed while it was current.
    bar.setStatusVisible(ContravaRibbonStatusBar::FileLegendField, true);
    made->activate();
    EXPECT_TRUE(bar.field(ContravaRibbonStatusBar::CompareLegendField)->isVisible());
    EXPECT_FALSE(bar.field(ContravaRibbonStatusBar::FileLegendField)->isVisible());
    // Coordinates appear with two decimals, rounded and padded: 12.345 gives 12.35 and -6 gives
    // -6.00.
    differ->onRefreshMouse(12.345, -6);
    auto* text = qobject_cast<QLabel*>(bar.field(ContravaRibbonStatusBar::TextField));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "    X:12.35, Y:-6.00");
    made->deactivate();
    EXPECT_FALSE(bar.field(ContravaRibbonStatusBar::CompareLegendField)->isVisible());
    // This frame is not the fixture's. It is deleted by hand while the bar and the workspace it
    // was made with still exist.
    delete differ;
}

TEST_F(DifferFrameTest, HostCallsReachTheFrame)
{
    IVNLFrame* made = createHDDifferFrame();
    // The widget owns this second frame, so made must not be used after widget goes.
    std::unique_ptr<QWidget> widget(hdDifferFrameWidget(made));
    ASSERT_NE(widget, nullptr);
    EXPECT_NE(hdDifferFrameCompareWidgets(made), nullptr);
    hdDifferFrameView1(made)->open(fileA, false, QStringLiteral("Model"));
    hdDifferFrameView2(made)->open(fileB, false, QStringLiteral("Model"));
    EXPECT_FALSE(hdDifferFrameCompareWidgets(made)->isAligning());
    EXPECT_TRUE(hdDifferFrameAlign(made));
    QToolBar bar;
    hdDifferFrameResetToolBar(made, &bar);
    // Fifteen entries and three separators, the same list PlainToolBarShowsEveryCommand spells
    // out. A command added to the bar changes both places.
    EXPECT_EQ(bar.actions().size(), 18);
    // The host functions take a null frame and answer with null or false.
    EXPECT_EQ(hdDifferFrameWidget(nullptr), nullptr);
    EXPECT_FALSE(hdDifferFrameAlign(nullptr));
}

TEST_F(DifferFrameTest, HighlightFlagOnAllThreeViews)
{
    openPair();
    ISceneService* services[] = {frame->getView1()->sceneService(), frame->getView2()->sceneService(),
                                 frame->compareWidgets()->getView3()->sceneService()};
    // On, off and on again, so that the flag is seen to be cleared as well as set.
    for (bool high : {true, false, true}) {
        frame->onDiffItemHighlightChanged(high);
        for (ISceneService* service : services)
            EXPECT_EQ((*service->getDrawFlags() & DrawHighlighted) != 0, high);
    }
}
