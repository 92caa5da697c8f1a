/*
 * Tests how a scene sorts a model's entities into nodes by style key and keeps that grouping right
 * when colours and layer visibility change. Entities enter through the build methods or addEntity,
 * and each group pairs its node list with a renderer list. Two groups let one scene show two
 * drawings, and the build by differences adds outline nodes on top. The bounding box is worked out
 * on demand from the visible nodes of both groups. The temporary node lives apart from the groups
 * and outlasts a clear.
 */
#include "SceneTestSupport.h"

#include "geometry/GDifferRegion.h"
#include "model/GCadPolygonEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "results/GDifferItems.h"
#include "results/IDifferItem.h"
#include "scene/GDifferPolygonSceneNode.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GPolygonSceneNode.h"
#include "scene/GRegionSceneNode.h"
#include "scene/GScene.h"

#include <QThreadPool>

#include <gtest/gtest.h>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;
using scenetest::ModelBuilder;

namespace {

std::vector<int> nodeSizes(const std::vector<GEdoSceneNode*>& nodes)
{
    std::vector<int> sizes;
    for (GEdoSceneNode* n : nodes)
        sizes.push_back(n->getEdoCount());
    return sizes;
}

// The node placement the scene must reproduce: the first node of the group that is not full and whose key
// equals the style.
GEdoSceneNode* linearFind(const std::vector<GEdoSceneNode*>& nodes, const GEdoStyle& style)
{
    for (GEdoSceneNode* n : nodes) {
        if (!n->isFull() && n->getStyle() == style)
            return n;
    }
    return nullptr;
}

} // namespace

TEST(GSceneTest, FullNodeOpensAnother)
{
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    // One more line than a node holds: the first takes i = 0 to 50000, which is 50001 lines and
    // the box up to x = 50000, and the last line opens a second node with the same key. The
    // renderer list grows along with the nodes, but its entries stay null after a build.
    for (int i = 0; i < 50002; ++i)
        b.line(i, 0, i, 1);
    GScene scene;
    scene.buildByEntityColour(&model);
    EXPECT_EQ(nodeSizes(scene.nodes1), (std::vector<int>{50001, 1}));
    EXPECT_EQ(scene.renderers1.size(), 2u);
    EXPECT_EQ(scene.renderers1[0], nullptr);
    EXPECT_EQ(scene.nodes1[0]->getBox(), Box2d(0, 0, 50000, 1));
}

TEST(GSceneTest, StyleKeysSplitNodes)
{
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    ICadEdo* a12 = b.arc(0, 0, 12, 0, 90);
    ICadEdo* a19 = b.arc(0, 0, 19, 0, 90);
    ICadEdo* a20 = b.arc(0, 0, 20, 0, 90);
    ICadEdo* a21 = b.arc(0, 0, 21, 0, 90);
    ICadEdo* t1 = b.text("A", 0, 0, 2.5, 2);
    ICadEdo* t2 = b.text("A", 0, 0, 3.5, 2);
    ICadEdo* plain = b.line(0, 0, 1, 1);
    ICadEdo* lit = b.line(0, 0, 2, 2);
    lit->setHighlighted(true);
    GScene scene;
    scene.buildByEntityColour(&model);
    auto nodeOf = [&](ICadEdo* e) -> GEdoSceneNode* {
        for (GEdoSceneNode* n : scene.nodes1) {
            if (n->getEdos().count(e))
                return n;
        }
        return nullptr;
    };
    // Radii 12, 19 and 20 fall into size class 2 and radius 21 into class 3, so the upper end of a
    // class belongs to it. Text heights 2.5 and 3.5 are kept apart, and so is the highlighted line
    // from the plain one. That makes two nodes each for arcs, texts and lines, six in all.
    EXPECT_EQ(nodeOf(a12), nodeOf(a19));
    EXPECT_EQ(nodeOf(a12)->getStyle().sizeClass, 2.0);
    EXPECT_NE(nodeOf(a20), nodeOf(a21));
    EXPECT_EQ(nodeOf(a21)->getStyle().sizeClass, 3.0);
    EXPECT_NE(nodeOf(t1), nodeOf(t2));
    EXPECT_NE(nodeOf(plain), nodeOf(lit));
    EXPECT_EQ(scene.nodes1.size(), 6u);
}

