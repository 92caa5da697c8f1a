#pragma once

#include "HarlLibExport.h"
#include "scene/ISceneCamera.h"

#include <vector>

// The one camera of a scene service. GUI thread only; listener calls are synchronous and may re-enter.
class HARLLIB_EXPORT GSceneCamera : public ISceneCamera
{
public:
    GSceneCamera();
    ~GSceneCamera() override;

    void assign(const IObjectIntf* other) override;
    IObjectIntf* clone() const override;

    void applyToPainter(QPainter* painter) override;
    void pan(double dx, double dy) override;
    void zoomAt(double factor, double worldX, double worldY) override;
    void zoomToBox(const HarlDiffer::Box2d& box) override;
    HarlDiffer::Point2d screenToWorld(const HarlDiffer::Point2d& screen) override;
    HarlDiffer::Point2d worldToScreen(const HarlDiffer::Point2d& world) override;
    int getViewWidth() override { return m_viewWidth; }
    int getViewHeight() override { return m_viewHeight; }
    // A size below 1 (a hidden widget) is taken as 1.
    void setViewSize(int width, int height) override;
    double getScale() override { return m_scale; }
    void addListener(ISceneCameraListener* listener) override;
    void removeListener(ISceneCameraListener* listener) override;
    void blockNotify(bool block) override;
    void notifyListeners() override;
    // Needs a GSceneCamera; directions other than 0 and 1, and results that are not finite, are ignored.
    void followCamera(ISceneCamera* other, const HarlDiffer::Point2d& offset, double factor,
                      int direction) override;
    void saveState() override;
    // Without a saved state there is nothing to restore: the call is ignored.
    void restoreState() override;

    HarlDiffer::Point2d getCenter() const { return HarlDiffer::Point2d(m_centerX, m_centerY); }
    bool hasSavedState() const { return m_savedScale != -1.0; }

private:
    // Stores scale and centre when all three are usable (finite, scale above 0); whether they were.
    bool setView(double scale, double cx, double cy);

    double m_scale = 1.0;
    double m_centerX = 0.0;
    double m_centerY = 0.0;
    int m_viewWidth = 1;
    int m_viewHeight = 1;
    double m_savedScale = -1.0;
    double m_savedCenterX = 0.0;
    double m_savedCenterY = 0.0;
    int m_savedWidth = 0;
    int m_savedHeight = 0;
    std::vector<ISceneCameraListener*> m_listeners;
    bool m_notifyEnabled = true;
};
