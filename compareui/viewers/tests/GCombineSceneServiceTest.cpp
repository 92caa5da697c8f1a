/*
 * Checks the service that lays two drawings over each other in one scene: colours by entity state,
 * visibility of models and layers, the joint bounding box, the joint selection and snapping.
 * drawService paints the service into a 200 by 200 image and pixelAt reads the colour at a world
 * point through the same camera, so both need the same view size. Since the service keeps its
 * scene and box between calls, several tests draw or ask for the box once before a change, so that
 * an outdated result would show.
 */
#include "scene/GCombineSceneService.h"
#include "SceneTestSupport.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadSelSet.h"
#include "scene/ISceneCamera.h"

#include <QImage>
#include <QSet>

#include <QPainter>
#include <cmath>

#include <gtest/gtest.h>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;
using scenetest::ModelBuilder;

namespace {

QImage drawService(GCombineSceneService& service)
{
    QImage image(200, 200, QImage::Format_RGB32);
    // Anything the service does not draw stays black, which the tests read as 0x000000.
    image.fill(Qt::black);
    service.getCamera()->setViewSize(200, 200);
    QPainter painter(&image);
    service.draw(&painter);
    return image;
}

QRgb pixelAt(GCombineSceneService& service, const QImage& image, const Point2d& world)
{
    const Point2d s = service.getCamera()->worldToScreen(world);
    // The mask removes the alpha byte, so colours can be written as plain RGB values.
    return image.pixel(int(s.x), int(s.y)) & 0xFFFFFF;
}

// Both lines lie on a layer named A, each in its own drawing: the deleted one at y 10 is drawn
// yellow, the added one at y 90 green.
struct TwoModels : ::testing::Test
{
    GCadModel model1, model2;
    GCombineSceneService service;
    ICadEdo* line1 = nullptr;
    ICadEdo* line2 = nullptr;

