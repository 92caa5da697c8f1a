#pragma once

#include "HarlLibExport.h"
#include "VNLModuleGroupFrame.h"

#include <QList>
#include <QRectF>

class GDiffItemForm;
class GLayerForm;
class HDCompareLogWidget;
class ICadEdo;
class QCheckBox;
class TCADCompareParameterWidget;
class TCADCompareWidgets;
class TCADPropertyWidget;
class VNLAction;
class hxFrameDockArea;

// The module frame of a CAD-database comparison: its commands on the ribbon page "COMPARE", the compare
// workspace in the middle and the difference list, layer panel, property panel and parameter panel docked
// to the right. Hosted by the compare UI plug-in, which gives the workspace its two files.
class HARLLIB_EXPORT TCADDifferFrame : public VNLModuleGroupFrame
{
    Q_OBJECT
public:
    // Mouse modes of the views; exactly one is on.
    enum ButtonMode : int
    {
        PanMode = 1,
        DragSelectMode = 2,
        AlignMode = 4
    };

    TCADDifferFrame();
    ~TCADDifferFrame() override;

    TCADCompareWidgets* compareWidgets() const { return m_workspace; }
    hxFrameDockArea* dockArea() const { return m_dockArea; }
    GLayerForm* layerPanel() const { return m_layers; }
    GDiffItemForm* differencePanel() const { return m_differences; }
    TCADPropertyWidget* propertyPanel() const { return m_properties; }
    TCADCompareParameterWidget* parameterPanel() const { return m_parameters; }
    QCheckBox* showFile1Box() const { return m_showFile1; }
    QCheckBox* showFile2Box() const { return m_showFile2; }
    // The frame's action of that name ("acCompare", "acPan", ...), or null.
    VNLAction* frameAction(const QString& name) const;
    // The frame's commands in ribbon order.
    QList<VNLAction*> frameActions() const;
    // The names of the filters the next comparison applies, as usage reports name them.
    QString compareTypeLabel() const;

    void registerFrameFactory() override;
    void initialize() override;
    void doActivate() override;
    void doDeactivate() override;
    IVNLFrameLayout* createFrameLayout() override;
    IVNLFrameNavigator* createFrameNavigator() override;
    IVNLToolBar* createToolBar() override;
    bool getFreeOnChange() override;
    void updateActions() override;

public slots:
    void onNew();
    void onImport();
    void onExport();
    void onCompare();
    void onLayer();
    void onDifference();
    void onProperties();
    void onParameters();
    void onFullScreen();
    void onSideBySide();
    void onOverlayView();
    void onShowFileStateChanged(int state);
    void onAlign();
    void onPan();
    void onDragSelect();
    void onAbout();
    void onLogin();
    void onRefreshMouse(double x, double y);
    void onLayerVisibleChanged();
    void onZoomToEdo(ICadEdo* edo, QRectF& abox);
    void onDiffItemCheckedChanged(QList<ICadEdo*> edos);
    void onDiffItemHighlightChanged(bool high);
    void applyButtonClicked(bool checked);
    void applyButtonClicked();
    void slotLoginFinished();

private:
    struct ActionRow;
    void createGroupFile();
    VNLAction* makeAction(const ActionRow& row);
    void addShowFileBoxes();
    void updateButtonState(int mode);
    void startCompare(const QString& action);
    void showPanel(const QString& actionName, QWidget* panel, const QString& usageAction);
    void report(const QString& category, const QString& action);

    VNLAction* m_compare = nullptr;
    VNLAction* m_layer = nullptr;
    VNLAction* m_difference = nullptr;
    VNLAction* m_propertiesAction = nullptr;
    VNLAction* m_parametersAction = nullptr;
    VNLAction* m_fullScreen = nullptr;
    VNLAction* m_sideBySide = nullptr;
    VNLAction* m_overlay = nullptr;
    QCheckBox* m_showFile1 = nullptr;
    QCheckBox* m_showFile2 = nullptr;
    VNLAction* m_align = nullptr;
    VNLAction* m_pan = nullptr;
    VNLAction* m_dragSelect = nullptr;
    hxFrameDockArea* m_dockArea = nullptr;
    GLayerForm* m_layers = nullptr;
    GDiffItemForm* m_differences = nullptr;
    TCADCompareWidgets* m_workspace = nullptr;
    HDCompareLogWidget* m_logWidget = nullptr;
    TCADPropertyWidget* m_properties = nullptr;
    TCADCompareParameterWidget* m_parameters = nullptr;
};
