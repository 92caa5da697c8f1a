#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

// The panel "Compare Parameters" of the CAD-database comparison: offset, distance tolerance and the three
// attribute filters, with Apply to compare again. The scale has a box that never shows: a scale that
// arrives with logged options is kept and written back. Owns the live options, which a running compare
// thread reads through a pointer while the modal progress dialog keeps the panel still.
class HARLLIB_EXPORT TCADCompareParameterWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TCADCompareParameterWidget(QWidget* parent = nullptr);
    ~TCADCompareParameterWidget() override;

    // Widgets into the options.
    void updateOptions();
    // The options become a copy of these; the widgets show them.
    void updateOptions(const GDWGCompareOptions& options);
    // The options as the widgets show them now.
    GDWGCompareOptions& getOptions();
    // The options without reading the widgets (what a running comparison reads).
    GDWGCompareOptions* options() { return &m_options; }

    QDoubleSpinBox* xOffsetBox() const { return m_xOffset; }
    QDoubleSpinBox* yOffsetBox() const { return m_yOffset; }
    QDoubleSpinBox* scaleBox() const { return m_scale; }
    QDoubleSpinBox* toleranceBox() const { return m_tolerance; }
    QCheckBox* colorBox() const { return m_color; }
    QCheckBox* lineTypeBox() const { return m_lineType; }
    QCheckBox* layerBox() const { return m_layer; }
    QPushButton* applyButton() const { return m_apply; }

signals:
    void applyButtonClicked(bool checked = false);

private:
    QDoubleSpinBox* makeBox(int decimals, double minimum, double step, double value);
    QWidget* makeGrid();

    QDoubleSpinBox* m_xOffset = nullptr;
    QDoubleSpinBox* m_yOffset = nullptr;
    QDoubleSpinBox* m_scale = nullptr;
    QDoubleSpinBox* m_tolerance = nullptr;
    QCheckBox* m_color = nullptr;
    QCheckBox* m_lineType = nullptr;
    QCheckBox* m_layer = nullptr;
    QPushButton* m_apply = nullptr;
    GDWGCompareOptions m_options;
};