    void SetUp() override
    {
        line1 = ModelBuilder(model1).onLayer(QStringLiteral("A")).line(0, 10, 100, 10);
        line1->setState(EdoDeleted);
        line2 = ModelBuilder(model2).onLayer(QStringLiteral("A")).line(0, 90, 100, 90);
        line2->setState(EdoAdded);
        service.setModels(&model1, &model2);
        service.getCamera()->setViewSize(200, 200);
        service.getCamera()->zoomToBox(Box2d(0, 0, 100, 100));
    }
};

TEST_F(TwoModels, HidingModel2ShowsModel1OnlyAtTheNextDrawWithoutARebuild)
{
    QImage both = drawService(service);
    EXPECT_EQ(pixelAt(service, both, Point2d(50, 10)), 0xFFFF00u);
    EXPECT_EQ(pixelAt(service, both, Point2d(50, 90)), 0x00FF00u);
    // An equal count after the switch shows that the hidden model's nodes stayed in the scene and
    // were merely passed over while drawing.
    const size_t nodes = service.getScene().nodes1.size() + service.getScene().nodes2.size();
    service.setModel2Visible(false);
    QImage one = drawService(service);
    EXPECT_EQ(pixelAt(service, one, Point2d(50, 10)), 0xFFFF00u);
    EXPECT_EQ(pixelAt(service, one, Point2d(50, 90)), 0x000000u);
    EXPECT_EQ(service.getScene().nodes1.size() + service.getScene().nodes2.size(), nodes);
}

TEST_F(TwoModels, BoxAfterSetModelsIsTheNewOne)
{
    // Uses the old models once, so a box kept from them would be noticed below.
    drawService(service);
    GCadModel far1, far2;
    ModelBuilder(far1).line(1000, 1000, 1100, 1000);
    ModelBuilder(far2).line(1000, 1200, 1100, 1200);
    service.setModels(&far1, &far2);
    const Box2d box = service.getBoundingBox();
    EXPECT_DOUBLE_EQ(box.minx, 1000);
    EXPECT_DOUBLE_EQ(box.maxy, 1200);
    // far1 and far2 are destroyed before the fixture's service, so the service has to let go of
    // them here.
    service.setModels(nullptr, nullptr);
}

TEST_F(TwoModels, LayerSwitchedOffLeavesTheOverlay)
{
    // Layer B exists in drawing 2 only; each group follows its own drawing's layer table.
    ModelBuilder(model2).onLayer(QStringLiteral("B")).line(0, 50, 100, 50)->setState(EdoAdded);
    ASSERT_EQ(model1.getLayers()->findByName(QStringLiteral("B")), nullptr);
    // The line was added after setModels and nobody was notified, so the scene has to be told to
    // rebuild.
    service.invalidate();
    QImage image = drawService(service);
    EXPECT_EQ(pixelAt(service, image, Point2d(50, 50)), 0x00FF00u);

    model1.getLayers()->findByName(QStringLiteral("A"))->setVisible(false);
    // Changing the layer alone sends nothing; the listeners learn of it from this call.
    model1.notifyListeners(ModelVisibilityChanged);
    image = drawService(service);
    EXPECT_EQ(pixelAt(service, image, Point2d(50, 10)), 0x000000u);
    EXPECT_EQ(pixelAt(service, image, Point2d(50, 90)), 0x00FF00u); // drawing 2's A is still on
    EXPECT_EQ(pixelAt(service, image, Point2d(50, 50)), 0x00FF00u);

    model2.getLayers()->findByName(QStringLiteral("B"))->setVisible(false);
    model2.notifyListeners(ModelVisibilityChanged);
    image = drawService(service);
    EXPECT_EQ(pixelAt(service, image, Point2d(50, 50)), 0x000000u);
    EXPECT_EQ(pixelAt(service, image, Point2d(50, 90)), 0x00FF00u);

    model2.getLayers()->findByName(QStringLiteral("B"))->setVisible(true);
    model2.notifyListeners(ModelVisibilityChanged);
    image = drawService(service);
    EXPECT_EQ(pixelAt(service, image, Point2d(50, 50)), 0x00FF00u);
}

TEST_F(TwoModels, DrawFlagsStartAt2AndSelectionIsTheUnion)
{
    EXPECT_EQ(*service.getDrawFlags(), 2);
    ASSERT_EQ(line1->getId(), line2->getId()); // each drawing numbers its own entities
    ICadEdo* other1 = ModelBuilder(model1).line(0, 20, 100, 20);
    model1.getSelSet()->add(line1);
    model1.getSelSet()->add(other1);
    model2.getSelSet()->add(line2);
    ICadSelSet* set = service.getSelSet();
    // Model 1's entities come first, then model 2's. As line1 and line2 have equal ids, the union
    // has to tell entities apart by pointer.
    EXPECT_EQ(set->getItems().values(), (QList<ICadEdo*>{line1, other1, line2}));
    // Adding an entity that is already in the set makes no second entry.
    set->add(line2);
    set->remove(other1);
    EXPECT_EQ(set->getItems().values(), (QList<ICadEdo*>{line1, line2}));
    // Rebuilt from the models' selections at each call.
    model2.getSelSet()->clear();
    EXPECT_EQ(service.getSelSet(), set);
    // other1 is back because removing it from the union left model 1's own selection alone; line2
    // is gone because model 2's selection was cleared.
    EXPECT_EQ(set->getItems().values(), (QList<ICadEdo*>{line1, other1}));
}

TEST(CombineSceneService, SnapsOntoAScaledModel2AndTakesTheEightNearestOfModel1)
{
    GCadModel model1, model2;
    ModelBuilder b1(model1);
    // Twenty upright lines at x 0, 10 and so on up to 190, all inside the query box, so the limit
    // of eight has to choose.
    for (int i = 0; i < 20; ++i)
        b1.line(i * 10, 0, i * 10, 5);
    ICadEdo* target = ModelBuilder(model2).line(10, 10, 20, 10);
    model2.setOffsetScale(Point2d(100, 0), 2.0); // world (120, 20) .. (140, 20)
    GCombineSceneService service;
    service.setModels(&model1, &model2);
    QList<GSnapPoint> points;
    service.queryEdos(Box2d(-5, -5, 300, 30), points);
    QSet<ICadEdo*> edos1;
    int onTarget = 0;
    for (const GSnapPoint& p : points) {
        if (p.edo == target) {
            ++onTarget;
            EXPECT_DOUBLE_EQ(p.point.y, 20.0);
            // The two ends and the middle of the target in world units, not the stored 10, 20 and
            // 15.
            EXPECT_TRUE(p.point.x == 120.0 || p.point.x == 140.0 || p.point.x == 130.0) << p.point.x;
        } else {
            edos1.insert(p.edo);
            // The nearest eight stand at x 110 to 180, at most 37.5 from the centre. The line at
            // 100 would be 47.5 away and fail.
            EXPECT_LE(std::fabs(p.point.x - 147.5), 45.0) << p.point.x; // the 8 nearest of the centre 147.5
        }
    }
    EXPECT_GT(onTarget, 0);
    // Counts entities, not points, since one line can give several snap points.
    EXPECT_EQ(edos1.size(), 8);
}

TEST(CombineSceneService, WithoutModelsGivesNeutralResults)
{
    GCombineSceneService service;
    // Starts with one entry to show that the query empties the list before filling it.
    QList<GSnapPoint> points{GSnapPoint()};
    service.queryEdos(Box2d(0, 0, 1, 1), points);
    EXPECT_TRUE(points.isEmpty());
    EXPECT_TRUE(service.getSelSet()->getItems().isEmpty());
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    service.draw(&painter);
}

TEST(CombineSceneService, AModelThatGoesAwayIsForgotten)
{
    GCombineSceneService service;
    GCadModel model1;
    ModelBuilder(model1).line(0, 0, 1, 1);
    {
        // Lives only in this block, so it is destroyed while the service still refers to it.
        GCadModel model2;
        ModelBuilder(model2).line(0, 0, 5, 5);
        service.setModels(&model1, &model2);
        // Makes the service work out a box that includes model 2, with maxx 5; the last check
        // would fail if that box were kept.
        service.getBoundingBox();
    }
    EXPECT_EQ(service.getModel2(), nullptr);
    EXPECT_DOUBLE_EQ(service.getBoundingBox().maxx, 1.0);
}

} // namespace
