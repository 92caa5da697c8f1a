#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"

#include <QWidget>

class QDoubleSpinBox;
class QPushButton;
class QSlider;
class QSpinBox;
class QTextEdit;

// The panel "Compare Parameters" of a picture comparison: the render size of PDF pages, the offset of
// picture 2 in pixels, Apply, Reset and a remark on the current compare-log entry. Scale, rotation and the
// grid thresholds ride along in hidden boxes. Owns the options the workspace and the overlay read.
class HARLLIB_EXPORT ImageCompareParameterWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MinRenderSize = 1000;
    static constexpr int MaxRenderSize = 9000;
    static constexpr int MaxOffset = 1000000;

    explicit ImageCompareParameterWidget(QWidget* parent = nullptr);
    ~ImageCompareParameterWidget() override;

    // Widgets into the options (page numbers 1; the selection rectangle stays).
    void updateOptions();
    // The options become a copy of these (render size limited to what the panel offers) and the widgets
    // show them; the panel emits nothing meanwhile.
    void updateOptions(const GDWGCompareOptions& options);
    // The options as the widgets show them now.
    GDWGCompareOptions& getOptions();

    QString getRemark() const;
    void setRemark(const QString& remark);
    void setOffsetX(int value);
    void setOffsetY(int value);

    QSlider* renderSlider() const { return m_renderSlider; }
    QSpinBox* renderSizeBox() const { return m_renderSize; }
    QSpinBox* xOffsetBox() const { return m_xOffset; }
    QSpinBox* yOffsetBox() const { return m_yOffset; }
    QDoubleSpinBox* scaleBox() const { return m_scale; }
    QDoubleSpinBox* rotationBox() const { return m_rotation; }
    QSpinBox* gridSizeBox() const { return m_gridSize; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* resetButton() const { return m_reset; }
    QTextEdit* remarkEdit() const { return m_remark; }

signals:
    void applyButtonClicked(bool checked = false);
    void resetButtonClicked(bool checked = false);
    // A new render size: at once for a typed size or a key, once at the end of a drag of the slider.
    void imageSizeChanged(int size);
    void remarkChanged();
    void xChanged(int v);
    void yChanged(int v);

private:
    void createWidgets();
    QWidget* makeValueGrid();
    QWidget* makeRemarkGroup();
    void connectWidgets();

    QSlider* m_renderSlider = nullptr;
    QSpinBox* m_renderSize = nullptr;
    QSpinBox* m_xOffset = nullptr;
    QSpinBox* m_yOffset = nullptr;
    QDoubleSpinBox* m_rotation = nullptr;
    QDoubleSpinBox* m_scale = nullptr;
    QSpinBox* m_gridSize = nullptr;
    QSpinBox* m_gridThreshold = nullptr;
    QSpinBox* m_pixelThreshold = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_reset = nullptr;
    QTextEdit* m_remark = nullptr;
    int m_renderSizeAtPress = 0;
    GDWGCompareOptions m_options;
};
