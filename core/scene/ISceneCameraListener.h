#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"

class ISceneCamera;

// Hears every change of a camera, synchronously, on the GUI thread. Two views follow each other this way.
class HARLLIB_EXPORT ISceneCameraListener : public IObjectIntf
{
public:
    ~ISceneCameraListener() override;

    virtual void cameraChanged(ISceneCamera* camera) = 0;
};
