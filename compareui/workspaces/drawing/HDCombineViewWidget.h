#pragma once

#include "HarlLibExport.h"

#include <QWidget>

class DWGViewer;
class ICadModel;
class ICombineSceneService;

// The overlay view of a drawing comparison: both drawings in one viewer, drawing 2 through its own
// offset and scale, each of them can be hidden. Where the user picks two points to move one drawing onto
// the other. Refers to the models; owns its scene service.
class HARLLIB_EXPORT HDCombineViewWidget : public QWidget
{
    Q_OBJECT
public:
    // Bits of setModelVisible's mask.
    enum VisibleModel : int
    {
        Model1Visible = 1,
        Model2Visible = 2
    };

    explicit HDCombineViewWidget(QWidget* parent = nullptr);
    ~HDCombineViewWidget() override;

    ICombineSceneService* sceneService() const { return m_sceneService; }
    DWGViewer* viewer() const { return m_viewer; }

    void setModel1(ICadModel* model);
    void setModel2(ICadModel* model);
    void setModel(ICadModel* model1, ICadModel* model2);
    void redraw();
    // No models and no temporary shape.
    void close();
    void setModelVisible(int mask);
    void setPanEnable(bool on);
    void setDrawTempEnable(bool on);
    // Two-point picking; the points picked so far are forgotten.
    void setSelectEnable(bool on);

private slots:
    // Check-box states: only Qt::Checked shows the drawing.
    void onStateChanged1(int state);
    void onStateChanged2(int state);

private:
    DWGViewer* m_viewer = nullptr;
    ICombineSceneService* m_sceneService = nullptr;
};
