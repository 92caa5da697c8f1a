#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "workspaces/shared/CompareFrameBase.h"

#include <QList>

class ImageCompareParameterWidget;
class ImageCompareWidgets;
class ImagePropertyWidget;
class QToolBar;
class VNLAction;

// The module frame of a picture comparison: the ribbon page "COMPARE" (Tool, Offset, View, Setting), the
// panels as docks around the workspace, and the commands turned into calls on the workspace and its views.
class HARLLIB_EXPORT ImageDifferFrame : public CompareFrameBase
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
    // The frame's action of that name, or null.
    VNLAction* action(const QString& name) const { return frameAction(name); }

    // Fills a plain tool bar with Compare, Select, Pan, Parameters and the two show-file boxes.
    void resetToolBar(QToolBar* bar);

    void initialize() override;

public slots:
    void onLayer() override;
    void onDifference() override;
    void onProperties() override;
    void onFullScreen() override;
    void onShowFile1StateChanged(int state);
    void onShowFile2StateChanged(int state);
    void onAlignUp();
    void onAlignDown();
    void onAlignLeft();
    void onAlignRight();
    void onLogin() override;
    void onSelectionBoxChanged(HarlDiffer::Box2d& selectionBox);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createGroupFile() override;
    DockStart dockStart() const override;
    void placeDockArea(hxFrameDockArea* area) override;
    int legendField() const override;
    void applyToolMode(bool pan, bool dragSelect, bool align) override;
    void applyShowFiles(bool file1, bool file2) override;
    void toggleDock(VNLAction* action, QWidget* panel);
    void nudge(int dx, int dy);

    ImageCompareWidgets* m_workspace = nullptr;
    ImagePropertyWidget* m_propertyPanel = nullptr;
    ImageCompareParameterWidget* m_parameterPanel = nullptr;
    QWidget* m_centralWidget = nullptr;
};
