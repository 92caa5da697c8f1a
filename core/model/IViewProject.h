#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"

class ICadModel;
class ISingleSceneService;

// One drawing paired with the scene service that shows it.
class HARLLIB_EXPORT IViewProject : public IObjectIntf
{
public:
    // Deletes the scene service; never the model.
    ~IViewProject() override;

    virtual ICadModel* getModel() = 0;
    // Owned by the project.
    virtual ISingleSceneService* getSceneService() = 0;
    virtual int getIntValue() = 0;
    virtual void setIntValue(int value) = 0;
    // Kept for callers of the older interface; does nothing.
    virtual void reserved(void* argument) = 0;
};
