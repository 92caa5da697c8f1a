/*
 * Drives the overlay widget, which shows two drawings over one another, and reads the effect from
 * its scene service and its viewer. The fixture makes a new widget for each test and takes the
 * service from it. Calls on the widget then show up as the service's models, its two group flags,
 * its nodes, or the viewer's cursor. The models belong to the tests and are only referred to by
 * the overlay, so much of the checking is about who lets go of whom, and when.
 */
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "model/GCadLineEdo.h"
#include "model/GCadModel.h"
#include "model/ICadModelListener.h"
#include "scene/GCombineSceneService.h"
#include "viewers/DWGViewer.h"
#include "workspaces/drawing/HDCombineViewWidget.h"

#include <gtest/gtest.h>

namespace {

// Keeps the codes in order of arrival, so a test can tell one notification from several.
class RecordingListener : public ICadModelListener
{
public:
    void onModelChanged(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

class OverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application object has to exist before the first widget is made.
        viewparts::ensureApp();
        view = std::make_unique<HDCombineViewWidget>();
        service = dynamic_cast<GCombineSceneService*>(view->sceneService());
        // The cast gives null for a service of another type. A fatal failure in SetUp keeps the
        // test body from running, so the tests may use the pointer unchecked.
        ASSERT_NE(service, nullptr);
    }
    std::unique_ptr<HDCombineViewWidget> view;
    // Obtained from the view, not owned here; not to be used once a test has reset the view.
    GCombineSceneService* service = nullptr;
};

} // namespace

TEST_F(OverlayTest, CaptionAndHighlight)
{
    EXPECT_EQ(view->viewer()->viewerName(), "[Overlay View]");
    EXPECT_EQ(view->viewer()->getSceneService(), view->sceneService());
    EXPECT_TRUE(*service->getDrawFlags() & DrawHighlighted);
}

TEST_F(OverlayTest, VisibilityMask)
{
    // Bit 0 of the mask shows drawing 1 and bit 1 drawing 2, so 2 hides the first and shows the
    // second.
    const struct
    {
        int mask;
        bool one, two;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto& c : cases) {
        view->setModelVisible(c.mask);
        EXPECT_EQ(service->getScene().showGroup1, c.one) << c.mask;
        EXPECT_EQ(service->getScene().showGroup2, c.two) << c.mask;
    }
}

// Only a checked box shows a drawing: a partly checked one hides it.
TEST_F(OverlayTest, CheckBoxStates)
{
    // Checked comes first so that the partly checked case really has to turn both groups off.
    const struct
    {
        Qt::CheckState state;
        bool shown;
    } cases[] = {{Qt::Checked, true}, {Qt::PartiallyChecked, false}, {Qt::Unchecked, false}};
    for (const auto& c : cases) {
        // The slot is called by name with the state as an int. invokeMethod returns false when no
        // slot fits, so a renamed slot fails here instead of being passed over.
        ASSERT_TRUE(QMetaObject::invokeMethod(view.get(), "onStateChanged1", Q_ARG(int, c.state)));
        ASSERT_TRUE(QMetaObject::invokeMethod(view.get(), "onStateChanged2", Q_ARG(int, c.state)));
        EXPECT_EQ(service->getScene().showGroup1, c.shown) << c.state;
        EXPECT_EQ(service->getScene().showGroup2, c.shown) << c.state;
    }
}

TEST_F(OverlayTest, CloseLeavesNoModelsAndNoTemporaryShape)
{
    GCadModel model1, model2;
    view->setModel1(&model1);
    EXPECT_EQ(service->getModel1(), &model1);
    view->setModel2(&model2);
    EXPECT_EQ(service->getModel2(), &model2);
    view->setModel(&model2, &model1);
    EXPECT_EQ(service->getModel1(), &model2);
    GCadLineEdo temp;
    service->setTempEdo(&temp);
    // The view is a fixture member and outlives the models and the line on this test's stack, so
    // closing must make the service drop all three pointers.
    view->close();
    EXPECT_EQ(service->getModel1(), nullptr);
    EXPECT_EQ(service->getModel2(), nullptr);
    EXPECT_EQ(service->getTempEdo(), nullptr);
}

// The overlay refers to the models: it may go first, or they may. A model that goes first leaves the
// overlay without it and without its entities; an overlay that goes first leaves the model to the listeners
// it had besides. (A dangling pointer either way is a use after free, which the sanitizer build reports.)
TEST_F(OverlayTest, ModelsAndOverlayGoInEitherOrder)
{
    auto model = std::make_unique<GCadModel>();
    auto* line = new GCadLineEdo();
    line->setEndPoint({10, 10});
    model->addEdo(line);
    view->setModel(model.get(), nullptr);
    ASSERT_EQ(service->getModel1(), model.get());
    // The result is not needed: the call brings the scene's nodes up to date before they are
    // counted, here and again after the model has gone.
    service->getBoundingBox();
    ASSERT_EQ(service->getScene().nodes1.size(), 1u);
    model.reset();
    EXPECT_EQ(service->getModel1(), nullptr);
    view->redraw();
    service->getBoundingBox();
    EXPECT_TRUE(service->getScene().nodes1.empty());

    RecordingListener listener;
    GCadModel other;
    other.addListener(&listener);
    // The same model in both places: the overlay has to let go of it in both roles when it is
    // destroyed, while the other listener stays registered and gets the code exactly once.
    view->setModel(&other, &other);
    EXPECT_EQ(service->getModel1(), &other);
    EXPECT_EQ(service->getModel2(), &other);
    view.reset();
    other.notifyListeners(ModelRepaint);
    EXPECT_EQ(listener.codes, std::vector<int>{ModelRepaint});
    other.removeListener(&listener);
}

TEST_F(OverlayTest, ModesSetTheViewerCursor)
{
    view->setDrawTempEnable(true);
    EXPECT_EQ(view->viewer()->cursor().shape(), Qt::CrossCursor);
    // Each mode is switched off before the next one goes on, so the cursor checked belongs to a
    // single mode.
    view->setDrawTempEnable(false);
    view->setSelectEnable(true);
    EXPECT_EQ(view->viewer()->cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(view->viewer()->pickedPoints().isEmpty());
    view->setSelectEnable(false);
    view->setPanEnable(true);
    EXPECT_EQ(view->viewer()->cursor().shape(), Qt::OpenHandCursor);
}
