#pragma once

#include "HarlLibExport.h"
#include "VNLModuleGroupFrame.h"

#include <QCheckBox>
#include <QList>
#include <QPointer>
#include <QRectF>

class GDiffItemForm;
class GLayerForm;
class HDCompareInfo;
class HDCompareLogWidget;
class HDCompareParameterWidget;
class HDCompareRecord;
class HDCompareWidgets;
class HDFileViewWidget;
class HDPropertyWidget;
class ICadEdo;
class QContextMenuEvent;
class QToolBar;
class VNLAction;
class hxFrameDockArea;

// The module frame of a drawing comparison: the compare workspace in the middle, the difference list,
// layer, property and parameter panels docked on the right, its commands on the ribbon page "COMPARE"
// (and, when the host has one, on a plain tool bar), the comparison legend in the status bar while it is
// active.
class HARLLIB_EXPORT HDDifferFrame : public VNLModuleGroupFrame
{
    Q_OBJECT
public:
    // Tool modes of the views (bits): pan, drawing a selection shape, picking two points in the overlay.
    enum ToolMode : int
    {
        NoMode = 0,
        PanMode = 1,
        DragSelectMode = 2,
        AlignMode = 4
    };

    HDDifferFrame();
    ~HDDifferFrame() override;

    HDCompareWidgets* compareWidgets() const { return m_workspace; }
    HDFileViewWidget* getView1() const;
    HDFileViewWidget* getView2() const;
    // Puts every command of the ribbon page, with the two show-file boxes, on a plain tool bar of the host.
    void resetToolBar(QToolBar* bar);

    // For the host and for checks.
    hxFrameDockArea* dockArea() const { return m_dockArea; }
    GLayerForm* layerForm() const { return m_layerForm; }
    GDiffItemForm* diffItemForm() const { return m_diffItemForm; }
    HDCompareParameterWidget* parameterWidget() const { return m_parameterWidget; }
    HDPropertyWidget* propertyWidget() const { return m_propertyWidget; }
    HDCompareLogWidget* logWidget() const { return m_logWidget; }
    void refreshActions() override;
    // The frame's action of this name ("acCompare", "acPan", ...), or null.
    VNLAction* frameAction(const QString& name) const;
    QCheckBox* ribbonShowFile1() const { return m_ribbonShowFile1; }
    QCheckBox* ribbonShowFile2() const { return m_ribbonShowFile2; }
    QCheckBox* toolBarShowFile1() const { return m_toolShowFile1; }
    QCheckBox* toolBarShowFile2() const { return m_toolShowFile2; }
    // The labels of the last usage event sent for a comparison ("CompareType").
    QString lastCompareType() const { return m_lastCompareType; }

public slots:
    // Shows a logged comparison again (the workspace's replay).
    void onLogRecordChanged(HDCompareRecord& record, HDCompareInfo& info);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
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

private:
    void createGroupFile();
    void updateButtonState(int mode);
    VNLAction* makeAction(const QString& group, const QString& name, const QString& caption,
                          const QString& icon, const char* slot, int buttonStyle);
    QWidget* makeShowFileBoxes();
    QWidget* makeToolBarShowFileBoxes();
    void syncShowFileBoxes(QCheckBox* ribbonBox, QCheckBox* toolBox, int state);
    void runCompare(const QString& action);
    void sendEvent(const QString& category, const QString& action);
    void nudgeOffset(bool yAxis, double delta);
    void showDock(QWidget* panel, VNLAction* toggle, const QString& eventAction);

    VNLAction* m_acCompare = nullptr;
    VNLAction* m_acLayer = nullptr;
    VNLAction* m_acDifference = nullptr;
    VNLAction* m_acProperties = nullptr;
    VNLAction* m_acParameters = nullptr;
    VNLAction* m_acFullScreen = nullptr;
    VNLAction* m_acSideBySide = nullptr;
    VNLAction* m_acOverlayView = nullptr;
    QCheckBox* m_ribbonShowFile1 = nullptr;
    QCheckBox* m_ribbonShowFile2 = nullptr;
    // The tool bar's boxes live in one holder, which the bar may delete with itself.
    QPointer<QWidget> m_toolShowFiles;
    QPointer<QCheckBox> m_toolShowFile1;
    QPointer<QCheckBox> m_toolShowFile2;
    VNLAction* m_acAlign = nullptr;
    VNLAction* m_acAlignUp = nullptr;
    VNLAction* m_acAlignDown = nullptr;
    VNLAction* m_acAlignLeft = nullptr;
    VNLAction* m_acAlignRight = nullptr;
    VNLAction* m_acPan = nullptr;
    VNLAction* m_acDragSelect = nullptr;
    hxFrameDockArea* m_dockArea = nullptr;
    GLayerForm* m_layerForm = nullptr;
    GDiffItemForm* m_diffItemForm = nullptr;
    HDCompareWidgets* m_workspace = nullptr;
    HDCompareLogWidget* m_logWidget = nullptr;
    HDPropertyWidget* m_propertyWidget = nullptr;
    HDCompareParameterWidget* m_parameterWidget = nullptr;
    QString m_lastCompareType;
};
