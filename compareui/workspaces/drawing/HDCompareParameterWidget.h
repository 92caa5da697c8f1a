#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

// The panel "Compare Parameters": offset, scale and distance tolerance of a drawing comparison and its
// three attribute filters, with Apply to compare again. Owns the live compare options, which a running
// compare thread reads through a pointer while the modal progress dialog keeps the panel still.
class HARLLIB_EXPORT HDCompareParameterWidget : public QWidget
{
    Q_OBJECT
public:
    // Smallest scale the panel takes: a drawing cannot be shrunk to nothing.
    static constexpr double kMinScale = 0.00001;

    explicit HDCompareParameterWidget(QWidget* parent = nullptr);
    ~HDCompareParameterWidget() override;

    // Widgets into the options.
    void updateOptions();
    // The options become a copy of these; the widgets show them (rounded to their decimals).
    void updateOptions(const GDWGCompareOptions& options);
    // The options as the widgets show them now.
    GDWGCompareOptions& getOptions();
    void setXOffset(int value);
    void setYOffset(int value);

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
