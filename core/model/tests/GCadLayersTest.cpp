/*
 * Checks the layer table and the registry that hands out layer ids by name. Constructing a layer
 * fetches its id, and equal names give equal ids whichever model or thread asks first. A table
 * keeps its layers in order and also answers lookups by name and by id; createLayer makes a layer
 * and addLayer puts it in. The registry outlives the single test, so ids are compared with each
 * other and not with fixed numbers.
 */
#include "model/GCadLayers.h"
#include "model/GCadLayer.h"
#include "model/GCadLayerRegistry.h"
#include "model/GCadModel.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

TEST(GCadLayers, EqualNamesHaveEqualIdsAcrossModels)
{
    GCadModel m1, m2;
    ICadLayer* a1 = m1.getLayers()->createLayer(QStringLiteral("Walls"));
    ICadLayer* a2 = m2.getLayers()->createLayer(QStringLiteral("Walls"));
    m1.getLayers()->addLayer(a1);
    m2.getLayers()->addLayer(a2);
    EXPECT_GE(a1->getId(), 1);
    EXPECT_EQ(a1->getId(), a2->getId());

    // Case matters; a new name takes the next id, never a reused one.
    ICadLayer* upper = m2.getLayers()->createLayer(QStringLiteral("WALLS"));
    ICadLayer* next = m2.getLayers()->createLayer(QStringLiteral("Doors-layer-test"));
    EXPECT_NE(upper->getId(), a1->getId());
    // Holds just while both names are new to the shared registry, so no earlier test in the same
    // process may use them.
    EXPECT_EQ(next->getId(), upper->getId() + 1);
    EXPECT_EQ(GCadLayerRegistry::idOf(QStringLiteral("Walls")), a1->getId());
    // createLayer does not add.
    EXPECT_EQ(m2.getLayers()->size(), 1);
    // These two were not added to a table, so the test still owns them.
    delete upper;
    delete next;

    EXPECT_TRUE(a1->isVisible());
    EXPECT_EQ(a1->getName(), QStringLiteral("Walls"));
}

TEST(GCadLayers, RegistryIsSharedByThreads)
{
    constexpr int kThreads = 8;
    constexpr int kNames = 200;
    // Sized in advance with one row per thread, so the threads write to separate elements and need
    // no lock here.
    std::vector<std::vector<int>> ids(kThreads, std::vector<int>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &ids] {
            for (int i = 0; i < kNames; ++i) {
                // Threads walk the names in different orders.
                const int n = (t % 2) ? i : kNames - 1 - i;
                GCadLayer layer(QStringLiteral("concurrent-%1").arg(n));
                ids[t][n] = layer.getId();
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(ids[t], ids[0]);
    // Agreement between threads would not reveal two names sharing one id; after sorting, such a
    // pair would be neighbours.
    std::vector<int> sorted = ids[0];
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "ids must be distinct";
}

TEST(GCadLayers, IndexesKeepTheFirstLayerOfAName)
{
    GCadLayers layers;
    ICadLayer* first = layers.createLayer(QStringLiteral("0"));
    ICadLayer* second = layers.createLayer(QStringLiteral("0"));
    // Set before adding, so that the two layers share a name but differ in id and the two lookups
    // can give different answers.
    second->setId(9999);
    layers.addLayer(first);
    layers.addLayer(second);
    EXPECT_EQ(layers.size(), 2);
    EXPECT_EQ(layers.get(1), second);
    EXPECT_EQ(layers.findByName(QStringLiteral("0")), first);
    EXPECT_EQ(layers.findById(first->getId()), first);
    EXPECT_EQ(layers.findById(9999), second);
    EXPECT_EQ(layers.findByName(QStringLiteral("none")), nullptr);
    EXPECT_EQ(layers.findById(-5), nullptr);
    EXPECT_EQ(layers.get(2), nullptr);
    EXPECT_EQ(layers.get(-1), nullptr);
}

TEST(GCadLayers, SortByNameComparesCodeUnits)
{
    GCadLayers layers;
    // Upper case sorts before lower case and U+00E4 comes last. A10 precedes A2 because the
    // character 1 is below 2; digits are not read as numbers.
    const QStringList names = {QStringLiteral("b"), QStringLiteral("B"), QString(QChar(0x00E4)),
                               QStringLiteral("a"), QStringLiteral("Z"), QStringLiteral("A10"),
                               QStringLiteral("A2")};
    for (const QString& n : names)
        layers.addLayer(layers.createLayer(n));
    layers.sortByName();
    QStringList sorted;
    for (int i = 0; i < layers.size(); ++i)
        sorted << layers.get(i)->getName();
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("A10"), QStringLiteral("A2"), QStringLiteral("B"),
                                   QStringLiteral("Z"), QStringLiteral("a"), QStringLiteral("b"),
                                   QString(QChar(0x00E4))}));
    // The indexes still answer.
    EXPECT_EQ(layers.findByName(QStringLiteral("Z"))->getName(), QStringLiteral("Z"));
}

TEST(GCadLayers, AssignCopiesNamesAndIds)
{
    GCadLayers src;
    src.addLayer(src.createLayer(QStringLiteral("L1")));
    ICadLayer* odd = src.createLayer(QStringLiteral("L2"));
    // Differs from the id the registry gives for L2, so the copy must carry the id over instead of
    // fetching it again by name.
    odd->setId(424242);
    odd->setVisible(false);
    src.addLayer(odd);

    GCadLayers dst;
    dst.addLayer(dst.createLayer(QStringLiteral("old")));
    dst.assign(&src);
    ASSERT_EQ(dst.size(), 2);
    EXPECT_EQ(dst.get(0)->getName(), QStringLiteral("L1"));
    EXPECT_EQ(dst.get(1)->getId(), 424242);
    // The target holds a layer of its own, not a pointer to the source's.
    EXPECT_NE(dst.get(1), odd);
    EXPECT_EQ(dst.findByName(QStringLiteral("old")), nullptr);
    EXPECT_EQ(dst.findById(424242), dst.get(1));

    // Assigning to itself keeps the layers; anything but a layer table is ignored.
    dst.assign(&dst);
    EXPECT_EQ(dst.size(), 2);
    // Passes a layer where a table is expected.
    dst.assign(dst.get(0));
    EXPECT_EQ(dst.size(), 2);
    EXPECT_EQ(dst.clone(), nullptr);
}
