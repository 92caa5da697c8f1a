#pragma once

#include "HarlLibExport.h"
#include "workspaces/shared/CompareFrameBase.h"

#include <QList>
#include <QRectF>

class ICadEdo;
class TCADCompareParameterWidget;
class TCADCompareWidgets;
class TCADPropertyWidget;

// The module frame of a CAD-database comparison: its commands on the ribbon page "COMPARE", the compare
// workspace in the middle and the difference list, layer panel, property panel and parameter panel docked
// to the right. Hosted by the compare UI plug-in, which gives the workspace its two files.
class HARLLIB_EXPORT TCADDifferFrame : public CompareFrameBase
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
    TCADPropertyWidget* propertyPanel() const { return m_properties; }
    TCADCompareParameterWidget* parameterPanel() const { return m_parameters; }
    // The names of the filters the next comparison applies, as usage reports name them.
    QString compareTypeLabel() const;

    // Its commands stay enabled whatever the views show.
    void updateActions() override;

public slots:
    void onNew();
    void onImport();
    void onExport();
    void onFullScreen() override;
    void onShowFileStateChanged(int state);
    void onLayerVisibleChanged() override;
    void onZoomToEdo(ICadEdo* edo, QRectF& abox) override;
    void onDiffItemCheckedChanged(QList<ICadEdo*> edos) override;
    void onDiffItemHighlightChanged(bool high) override;

private:
    void createGroupFile() override;
    DockStart dockStart() const override;
    void applyToolMode(bool pan, bool dragSelect, bool align) override;
    void applyShowFiles(bool file1, bool file2) override;
    void prepareCompare(QMap<QString, QString>& labels) override;

    TCADCompareWidgets* m_workspace = nullptr;
    TCADPropertyWidget* m_properties = nullptr;
    TCADCompareParameterWidget* m_parameters = nullptr;
};
