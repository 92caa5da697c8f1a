#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"

#include <QString>

// One layer of a drawing. Equal names carry equal ids in every model of the
// process, so the comparers can match layers of two drawings by id.
class HARLLIB_EXPORT ICadLayer : public IObjectIntf
{
public:
    ~ICadLayer() override;

    virtual int getId() const = 0;
    virtual void setId(int id) = 0;
    virtual const QString& getName() const = 0;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
};
