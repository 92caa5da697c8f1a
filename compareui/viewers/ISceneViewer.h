#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"
#include "geometry/Point2d.h"

#include <QString>

// What the compare workspaces need of any widget that paints a scene service.
class HARLLIB_EXPORT ISceneViewer : public IObjectIntf
{
public:
    void assign(const IObjectIntf*) override {}
    IObjectIntf* clone() const override { return nullptr; }
    ~ISceneViewer() override;

    // Repaints now and emits the widget's refreshFPS.
    virtual void refresh() = 0;
    // World position of the cursor (snapped when a snap square is under it).
    virtual const HarlDiffer::Point2d& curPosition() = 0;
    virtual void showWaiting() = 0;
    virtual void hideWaiting() = 0;
    virtual void setWaitingText(const QString& text) = 0;
    virtual void setViewerName(const QString& name) = 0;
    virtual bool isAerialViewVisible() = 0;
    virtual void setAerialViewVisible(bool on) = 0;
};
