/*
 * Checks how a scene service lives alongside the model it shows: when it is registered as a
 * listener, how it reacts to the model's codes, and that either of the two may be destroyed first.
 * The service builds its scene at the next use, so tests ask for the bounding box or draw into a
 * small image before they look at nodes. Codes travel from the model's notifyListeners to the
 * service, which refreshes its nodes, leaves the scene to be rebuilt or lets go of the model. The
 * project tests put the same demands on an object that owns such a service.
 */
#include "SceneTestSupport.h"

#include "model/GViewProject.h"
#include "model/ICadEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadSelSet.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GEdoSceneNodeRenderer.h"
#include "scene/GSceneCamera.h"
#include "scene/GSceneService.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;
using scenetest::ModelBuilder;

namespace {

class RecordingListener : public ICadModelListener
{
public:
    void onModelChanged(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

class CountingService : public GSceneService
{
public:
    explicit CountingService(bool byState) : GSceneService(byState) {}
    void onModelChanged(int code) override
    {
        codes.push_back(code);
        // The base class must still get the code, because its handling (refresh, rebuild, letting
        // go of a destroyed model) is what the tests look at after the count.
        GSceneService::onModelChanged(code);
    }
    std::vector<int> codes;
};

void drawInto(ISceneService& service, QImage& image)
{
    service.getCamera()->setViewSize(image.width(), image.height());
    QPainter p(&image);
    service.draw(&p);
}

} // namespace

TEST(GSceneServiceTest, RegisteredOnceAndOnlyWithTheModelItShows)
{
    GCadModel a, b;
    CountingService service(false);
    service.setModel(&a);
    // Setting the same model again must not register the service twice, or the single repaint
    // below would be recorded as two codes.
    service.setModel(&a);
    a.notifyListeners(ModelRepaint);
    EXPECT_EQ(service.codes, std::vector<int>{ModelRepaint});

    service.setModel(&b);
    a.notifyListeners(ModelRepaint);
    b.notifyListeners(ModelEdosChanged);
    EXPECT_EQ(service.codes, (std::vector<int>{ModelRepaint, ModelEdosChanged}));
    EXPECT_EQ(service.getModel(), &b);

    service.setModel(nullptr);
    b.notifyListeners(ModelRepaint);
    EXPECT_EQ(service.codes.size(), 2u);
}

// A service that goes first takes itself, and only itself, off the model's listeners: those registered
// before and after it still hear every code once, and the model keeps its drawing. (A service left in the
// list would be called after it was freed, which the sanitizer build reports.)
TEST(GSceneServiceTest, ServiceDestroyedBeforeTheModel)
{
    // Declared before the model, so they outlive it and can be told of its end without harm if
    // they are still registered.
    RecordingListener before, after;
    GCadModel model;
    ModelBuilder(model).onLayer("0").line(0, 0, 1, 1);
    model.addListener(&before);
    auto service = std::make_unique<GSceneService>(false);
    service->setModel(&model);
    model.addListener(&after);
    EXPECT_EQ(service->getBoundingBox(), Box2d(0, 0, 1, 1));
    service.reset();

    model.notifyListeners(ModelRepaint);
    model.notifyListeners(ModelVisibilityChanged);
    const std::vector<int> heard{ModelRepaint, ModelVisibilityChanged};
    EXPECT_EQ(before.codes, heard);
    EXPECT_EQ(after.codes, heard);
    EXPECT_EQ(model.getEdoCount(), 1);
    model.removeListener(&before);
    model.removeListener(&after);
}

TEST(GSceneServiceTest, ModelDestroyedBeforeTheService)
{
    CountingService service(true);
    {
        GCadModel model;
        ModelBuilder(model).onLayer("0").line(0, 0, 10, 10);
        service.setModel(&model);
        // Asking for the box builds the nodes, so there is something for the service to drop when
        // the model's destructor sends ModelDestroyed.
        EXPECT_EQ(service.getBoundingBox(), Box2d(0, 0, 10, 10));
    }
    EXPECT_EQ(service.codes, std::vector<int>{ModelDestroyed});
    EXPECT_EQ(service.getModel(), nullptr);
    EXPECT_TRUE(service.getScene().nodes1.empty());
    EXPECT_EQ(service.getSelSet(), nullptr);
    QImage image(50, 50, QImage::Format_RGB32);
    drawInto(service, image);
    EXPECT_TRUE(service.getBoundingBox().IsNull());
}

TEST(GSceneServiceTest, ShowCompareResultSwitchesToStateColours)
{
    GCadModel model;
    ModelBuilder(model).onLayer("0").colour(0x123456).line(0, 0, 1, 1)->setState(EdoAdded);
    GSceneService service(false);
    service.setModel(&model);
    // Called for its side effect: it builds the scene, which is still empty right after setModel.
    // The nodes are looked up anew after the switch to state colours, since the draw may have
    // replaced them.
    service.getBoundingBox();
    ASSERT_EQ(service.getScene().nodes1.size(), 1u);
    EXPECT_EQ(service.getScene().nodes1[0]->getStyle().color, 0x123456);
    service.showCompareResult(7);
    EXPECT_TRUE(service.isColorByState());
    EXPECT_EQ(service.getCompareResult(), 7);
    QImage image(50, 50, QImage::Format_RGB32);
    drawInto(service, image);
    EXPECT_EQ(service.getScene().nodes1[0]->getStyle().color, 0x00FF00);
}

// A scene built away from the window with its geometry is what the service then draws, placed where the
// model lies at the adoption; the scene it showed before is handed back. A scene of another model is refused.
TEST(GSceneServiceTest, AdoptsAPreparedSceneOfItsModel)
{
    GCadModel model, other;
    ModelBuilder(model).onLayer("0").line(0, 0, 10, 10)->setState(EdoAdded);
    ModelBuilder(model).onLayer("0").circle(5, 5, 3)->setState(EdoChanged);
    GSceneService service(false);
    service.setModel(&model);
    service.getBoundingBox();
    const std::vector<GEdoSceneNode*> before = service.getScene().nodes1;
    // The switch to state colours leaves the old nodes in place until the next use, which is why
    // the adoption below can still hand them back. Their addresses are compared, not followed.
    service.showCompareResult(0);

    GScene refused;
    refused.buildByState(&other);
    EXPECT_FALSE(service.adoptScene(refused, &other));

    GScene prepared;
    prepared.buildByState(&model);
    prepared.prepareRenderers();
    const std::vector<GEdoSceneNode*> built = prepared.nodes1;
    ASSERT_EQ(prepared.renderers1.size(), built.size());
    for (GSceneNodeRenderer* renderer : prepared.renderers1)
        EXPECT_TRUE(static_cast<GEdoSceneNodeRenderer*>(renderer)->isBuilt());
    // Moved after the scene was built, so the prepared scene cannot know these values. The
    // adoption has to read offset and scale from the model again, while the nodes and their
    // finished geometry are kept as they are.
    model.setOffsetScale(Point2d(100, 50), 2.0);
    ASSERT_TRUE(service.adoptScene(prepared, &model));
    EXPECT_EQ(prepared.nodes1, before);

    QImage image(50, 50, QImage::Format_RGB32);
    drawInto(service, image);
    EXPECT_EQ(service.getScene().nodes1, built);
    EXPECT_EQ(service.getScene().offset1, Point2d(100, 50));
    EXPECT_EQ(service.getScene().scale1, 2.0);
    for (GEdoSceneNode* node : service.getScene().nodes1)
        EXPECT_NE(node->getStyle().color, 0xFFFFFF);
}

TEST(GSceneServiceTest, FreshBoxAfterSetModel)
{
    GCadModel a, b;
    ModelBuilder(a).onLayer("0").line(0, 0, 10, 10);
    ModelBuilder(b).onLayer("0").line(-5, -5, 1, 2);
    GSceneService service(false);
    service.setModel(&a);
    EXPECT_EQ(service.getBoundingBox(), Box2d(0, 0, 10, 10));
    service.setModel(&b);
    EXPECT_EQ(service.getBoundingBox(), Box2d(-5, -5, 1, 2));
}

TEST(GSceneServiceTest, DrawTimeAndEmptyService)
{
    GSceneService service(false);
    // Stands for "not drawn yet"; the first draw replaces it with a measured time, even though
    // there is no model and nothing is painted.
    EXPECT_EQ(service.getLastDrawTime(), 1.0);
    EXPECT_EQ(*service.getDrawFlags(), 2);
    EXPECT_FALSE(service.isDrawing());
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::black);
    drawInto(service, image);
    // Measured (however long the draw took on this machine), no longer the value before any draw.
    EXPECT_GE(service.getLastDrawTime(), 0.0);
    EXPECT_NE(service.getLastDrawTime(), 1.0);
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 0));
    QList<GSnapPoint> points;
    service.queryEdos(Box2d(0, 0, 1, 1), points);
    EXPECT_TRUE(points.isEmpty());
    EXPECT_EQ(service.getSelSet(), nullptr);
    service.draw(nullptr);
}

