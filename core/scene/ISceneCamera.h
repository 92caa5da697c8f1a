#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/IObjectIntf.h"
#include "geometry/Point2d.h"

class QPainter;
class ISceneCameraListener;

// The view transform between world coordinates (double, y up) and the pixels of a viewer (y down).
// The scale is in world units per pixel; the centre is the world point at the middle of the viewport.
class HARLLIB_EXPORT ISceneCamera : public IObjectIntf
{
public:
    ~ISceneCamera() override;

    // Translates and scales the painter so that a world point (x, y) is drawn at painter point (x, -y).
    virtual void applyToPainter(QPainter* painter) = 0;
    // Moves the view by a world vector: the drawing follows a drag from a to b when given b - a.
    virtual void pan(double dx, double dy) = 0;
    // Multiplies the scale by factor (above 1 zooms out), keeping the world point under its pixel.
    virtual void zoomAt(double factor, double worldX, double worldY) = 0;
    // Fits the box into 1/1.2 of the viewport; boxes without width or height change nothing.
    virtual void zoomToBox(const HarlDiffer::Box2d& box) = 0;
    virtual HarlDiffer::Point2d screenToWorld(const HarlDiffer::Point2d& screen) = 0;
    virtual HarlDiffer::Point2d worldToScreen(const HarlDiffer::Point2d& world) = 0;
    virtual int getViewWidth() = 0;
    virtual int getViewHeight() = 0;
    // No notification: viewers call it on every resize.
    virtual void setViewSize(int width, int height) = 0;
    virtual double getScale() = 0;
    // Listeners are not owned; a listener is registered at most once.
    virtual void addListener(ISceneCameraListener* listener) = 0;
    virtual void removeListener(ISceneCameraListener* listener) = 0;
    virtual void blockNotify(bool block) = 0;
    virtual void notifyListeners() = 0;
    // Shows the place that `other` shows, mapped through the similarity between the two drawings.
    // direction 0: this = other * factor + offset; direction 1: the inverse. Silent when nothing changes.
    virtual void followCamera(ISceneCamera* other, const HarlDiffer::Point2d& offset, double factor,
                              int direction) = 0;
    virtual void saveState() = 0;
    virtual void restoreState() = 0;
};
