#pragma once

#include "HarlLibExport.h"
#include "workspaces/shared/CompareFrameBase.h"

#include <QCheckBox>
#include <QList>
#include <QPointer>
#include <QRectF>

class GDiffItemForm;
class GLayerForm;
class HDCompareInfo;
class HDCompareParameterWidget;
class HDCompareRecord;
class HDCompareWidgets;
class HDFileViewWidget;
class HDPropertyWidget;
class ICadEdo;
class QContextMenuEvent;
class QToolBar;

// The module frame of a drawing comparison: the compare workspace in the middle, the difference list,
// layer, property and parameter panels docked on the right, its commands on the ribbon page "COMPARE"
// (and, when the host has one, on a plain tool bar), the comparison legend in the status bar while it is
// active.
class HARLLIB_EXPORT HDDifferFrame : public CompareFrameBase
{
    Q_OBJECT
public:
    HDDifferFrame();
    ~HDDifferFrame() override;

    HDCompareWidgets* compareWidgets() const { return m_workspace; }
    HDFileViewWidget* getView1() const;
    HDFileViewWidget* getView2() const;
    // Puts every command of the ribbon page, with the two show-file boxes, on a plain tool bar of the host.
    void resetToolBar(QToolBar* bar);

    // For the host and for checks.
    GLayerForm* layerForm() const { return layerPanel(); }
    GDiffItemForm* diffItemForm() const { return differencePanel(); }
    HDCompareParameterWidget* parameterWidget() const { return m_parameterWidget; }
    HDPropertyWidget* propertyWidget() const { return m_propertyWidget; }
    QCheckBox* ribbonShowFile1() const { return showFile1Box(); }
    QCheckBox* ribbonShowFile2() const { return showFile2Box(); }
    QCheckBox* toolBarShowFile1() const { return toolBarShowFile1Box(); }
    QCheckBox* toolBarShowFile2() const { return toolBarShowFile2Box(); }
    // The labels of the last usage event sent for a comparison ("CompareType").
    QString lastCompareType() const { return m_lastCompareType; }

    void initialize() override;

public slots:
    // Shows a logged comparison again (the workspace's replay).
    void onLogRecordChanged(HDCompareRecord& record, HDCompareInfo& info);
    void onNew();
    void onImport();
    void onExport();
    void onProperties() override;
    void onFullScreen() override;
    void onShowFile1StateChanged(int state);
    void onShowFile2StateChanged(int state);
    void onAlignUp();
    void onAlignDown();
    void onAlignLeft();
    void onAlignRight();
    void onLayerVisibleChanged() override;
    void onZoomToEdo(ICadEdo* edo, QRectF& abox) override;
    void onDiffItemCheckedChanged(QList<ICadEdo*> edos) override;
    void onDiffItemHighlightChanged(bool high) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createGroupFile() override;
    DockStart dockStart() const override;
    void applyToolMode(bool pan, bool dragSelect, bool align) override;
    void applyShowFiles(bool file1, bool file2) override;
    void prepareCompare(QMap<QString, QString>& labels) override;
    QWidget* makeToolBarShowFileBoxes();
    void nudgeOffset(bool yAxis, double delta);

    // The tool bar's boxes live in one holder, which the bar may delete with itself.
    QPointer<QWidget> m_toolShowFiles;
    HDCompareWidgets* m_workspace = nullptr;
    HDPropertyWidget* m_propertyWidget = nullptr;
    HDCompareParameterWidget* m_parameterWidget = nullptr;
    QString m_lastCompareType;
};
