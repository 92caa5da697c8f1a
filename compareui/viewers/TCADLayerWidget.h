#pragma once

#include "HarlLibExport.h"
#include "viewers/TCADLayerData.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class QTableWidget;
class TCADLayerColorItemDelegate;

// The layer panel of the CAD database viewer: one row per layer with the light bulb of its visibility,
// a square of its colour and its name. Clicking a bulb switches the layer and tells through layerChanged.
class HARLLIB_EXPORT TCADLayerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TCADLayerWidget(QWidget* parent = nullptr);
    ~TCADLayerWidget() override;

    // Rebuilds the table from the layers, in list order.
    void build(const QList<TCADLayerData>& layers);
    // Widens the column to the table's size hint for it when it is narrower.
    void adjustColumnWidth(int column);
    QTableWidget* table() const { return m_table; }

signals:
    // isOff: the layer has just been switched off (true) or on (false).
    void layerChanged(QString layerName, bool isOff);

protected slots:
    void onCellClicked(int row, int column);

private:
    QTableWidget* m_table;
    QIcon m_lightOn;
    QIcon m_lightOff;
    TCADLayerColorItemDelegate* m_bulbDelegate;
    TCADLayerColorItemDelegate* m_colorDelegate;
};
