#pragma once

#include "HarlLibExport.h"

#include <QIcon>
#include <QWidget>

class ICadLayer;
class ICadLayers;
class QTableWidget;

// The "Layer Visibility Settings" dock of the compare frames: one row per layer of the two compared
// drawings (a layer of both drawings once), a bulb for its visibility and its name. A click on the bulb
// switches the layer in both drawings and emits layerChanged, on which the frame redraws.
//
// The rows point at layers that the drawings' models own: whoever frees a model empties the panel first
// (clear, or a new build).
class HARLLIB_EXPORT GLayerForm : public QWidget
{
    Q_OBJECT

public:
    explicit GLayerForm(QWidget* parent = nullptr);
    ~GLayerForm() override;

    // Rows for the layers of layers1 and of layers2 that layers1 lacks, sorted by name. Without a first
    // list the panel stays empty.
    void build(ICadLayers* layers1, ICadLayers* layers2);
    // No rows and no lists.
    void clear();
    // Widens the column to its contents; never narrows it.
    void adjustColumnWidth(int column);

    QTableWidget* table() const { return m_table; }
    ICadLayers* layers1() const { return m_layers1; }
    ICadLayers* layers2() const { return m_layers2; }
    // The layer shown in a row (null for a row without one).
    ICadLayer* layerAt(int row) const;

    // Names in the order of the layer table: Windows' word order with a fixed locale, so that the order
    // does not follow the user's locale (lower case before upper case of the same letter).
    static bool layerNameLess(const QString& a, const QString& b);

signals:
    void layerChanged();

public slots:
    void onCellClicked(int row, int column);

private:
    QTableWidget* m_table;
    ICadLayers* m_layers1 = nullptr;
    ICadLayers* m_layers2 = nullptr;
    QIcon m_iconOn;
    QIcon m_iconOff;
};
