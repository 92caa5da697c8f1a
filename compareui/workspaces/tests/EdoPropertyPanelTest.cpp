/*
 * Checks the text a property panel shows for one entity at a time, running each case on two panel
 * classes through their common base. SetUp builds the panel the parameter selects and keeps its
 * table; a case then fills an entity, passes it to setCurrent and reads the cells back as text.
 * Cases that call setCurrent repeatedly on one panel also check what the previous entity leaves
 * behind.
 */
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "geometry/LoopSet.h"
#include "model/GCadArcEdo.h"
#include "model/GCadCircleEdo.h"
#include "model/GCadHatchEdo.h"
#include "model/GCadLineEdo.h"
#include "model/GCadPointEdo.h"
#include "model/GCadTextEdo.h"
#include "workspaces/caddb/TCADPropertyWidget.h"
#include "workspaces/drawing/HDPropertyWidget.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using HarlDiffer::Point2d;

namespace {

// Both compare frames' panels share one table: every case runs on each (0 own model, 1 CAD database).

class PropertyPanelTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        viewparts::ensureApp();
        if (GetParam() == 0)
            panel.reset(new HDPropertyWidget);
        else
            panel.reset(new TCADPropertyWidget);
        table = panel->table();
    }

    QStringList rowTexts(int row) const
    {
        QStringList texts;
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = table->item(row, c);
            texts << (item ? item->text() : QStringLiteral("<none>"));
        }
        return texts;
    }

    // Counts items, not rows, so a table that kept its rows but lost their contents gives 0.
    int cellCount() const
    {
        int n = 0;
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                n += table->item(r, c) != nullptr;
        return n;
    }

    std::unique_ptr<GEdoPropertyPanel> panel;
    // Borrowed from the panel and fetched anew in SetUp for each case.
    QTableWidget* table = nullptr;
};

std::unique_ptr<GCadLineEdo> line(Point2d a, Point2d b)
{
    auto e = std::make_unique<GCadLineEdo>();
    e->setStartPoint(a);
    e->setEndPoint(b);
    return e;
}

std::unique_ptr<GCadArcEdo> arc()
{
    auto e = std::make_unique<GCadArcEdo>();
    e->getCenter() = Point2d(2, 3);
    e->setRadius(4.5);
    e->setStartAngle(30);
    e->setEndAngle(90);
    return e;
}

} // namespace

TEST_P(PropertyPanelTest, Shape)
{
    EXPECT_EQ(panel->windowTitle(), "Properties");
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::NoSelection);
}

TEST_P(PropertyPanelTest, LineNumbersInSixSignificantDigits)
{
    // 1234567 has seven digits, so rounding to six gives 1.23457e+06, while 0.5 is printed as it
    // is.
    auto e = line(Point2d(0, 0), Point2d(1234567, 0.5));
    panel->setCurrent(e.get());
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(rowTexts(0), (QStringList{"Type", "Line"}));
    EXPECT_EQ(rowTexts(1), (QStringList{"Start Point", "0; 0"}));
    EXPECT_EQ(rowTexts(2), (QStringList{"End Point", "1.23457e+06; 0.5"}));
    // An exact match on the flags means the cells can be neither selected nor edited.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(table->item(r, c)->flags(), Qt::ItemIsEnabled);
}

TEST_P(PropertyPanelTest, RowCountFollowsTheKind)
{
    auto l = line(Point2d(0, 0), Point2d(1, 1));
    auto a = arc();
    GCadCircleEdo circle;
    circle.getCenter() = Point2d(-1, 0.25);
    circle.setRadius(10);
    // One panel goes from the line's three rows to the arc's four and back to three for the
    // circle, so the table must both grow and shrink.
    panel->setCurrent(l.get());
    panel->setCurrent(a.get());
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(rowTexts(0), (QStringList{"Type", "Arc"}));
    EXPECT_EQ(rowTexts(1), (QStringList{"Center Point", "2; 3"}));
    EXPECT_EQ(rowTexts(2), (QStringList{"Radius", "4.5"}));
    // The listing ends here: the arc's end angle of 90 has no row.
    EXPECT_EQ(rowTexts(3), (QStringList{"Start Angle", "30"}));
    panel->setCurrent(&circle);
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(rowTexts(1), (QStringList{"Center Point", "-1; 0.25"}));
    EXPECT_EQ(rowTexts(2), (QStringList{"Radius", "10"}));
}

// Null, and kinds without a listing, empty the cells and keep the rows.
TEST_P(PropertyPanelTest, NullAndPointLeaveEmptyRows)
{
    auto l = line(Point2d(0, 0), Point2d(1, 1));
    panel->setCurrent(l.get());
    panel->setCurrent(nullptr);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(cellCount(), 0);
    auto a = arc();
    GCadPointEdo point;
    panel->setCurrent(a.get());
    panel->setCurrent(&point);
    // The four rows are the arc's; the point cleared their items without changing the count.
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(cellCount(), 0);
}

TEST_P(PropertyPanelTest, TextAndHatch)
{
    GCadTextEdo text;
    text.getPosition() = Point2d(5, 6);
    text.setAngle(1.5);
    panel->setCurrent(&text);
    EXPECT_EQ(rowTexts(0), (QStringList{"Type", "Text"}));
    EXPECT_EQ(rowTexts(1), (QStringList{"Position", "5; 6"}));
    EXPECT_EQ(rowTexts(2), (QStringList{"Angle", "1.5"}));

    GCadHatchEdo hatch;
    auto* loops = new HarlDiffer::LoopSet;
    loops->push_back(new HarlDiffer::Loop({Point2d(0, 0), Point2d(10, 0), Point2d(10, 5), Point2d(0, 5)}));
    hatch.setLoops(loops);
    hatch.setSolid(true);
    panel->setCurrent(&hatch);
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(rowTexts(0), (QStringList{"Type", "Hatch"}));
    EXPECT_EQ(rowTexts(1), (QStringList{"Solid", "Yes"}));
    // The box runs from the loop's smallest x and y to its largest, here 0 to 10 and 0 to 5.
    EXPECT_EQ(rowTexts(2), (QStringList{"Box", "(0, 0);  (10, 5)"}));
    hatch.setSolid(false);
    // The same pointer is set again after the change, so the panel has to read the entity anew
    // even though its address is unchanged.
    panel->setCurrent(&hatch);
    EXPECT_EQ(rowTexts(1), (QStringList{"Solid", "No"}));
}

INSTANTIATE_TEST_SUITE_P(BothPanels, PropertyPanelTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Puts the panel class into the test name instead of an index; the
                             // order must match the branch in SetUp.
                             return std::string(info.param == 0 ? "HDPropertyWidget" : "TCADPropertyWidget");
                         });
