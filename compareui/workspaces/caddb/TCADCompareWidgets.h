#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"
#include "geometry/Point2d.h"
#include "scene/ISceneCameraListener.h"
#include "workspaces/shared/CompareWidgetsBase.h"

#include <QList>

class GDiffItemForm;
class GDifferItems;
class GLayerForm;
class HDCompareInfo;
class HDCompareLogWidget;
class HDCompareRecord;
class ICadEdo;
class ICadModel;
class TCADCombineViewWidget;
class TCADCompareParameterWidget;
class TCADFileViewWidget;
class TCADPropertyWidget;
class TCADViewer;

// The workspace of a CAD-database comparison: the two drawings side by side above their overlay, all
// three moving together. A comparison runs on a worker while a modal dialog shows its progress and the
// three viewers draw nothing; it colours both databases by compare state and is recorded in the compare
// log, from which it can be replayed. The panels belong to the frame.
class HARLLIB_EXPORT TCADCompareWidgets : public CompareWidgetsBase, public ISceneCameraListener
{
    Q_OBJECT
public:
    TCADCompareWidgets(HDCompareLogWidget* logWidget, TCADCompareParameterWidget* parameters,
                       TCADPropertyWidget* properties, GDiffItemForm* differences, GLayerForm* layers,
                       QWidget* parent = nullptr);
    ~TCADCompareWidgets() override;

    TCADFileViewWidget* getView1() const { return m_view1; }
    TCADFileViewWidget* getView2() const { return m_view2; }
    TCADCombineViewWidget* getView3() const { return m_view3; }

    // Compares the two opened drawings (nothing happens unless both hold a database); records the
    // comparison in the log when asked.
    void compare(bool needUpdateLog) override;
    // Replays a logged comparison; an unnamed record clears the workspace.
    void onLogRecordChanged(HDCompareRecord& record, HDCompareInfo& info);
    // Records check marks of entities in the current compare record.
    void checkedChanged(QList<ICadEdo*> edos);
    void cameraChanged(ISceneCamera* camera) override;

private slots:
    void onCompareClicked(bool checked);
    void onCompareClicked();
    void onView1Opened(QString file, bool isClicked);
    void onView2Opened(QString file, bool isClicked);
    void onCalcParamsDone(GDWGCompareOptions opts);
    void onCompareDone(GDifferItems* items, QList<ICadEdo*> model1Edos, QList<ICadEdo*> model2Edos,
                       bool needUpdateLog);
    void onSyncTempEdo(TCADViewer* view, ICadEdo* tempEdo);
    void selectTwoPoints(ICadEdo* pt1Edo, HarlDiffer::Point2d pt1, HarlDiffer::Point2d pt2);

private:
    void connectCameras();
    void onViewOpened(bool isClicked);
    void showOverlay();
    void clearAll();
    void replay(HDCompareRecord& record, HDCompareInfo& info);
    QString newRecordName() const;
    void getDifferEdoCount(ICadModel* model, int& changed, int& same);

    TCADFileViewWidget* m_view1 = nullptr;
    TCADFileViewWidget* m_view2 = nullptr;
    TCADCombineViewWidget* m_view3 = nullptr;
    HDCompareLogWidget* m_logWidget;
    TCADCompareParameterWidget* m_parameters;
    TCADPropertyWidget* m_properties;
    GDiffItemForm* m_differences;
    GLayerForm* m_layers;
    bool m_comparing = false;
};
