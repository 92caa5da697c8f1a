#pragma once

#include "HarlLibExport.h"
#include "scene/ISceneCameraListener.h"
#include "viewers/IDiffSceneViewer.h"

#include <QWidget>

class DWGViewer;

// The two drawings of a comparison side by side; zooming or panning one view moves the other to the same
// place of the other drawing through the similarity (offset, scale) from the first drawing to the second.
class HARLLIB_EXPORT GDiffViewerForm : public QWidget, public IDiffSceneViewer, public ISceneCameraListener
{
    Q_OBJECT
    Q_INTERFACES(IDiffSceneViewer)
public:
    explicit GDiffViewerForm(QWidget* parent = nullptr);
    ~GDiffViewerForm() override;

    ISingleSceneService* getSceneService1() override { return m_service1; }
    ISingleSceneService* getSceneService2() override { return m_service2; }
    // Leaves the cameras of the services it showed before.
    void setSceneServices(ISingleSceneService* first, ISingleSceneService* second) override;
    // The cameras are brought together at the next camera change.
    void setTransform(const HarlDiffer::Point2d& offset, double scale) override;
    ISingleSceneViewer* getViewer1() override;
    ISingleSceneViewer* getViewer2() override;
    DWGViewer* dwgViewer1() const { return m_viewer1; }
    DWGViewer* dwgViewer2() const { return m_viewer2; }

    void refresh() override;
    const HarlDiffer::Point2d& curPosition() override;
    void showWaiting() override;
    void hideWaiting() override;
    void setWaitingText(const QString& text) override;
    // Each viewer paints its own name.
    void setViewerName(const QString&) override {}
    bool isAerialViewVisible() override;
    void setAerialViewVisible(bool on) override;

    void cameraChanged(ISceneCamera* camera) override;

private:
    void detachCameras();

    DWGViewer* m_viewer1;
    DWGViewer* m_viewer2;
    ISingleSceneService* m_service1 = nullptr;
    ISingleSceneService* m_service2 = nullptr;
    HarlDiffer::Point2d m_offset;
    double m_scale = 1.0;
    // Set while this form moves the other camera, so the echo of that move is not followed back.
    bool m_following = false;
};
