#pragma once

#include "HarlLibExport.h"
#include "scene/ISceneService.h"

class ICadModel;

// A scene service that overlays the two drawings of a comparison: model 2 is drawn through its own offset
// and scale onto model 1, both coloured by compare state, each of them can be hidden.
class HARLLIB_EXPORT ICombineSceneService : public ISceneService
{
public:
    ~ICombineSceneService() override;

    virtual ICadModel* getModel1() = 0;
    virtual ICadModel* getModel2() = 0;
    // Not owned.
    virtual void setModel1(ICadModel* model) = 0;
    virtual void setModel2(ICadModel* model) = 0;
    virtual void setModels(ICadModel* model1, ICadModel* model2) = 0;
    // Takes effect at the next draw, without a rebuild.
    virtual void setModel1Visible(bool on) = 0;
    virtual void setModel2Visible(bool on) = 0;
    virtual void setMode(int value) = 0;
};
