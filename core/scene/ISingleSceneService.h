#pragma once

#include "HarlLibExport.h"
#include "scene/ISceneService.h"

class ICadModel;

// Bits of the draw flags (getDrawFlags).
enum SceneDrawFlag : int
{
    DrawHighlighted = 1,    // highlighted entities in 0x0000FF
    DrawSelectedDiffers = 2 // outlines of selected difference items in 0x0000FF
};

// A scene service over one drawing model.
class HARLLIB_EXPORT ISingleSceneService : public ISceneService
{
public:
    ~ISingleSceneService() override;

    virtual ICadModel* getModel() = 0;
    // Not owned.
    virtual void setModel(ICadModel* model) = 0;
    virtual void showCompareResult(int value) = 0;
};