TEST(GSceneServiceTest, ModelCodesRefreshTheScene)
{
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("L").line(0, 0, 1, 1);
    GSceneService service(false);
    service.setModel(&model);
    service.getBoundingBox();
    // The pointer stays usable across the visibility code because that one updates the nodes in
    // place. After the repaint code the scene is built again, so it must not be used from there
    // on.
    GEdoSceneNode* node = service.getScene().nodes1[0];
    model.getLayers()->findByName("L")->setVisible(false);
    model.notifyListeners(ModelVisibilityChanged);
    EXPECT_FALSE(node->getStyle().layerVisible) << "code 1 refreshes the same nodes";

    b.onLayer("M").line(5, 5, 6, 6);
    model.notifyListeners(ModelRepaint);
    // What the hidden layer holds is not drawn and takes no part in the fit.
    EXPECT_EQ(service.getBoundingBox(), Box2d(5, 5, 6, 6)) << "code 0 rebuilds at the next use";
}

TEST(GSceneServiceTest, QueryFillsTheModelsSelection)
{
    GCadModel model;
    ICadEdo* e = ModelBuilder(model).onLayer("0").line(0, 0, 10, 10);
    GSceneService service(false);
    service.setModel(&model);
    QList<GSnapPoint> points;
    // The query box covers the middle of the diagonal, not its ends, so touching the box is enough
    // for a hit. The entity lands in the model's own selection set under its id, while the list of
    // points stays empty.
    service.queryEdos(Box2d(4, 4, 6, 6), points);
    EXPECT_TRUE(points.isEmpty());
    ASSERT_EQ(service.getSelSet(), model.getSelSet());
    EXPECT_EQ(service.getSelSet()->getItems().value(e->getId()), e);
}