TEST(GSceneTest, StateColours)
{
    const std::pair<int, int> cases[] = {{0, 0x666666}, {1, 0x666666}, {2, 0x00FF00},
                                         {3, 0xFFFF00}, {4, 0xFF0000}, {9, 0x666666}};
    for (const auto& c : cases) {
        GCadModel model;
        ModelBuilder b(model);
        b.onLayer("0").colour(0x123456);
        b.line(0, 0, 1, 1)->setState(c.first);
        GScene scene;
        scene.buildByState(&model);
        ASSERT_EQ(scene.nodes1.size(), 1u);
        EXPECT_EQ(scene.nodes1[0]->getStyle().color, c.second) << c.first;
        // Building again replaces the nodes of the build before, so index 0 is now the node with
        // the entity's own colour, whatever its state.
        scene.buildByEntityColour(&model);
        EXPECT_EQ(scene.nodes1[0]->getStyle().color, 0x123456);
    }
}

TEST(GSceneTest, HashedPlacementKeepsTheLinearWalksNodesAndOrder)
{
    // Interleaved styles over many nodes; every placement must land where the walk over all nodes would.
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    GScene scene;
    std::vector<ICadEdo*> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back(b.text("T", i, 0, 1.0 + i % 700, 1));
    for (ICadEdo* e : texts) {
        const GEdoStyle style = GScene::styleOf(e);
        // The reference must be asked before addEntity runs, because afterwards it would also find
        // a node that was just opened. The 3000 texts have 700 different heights, and nodes appear
        // in the order their styles are first met: the text with i = 5 has height 6 and opens node
        // 5.
        GEdoSceneNode* expected = linearFind(scene.nodes1, style);
        GEdoSceneNode* got = scene.addEntity(&model, e, style, false);
        if (expected)
            EXPECT_EQ(got, expected);
        else
            EXPECT_EQ(got, scene.nodes1.back());
    }
    EXPECT_EQ(scene.nodes1.size(), 700u);
    EXPECT_EQ(scene.nodes1[5]->getStyle().sizeClass, 6.0);
}

TEST(GSceneTest, AddEntityToEitherGroupAndFindNode)
{
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    ICadEdo* l1 = b.line(0, 0, 1, 0);
    ICadEdo* l2 = b.line(0, 1, 1, 1);
    GScene scene;
    EXPECT_EQ(scene.findNode(l1, GScene::styleOf(l1), false), nullptr);
    GEdoSceneNode* n1 = scene.addEntity(&model, l1, GScene::styleOf(l1), false);
    GEdoSceneNode* n2 = scene.addEntity(&model, l2, GScene::styleOf(l2), true);
    EXPECT_EQ(scene.nodes1, std::vector<GEdoSceneNode*>{n1});
    EXPECT_EQ(scene.nodes2, std::vector<GEdoSceneNode*>{n2});
    EXPECT_EQ(scene.renderers2.size(), 1u);
    // findNode does more than look up: it also puts the entity into the node it finds, which is
    // why n1 holds two entities afterwards. The two lines share one style, so l2 is now in a node
    // of each group. The earlier call on the empty scene returned null and added nothing.
    EXPECT_EQ(scene.findNode(l2, GScene::styleOf(l2), false), n1);
    EXPECT_EQ(n1->getEdoCount(), 2);
}

TEST(GSceneTest, MissingLayerCountsAsVisible)
{
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("hidden");
    model.getLayers()->findByName("hidden")->setVisible(false);
    b.line(0, 0, 1, 1);
    b.onLayer("not in the table", false);
    b.line(0, 0, 2, 2);
    GScene scene;
    scene.buildByEntityColour(&model);
    // The two lines differ in layer visibility, which is part of the key, so they get a node each,
    // in model order. A layer name that is missing from the table stays visible through the
    // refresh too.
    ASSERT_EQ(scene.nodes1.size(), 2u);
    EXPECT_FALSE(scene.nodes1[0]->getStyle().layerVisible);
    EXPECT_TRUE(scene.nodes1[1]->getStyle().layerVisible);

    model.getLayers()->findByName("hidden")->setVisible(true);
    scene.refreshLayerVisibility(&model);
    EXPECT_TRUE(scene.nodes1[0]->getStyle().layerVisible);
    EXPECT_TRUE(scene.nodes1[1]->getStyle().layerVisible);
}

