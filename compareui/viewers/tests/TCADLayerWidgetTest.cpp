/*
 * Checks the layer table: what its cells hold after build, and which cell clicks emit
 * layerChanged. The tests build from the same two layers, "0" shown and WALLS hidden, except the
 * last, which needs a long name. Clicks are made by invoking onCellClicked by name at run time, so
 * a renamed slot needs these strings changed too.
 */
#include "viewers/TCADLayerWidget.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

QList<TCADLayerData> sampleLayers()
{
    return {TCADLayerData("0", qRgb(255, 255, 255), true), TCADLayerData("WALLS", qRgb(255, 0, 0), false)};
}

} // namespace

TEST(TCADLayerWidget, RowsCarryBulbColourAndName)
{
    TCADLayerWidget w;
    w.build(sampleLayers());
    QTableWidget* t = w.table();
    ASSERT_EQ(t->rowCount(), 2);
    // The bulb cell keeps visibility as a number: 1 for the shown layer "0", 0 for the hidden
    // WALLS.
    EXPECT_EQ(t->item(0, 0)->data(Qt::UserRole).toLongLong(), 1);
    EXPECT_EQ(t->item(1, 0)->data(Qt::UserRole).toLongLong(), 0);
    // An opaque QRgb has its top bit set (this red is 0xFFFF0000), so it is read as a 64-bit
    // number before the cast.
    EXPECT_EQ(static_cast<QRgb>(t->item(1, 1)->data(Qt::UserRole).toLongLong()), qRgb(255, 0, 0));
    EXPECT_EQ(t->item(1, 2)->text(), "WALLS");
    EXPECT_FALSE(t->item(0, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(t->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(t->item(0, 2)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(t->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(t->item(0, 0)->icon().isNull());
    EXPECT_EQ(w.windowTitle(), "Layer Visibility Settings");
}

TEST(TCADLayerWidget, BulbClicksEmitOffThenOn)
{
    TCADLayerWidget w;
    w.build(sampleLayers());
    QSignalSpy spy(&w, &TCADLayerWidget::layerChanged);
    QMetaObject::invokeMethod(&w, "onCellClicked", Q_ARG(int, 0), Q_ARG(int, 0));
    QMetaObject::invokeMethod(&w, "onCellClicked", Q_ARG(int, 0), Q_ARG(int, 0));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toString(), "0");
    // The signal's flag means "off": the first click hides the shown layer and gives true, the
    // second gives false and leaves the cell at 1 again.
    EXPECT_TRUE(spy[0][1].toBool());
    EXPECT_FALSE(spy[1][1].toBool());
    EXPECT_EQ(w.table()->item(0, 0)->data(Qt::UserRole).toLongLong(), 1);
}

TEST(TCADLayerWidget, OtherColumnsStaySilent)
{
    TCADLayerWidget w;
    w.build(sampleLayers());
    QSignalSpy spy(&w, &TCADLayerWidget::layerChanged);
    for (int column : {1, 2})
        QMetaObject::invokeMethod(&w, "onCellClicked", Q_ARG(int, 1), Q_ARG(int, column));
    QMetaObject::invokeMethod(&w, "onCellClicked", Q_ARG(int, 7), Q_ARG(int, 0)); // no such row
    EXPECT_EQ(spy.count(), 0);
}

TEST(TCADLayerWidget, EmptyListKeepsTheHeaders)
{
    TCADLayerWidget w;
    // Filled first, so that the empty build has two rows to remove.
    w.build(sampleLayers());
    w.build({});
    EXPECT_EQ(w.table()->rowCount(), 0);
    ASSERT_EQ(w.table()->columnCount(), 3);
    EXPECT_EQ(w.table()->horizontalHeaderItem(0)->text(), "Visible");
    EXPECT_EQ(w.table()->horizontalHeaderItem(2)->text(), "Name");
    EXPECT_TRUE(w.table()->verticalHeader()->isHidden());
}

// The name column takes what the panel leaves; a name wider than that can still be read whole in its tip.
TEST(TCADLayerWidget, NameCellTipGivesTheWholeName)
{
    const QString name = QStringLiteral("A-ANNO-DIMS-LEVEL-03-NORTH-WING-REVISED");
    TCADLayerWidget w;
    w.resize(160, 200);
    w.build({TCADLayerData(name, qRgb(255, 0, 0), true)});
    // Asked through the model, as a view does when it shows a tip; column 2 is the name.
    const QModelIndex cell = w.table()->model()->index(0, 2);
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), name);
}
