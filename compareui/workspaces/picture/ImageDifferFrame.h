#pragma once

#include "HarlLibExport.h"
#include "VNLModuleGroupFrame.h"
#include "geometry/Box2d.h"

#include <QList>

class GDiffItemForm;
class GLayerForm;
class HDCompareLogWidget;
class ICadEdo;
class ImageCompareParameterWidget;
class ImageCompareWidgets;
class ImagePropertyWidget;
class QCheckBox;
class QToolBar;
class VNLAction;
class hxFrameDockArea;

// The module frame of a picture comparison: the ribbon page "COMPARE" (Tool, Offset, View, Setting), the
// panels as docks around the workspace, and the commands turned into calls on the workspace and its views.
class HARLLIB_EXPORT ImageDifferFrame : public VNLModuleGroupFrame
{
    Q_OBJECT
public:
    // Interaction modes of the three views (bits, one at a time).
    enum Mode : int
    {
        NoMode = 0,
        PanMode = 1,
        SelectMode = 2,
        MoveMode = 4
    };

    ImageDifferFrame();
    ~ImageDifferFrame() override;

    ImageCompareWidgets* compareWidgets() const { return m_workspace; }
    ImageCompareParameterWidget* parameterWidget() const { return m_parameterPanel; }
    hxFrameDockArea* dockArea() const { return m_dockArea; }
    QCheckBox* showFile1Box() const { return m_showFile1; }
    QCheckBox* showFile2Box() const { return m_showFile2; }
    QCheckBox* toolBarShowFile1Box() const { return m_barShowFile1; }
    QCheckBox* toolBarShowFile2Box() const { return m_barShowFile2; }
    // The frame's action of that name, or null.
    VNLAction* action(const QString& name) const;

    // Fills a plain tool bar with Compare, Select, Pan, Parameters and the two show-file boxes.
    void resetToolBar(QToolBar* bar);

    void registerFrameFactory() override;
    void initialize() override;
    void doActivate() override;
    void doDeactivate() override;
    IVNLFrameLayout* createFrameLayout() override;
    IVNLFrameNavigator* createFrameNavigator() override;
    IVNLToolBar* createToolBar() override;
    bool getFreeOnChange() override;
    void updateActions() override;
    void refreshActions() override;

public slots:
    void onCompare();
    void onLayer();
    void onDifference();
    void onProperties();
    void onParameters();
    void onFullScreen();
    void onSideBySide();
    void onOverlayView();
    void onShowFile1StateChanged(int state);
    void onShowFile2StateChanged(int state);
    void onAlign();
    void onAlignUp();
    void onAlignDown();
    void onAlignLeft();
    void onAlignRight();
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
    void onSelectionBoxChanged(HarlDiffer::Box2d& selectionBox);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createGroupFile();
    VNLAction* makeAction(const QString& group, const QString& name, const QString& caption,
                          const QString& icon, int style, void (ImageDifferFrame::*slot)());
    QWidget* makeShowFileBoxes();
    void updateButtonState(int mode);
    void toggleDock(VNLAction* action, QWidget* panel);
    void nudge(int dx, int dy);
    void showFile(QCheckBox* ribbonBox, QCheckBox* barBox, int state);
    static bool isChecked(VNLAction* action);

    VNLAction* m_compareAction = nullptr;
    VNLAction* m_layerAction = nullptr;
    VNLAction* m_differenceAction = nullptr;
    VNLAction* m_propertiesAction = nullptr;
    VNLAction* m_parametersAction = nullptr;
    VNLAction* m_fullScreenAction = nullptr;
    VNLAction* m_sideBySideAction = nullptr;
    VNLAction* m_overlayAction = nullptr;
    QCheckBox* m_showFile1 = nullptr;
    QCheckBox* m_showFile2 = nullptr;
    QCheckBox* m_barShowFile1 = nullptr;
    QCheckBox* m_barShowFile2 = nullptr;
    VNLAction* m_alignAction = nullptr;
    VNLAction* m_upAction = nullptr;
    VNLAction* m_downAction = nullptr;
    VNLAction* m_leftAction = nullptr;
    VNLAction* m_rightAction = nullptr;
    VNLAction* m_panAction = nullptr;
    VNLAction* m_dragSelectAction = nullptr;
    hxFrameDockArea* m_dockArea = nullptr;
    GLayerForm* m_layerPanel = nullptr;
    GDiffItemForm* m_diffList = nullptr;
    ImageCompareWidgets* m_workspace = nullptr;
    HDCompareLogWidget* m_logWidget = nullptr;
    ImagePropertyWidget* m_propertyPanel = nullptr;
    ImageCompareParameterWidget* m_parameterPanel = nullptr;
    QWidget* m_centralWidget = nullptr;
};