TEST(GSceneTest, BoundingBoxOfBothGroups)
{
    // Nothing shown, nothing to fit: no box, not one at the origin.
    GScene empty;
    EXPECT_TRUE(empty.sceneBoundingBox().IsNull());

    GCadModel m1, m2;
    ModelBuilder(m1).onLayer("0").line(0, 0, 10, 5);
    ModelBuilder(m2).onLayer("0").line(-4, 2, 3, 20);
    m2.setOffsetScale(Point2d(100, 50), 2.0);
    GScene scene;
    scene.buildTwoModels(&m1, &m2);
    EXPECT_EQ(scene.offset2, Point2d(100, 50));
    EXPECT_EQ(scene.scale2, 2.0);
    // This is the plain union of (0, 0, 10, 5) and (-4, 2, 3, 20). The second model's offset and
    // scale are recorded in the scene but not applied to the box.
    EXPECT_EQ(scene.sceneBoundingBox(), Box2d(-4, 0, 10, 20));
    EXPECT_TRUE(scene.boxValid);

    scene.buildTwoModels(nullptr, &m2);
    EXPECT_TRUE(scene.nodes1.empty());
    EXPECT_EQ(scene.sceneBoundingBox(), Box2d(-4, 2, 3, 20));

    // A drawing whose every layer is off shows nothing: no box either.
    m2.getLayers()->findByName("0")->setVisible(false);
    // The box was already worked out for this scene, so the refresh has to discard it as well as
    // update the nodes; otherwise the old box would come back.
    scene.refreshLayerVisibility(&m2);
    EXPECT_TRUE(scene.sceneBoundingBox().IsNull());
}

TEST(GSceneTest, DifferenceColoursAndTheFirstDrawingDecision)
{
    GCadModel m1, m2;
    ICadEdo* e1 = ModelBuilder(m1).onLayer("0").line(0, 0, 10, 10);
    ICadEdo* stray = ModelBuilder(m1).onLayer("0").line(50, 50, 60, 60);
    ICadEdo* e2 = ModelBuilder(m2).onLayer("0").line(100, 50, 120, 70);
    GDifferItems items(100.0, 50.0, 2.0);
    IDifferItem* item = items.createItem();
    item->setColor(0xFF0000);
    item->addEdo1(e1);
    item->addEdo2(e2);
    item->getRegion()->addShape(GRegionShape(0, 0, 10, 10));
    items.addItem(item);

    GScene first;
    // The item's entities tell which of the two drawings the model is: m1 holds e1, so its outline
    // is taken unchanged. The stray line belongs to no item and gets a node of its own with a null
    // item and the grey 0x666666.
    first.buildByDifferences(&items, &m1);
    ASSERT_EQ(first.nodes1.size(), 2u);
    EXPECT_EQ(first.nodes1[0]->getStyle().item, item);
    EXPECT_EQ(first.nodes1[0]->getStyle().color, 0xFF0000);
    EXPECT_EQ(first.nodes1[1]->getStyle().item, nullptr);
    EXPECT_EQ(first.nodes1[1]->getStyle().color, 0x666666);
    EXPECT_TRUE(first.nodes1[1]->getEdos().count(stray));
    ASSERT_EQ(first.overlayNodes.size(), 1u);
    auto* outline1 = dynamic_cast<GDifferPolygonSceneNode*>(first.overlayNodes[0]);
    ASSERT_NE(outline1, nullptr);
    EXPECT_EQ(outline1->getItem(), item);
    const Box2d box1 = HarlDiffer::GetPointsBox(outline1->getPoints());
    EXPECT_EQ(box1, Box2d(0, 0, 10, 10));

    // The second drawing's outline is scaled by 2 and then moved by (100, 50).
    GScene second;
    second.buildByDifferences(&items, &m2);
    ASSERT_EQ(second.overlayNodes.size(), 1u);
    auto* outline2 = dynamic_cast<GDifferPolygonSceneNode*>(second.overlayNodes[0]);
    EXPECT_EQ(HarlDiffer::GetPointsBox(outline2->getPoints()), Box2d(100, 50, 120, 70));
    // The region's own outline is left as it was.
    EXPECT_EQ(HarlDiffer::GetPointsBox(*item->getRegion()->getOutline()), Box2d(0, 0, 10, 10));

    item->setColor(0x00FF00);
    // The colour is part of the key, so the refresh must also file the node under its new key. If
    // it changed the style alone, a lookup with the new colour would miss the node and a second
    // one would be opened.
    second.refreshItemColours();
    EXPECT_EQ(second.nodes1[0]->getStyle().color, 0x00FF00);
    // Placement still finds the node under its new key.
    EXPECT_EQ(second.findNode(e2, second.nodes1[0]->getStyle(), false), second.nodes1[0]);
}

