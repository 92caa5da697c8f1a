/*
 * Checks the layer panel against layer lists built in memory. build() takes the lists of two
 * drawings and fills a table with one row per distinct name, column 0 being the switch and column
 * 1 the name. The tests call onCellClicked() directly instead of sending mouse events, then read
 * the effect from the layers, the table and a spy on layerChanged. The lists belong to the test
 * and the form only refers to them, so each list is declared before the form and outlives it,
 * except where a test empties the panel first.
 */
#include "workspaces/shared/GLayerForm.h"
#include "model/GCadLayers.h"
#include "model/ICadLayer.h"

#include <QSignalSpy>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The names go in as given, unsorted, so the order seen in the table is the panel's own work.
std::unique_ptr<GCadLayers> layersOf(const QStringList& names)
{
    auto layers = std::make_unique<GCadLayers>();
    for (const QString& name : names)
        layers->addLayer(layers->createLayer(name));
    return layers;
}

QStringList rowNames(const GLayerForm& form)
{
    QStringList names;
    for (int row = 0; row < form.table()->rowCount(); ++row)
        names.append(form.table()->item(row, 1)->text());
    return names;
}

// Gives -1 when no row has the name. The row has to be looked up because the panel sorts its rows,
// so a layer's place in its list says nothing about it.
int rowOf(const GLayerForm& form, const QString& name)
{
    return rowNames(form).indexOf(name);
}

} // namespace

TEST(GLayerFormTest, LayersOfBothDrawingsOnceInWindowsOrder)
{
    auto first = layersOf({"B", "a", "A", "0"});
    auto second = layersOf({"A", "B", "a", "Walls"});
    GLayerForm form;
    form.build(first.get(), second.get());
    // Eight names become five rows: "B", "a" and "A" are in both lists, "0" only in the first and
    // "Walls" only in the second. "a" and "A" stay apart because names are matched with their
    // case.
    EXPECT_EQ(rowNames(form), QStringList({"0", "a", "A", "B", "Walls"}));
    EXPECT_EQ(form.windowTitle(), "Layer Visibility Settings");
    EXPECT_EQ(form.table()->columnCount(), 2);
    const QTableWidgetItem* bulb = form.table()->item(0, 0);
    EXPECT_EQ(bulb->flags(), Qt::ItemIsEnabled);
    EXPECT_EQ(form.table()->item(0, 1)->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    EXPECT_EQ(form.layerAt(0), first->findByName("0"));
}

TEST(GLayerFormTest, NameOrderIsFixedAndCaseAware)
{
    // Case decides only between names that are otherwise equal: "a" comes before "A", yet both
    // come before "B". Digits compare one by one, so "Layer10" precedes "Layer2". Equal names are
    // not less than each other, which a sort requires of its comparison.
    struct Case
    {
        QString a, b;
        bool less;
    } cases[] = {{"a", "A", true},       {"A", "a", false}, {"A", "B", true},
                 {"a", "B", true},       {"B", "a", false}, {"Layer2", "Layer10", false},
                 {"same", "same", false}};
    for (const Case& c : cases)
        EXPECT_EQ(GLayerForm::layerNameLess(c.a, c.b), c.less)
            << c.a.toStdString() << " < " << c.b.toStdString();
}

TEST(GLayerFormTest, ClickSwitchesTheLayerInBothDrawings)
{
    auto first = layersOf({"Walls", "Doors"});
    auto second = layersOf({"Walls", "Doors"});
    GLayerForm form;
    form.build(first.get(), second.get());
    QSignalSpy changed(&form, &GLayerForm::layerChanged);
    const int row = rowOf(form, "Walls");
    form.onCellClicked(row, 0);
    EXPECT_FALSE(first->findByName("Walls")->isVisible());
    EXPECT_FALSE(second->findByName("Walls")->isVisible());
    EXPECT_TRUE(first->findByName("Doors")->isVisible());
    // One signal per click, although the click changed a layer in each of two drawings.
    EXPECT_EQ(changed.count(), 1);
    form.onCellClicked(row, 0);
    EXPECT_TRUE(first->findByName("Walls")->isVisible());
    EXPECT_TRUE(second->findByName("Walls")->isVisible());
    EXPECT_EQ(changed.count(), 2);
}

TEST(GLayerFormTest, LayerOnlyInSecondDrawingChangesOnlyThatDrawing)
{
    auto first = layersOf({"Walls"});
    auto second = layersOf({"Walls", "Furniture"});
    GLayerForm form;
    form.build(first.get(), second.get());
    // Asserted, not expected, because the click below relies on "Furniture" being row 0.
    ASSERT_EQ(rowNames(form), QStringList({"Furniture", "Walls"}));
    QSignalSpy changed(&form, &GLayerForm::layerChanged);
    form.onCellClicked(0, 0);
    EXPECT_FALSE(second->findByName("Furniture")->isVisible());
    EXPECT_EQ(first->findByName("Furniture"), nullptr);
    EXPECT_EQ(changed.count(), 1);
}

TEST(GLayerFormTest, NullFirstListLeavesThePanelEmpty)
{
    auto second = layersOf({"Walls"});
    GLayerForm form;
    // Without a first list the second is not shown either, and layers2() stays null. The reverse
    // is allowed: a null second list still lists the first drawing's layers, as the tests of the
    // name column use it.
    form.build(nullptr, second.get());
    EXPECT_EQ(form.table()->rowCount(), 0);
    EXPECT_EQ(form.layers2(), nullptr);
    QSignalSpy changed(&form, &GLayerForm::layerChanged);
    form.onCellClicked(0, 0);
    EXPECT_EQ(changed.count(), 0);
}

TEST(GLayerFormTest, NameCellNeverTogglesButWidensTheColumn)
{
    auto first = layersOf({"A very long layer name that needs a wide column"});
    GLayerForm form;
    form.build(first.get(), nullptr);
    form.table()->setColumnWidth(1, 10);
    QSignalSpy changed(&form, &GLayerForm::layerChanged);
    form.onCellClicked(0, 1);
    EXPECT_TRUE(first->get(0)->isVisible());
    EXPECT_EQ(changed.count(), 0);
    const int widened = form.table()->columnWidth(1);
    EXPECT_GT(widened, 10);
    // Adjusting only ever widens: a column already wider than its names keeps its width.
    form.table()->setColumnWidth(1, widened + 100);
    form.adjustColumnWidth(1);
    EXPECT_EQ(form.table()->columnWidth(1), widened + 100);
}

// The rows point into the models' layer lists: once the owner has emptied the panel, the lists may go and
// a late click touches nothing (AddressSanitizer would report a use after free).
TEST(GLayerFormTest, EmptiedPanelOutlivesItsLayers)
{
    auto first = layersOf({"Walls"});
    auto second = layersOf({"Walls"});
    GLayerForm form;
    form.build(first.get(), second.get());
    form.clear();
    first.reset();
    second.reset();
    EXPECT_EQ(form.table()->rowCount(), 0);
    form.onCellClicked(0, 0);
    // Rendering the panel runs its painting code too, which must not reach for the layers that are
    // gone.
    form.grab();
}

// A name wider than the dock can still be read whole: its cell's tool tip.
TEST(GLayerFormTest, NameCellTipGivesTheWholeName)
{
    const QString name = QStringLiteral("A-ANNO-DIMS-LEVEL-03-NORTH-WING-REVISED");
    auto first = layersOf({name});
    GLayerForm form;
    form.build(first.get(), nullptr);
    const QModelIndex cell = form.table()->model()->index(0, 1);
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), name);
}