TEST(GSceneServiceTest, TempEntityAndParams)
{
    GSceneService service(false);
    GCadModel model;
    ICadEdo* e = ModelBuilder(model).onLayer("0").line(0, 0, 1, 1);
    service.setTempEdo(e);
    EXPECT_EQ(service.getTempEdo(), e);
    ASSERT_NE(service.getScene().tempNode, nullptr);
    service.setParam1(3);
    service.setParam2(4);
    EXPECT_EQ(service.getScene().reserved1, 3);
    EXPECT_EQ(service.getScene().reserved2, 4);
    // The service is declared before the model and so outlives the entity. Clearing the temporary
    // entity here removes the node that refers to it while the entity still exists.
    service.setTempEdo(nullptr);
    EXPECT_EQ(service.getScene().tempNode, nullptr);
}

TEST(GViewProjectTest, OwnsItsServiceNeverTheModel)
{
    GCadModel model;
    ModelBuilder(model).onLayer("0").line(0, 0, 3, 4);
    {
        GViewProject project(&model);
        EXPECT_EQ(project.getModel(), &model);
        ASSERT_NE(project.getSceneService(), nullptr);
        EXPECT_EQ(project.getSceneService()->getModel(), &model);
        EXPECT_EQ(project.getSceneService()->getBoundingBox(), Box2d(0, 0, 3, 4));
        EXPECT_EQ(project.getIntValue(), 0);
        project.setIntValue(9);
        EXPECT_EQ(project.getIntValue(), 9);
        EXPECT_TRUE(project.getName().isEmpty());
        project.reserved(nullptr);
        EXPECT_EQ(project.clone(), nullptr);
    }
    // The model is intact and no longer calls the deleted service.
    model.notifyListeners(ModelRepaint);
    EXPECT_EQ(model.getEdoCount(), 1);
}

TEST(GViewProjectTest, ModelGoneFirst)
{
    auto model = std::make_unique<GCadModel>();
    GViewProject project(model.get());
    // The service inside the project hears of the model's end as a listener, so its pointer is
    // null and the project can be destroyed afterwards.
    model.reset();
    EXPECT_EQ(project.getSceneService()->getModel(), nullptr);
}