TEST(GSceneTest, ItemWithoutFirstDrawingEntitiesDecidesBySecond)
{
    GCadModel m1, m2;
    ModelBuilder(m1).onLayer("0").line(0, 0, 1, 1);
    ICadEdo* e2 = ModelBuilder(m2).onLayer("0").line(0, 0, 1, 1);
    GDifferItems items(10.0, 0.0, 1.0);
    IDifferItem* item = items.createItem();
    item->addEdo2(e2);
    item->getRegion()->addShape(GRegionShape(0, 0, 1, 1));
    items.addItem(item);
    IDifferItem* empty = items.createItem();
    items.addItem(empty);

    GScene s1, s2;
    // The item names no entity of a first drawing, so the choice rests on e2. m1 does not hold it
    // and is taken as the first drawing, with the outline at (0, 0, 1, 1). m2 holds it and gets
    // the outline moved by 10 in x.
    s1.buildByDifferences(&items, &m1);
    s2.buildByDifferences(&items, &m2);
    // The item without a region outline is skipped.
    ASSERT_EQ(s1.overlayNodes.size(), 1u);
    ASSERT_EQ(s2.overlayNodes.size(), 1u);
    auto box = [](GScene& s) {
        return HarlDiffer::GetPointsBox(
            static_cast<GDifferPolygonSceneNode*>(s.overlayNodes[0])->getPoints());
    };
    EXPECT_EQ(box(s1), Box2d(0, 0, 1, 1));
    EXPECT_EQ(box(s2), Box2d(10, 0, 11, 1));
}

TEST(GSceneTest, TempNodeSurvivesClearAndIsReplaced)
{
    GScene scene;
    GCadPolygonEdo poly;
    poly.getPoints()->push_back(Point2d(0, 0));
    // The scene refers to the polygon without owning it, as it lives on the stack. Passing null is
    // what removes the node; a clear leaves it alone.
    scene.setTempEntity(&poly);
    ASSERT_NE(scene.tempNode, nullptr);
    EXPECT_TRUE(scene.tempNode->getStyle().layerVisible);
    EXPECT_EQ(scene.tempNode->getEdoCount(), 1);
    scene.clearScene();
    EXPECT_NE(scene.tempNode, nullptr);
    scene.setTempEntity(nullptr);
    EXPECT_EQ(scene.tempNode, nullptr);
}

TEST(GSceneTest, RegionNodeNegatesY)
{
    // QRect built from two points includes both corners, so this covers x 2 to 5 and y 3 to 9, 4
    // wide and 7 high. Negating y turns rows 3 to 9 into -9 to -3, so the new top is -9, the
    // negated bottom row, and not -3.
    GRegionSceneNode node(QRegion(QRect(QPoint(2, 3), QPoint(5, 9))));
    ASSERT_EQ(node.getRects().size(), 1);
    EXPECT_EQ(node.getRects()[0], QRect(2, -9, 4, 7));
    EXPECT_EQ(node.getRegion().boundingRect(), QRect(2, -9, 4, 7));
}

TEST(GSceneTest, NullModelGivesAnEmptyScene)
{
    GScene scene;
    scene.buildByState(nullptr);
    scene.buildByDifferences(nullptr, nullptr);
    scene.buildTwoModels(nullptr, nullptr);
    EXPECT_TRUE(scene.nodes1.empty());
    EXPECT_EQ(scene.addEntity(nullptr, nullptr, GEdoStyle(), false), nullptr);
}

// A large scene is freed on the thread pool, a small one at once; either way the scene is empty right away
// and keeps its temporary node (the sanitizer build reports a node freed twice or never).
TEST(GSceneTest, ClearedAsideEmptyAtOnceWithItsTemporaryNode)
{
    for (int lines : {10, 150000}) {
        GCadModel model;
        ModelBuilder builder(model);
        builder.onLayer("0");
        for (int i = 0; i < lines; ++i)
            builder.line(i, 0, i, 1);
        GCadPolygonEdo temp;
        temp.getPoints()->push_back(Point2d(0, 0));
        GScene scene;
        scene.buildByState(&model);
        scene.prepareRenderers();
        scene.setTempEntity(&temp);
        GEdoSceneNode* tempNode = scene.tempNode;
        scene.clearSceneAside();
        EXPECT_TRUE(scene.nodes1.empty()) << lines;
        EXPECT_TRUE(scene.renderers1.empty()) << lines;
        EXPECT_TRUE(scene.sceneBoundingBox().IsNull()) << lines;
        EXPECT_EQ(scene.tempNode, tempNode) << lines;
        scene.buildByState(&model);
        EXPECT_FALSE(scene.nodes1.empty()) << lines;
        // Freeing may still run on the pool while the scene is built again above. Waiting here
        // ends it before this round's model, temporary polygon and scene are destroyed.
        QThreadPool::globalInstance()->waitForDone();
    }
}
