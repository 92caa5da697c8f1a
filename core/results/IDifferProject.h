#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"
#include "geometry/Point2d.h"

#include <QString>

class ICadModel;
class GSceneService;
class GDifferItems;

// One comparison: its two drawings, their alignment and the difference items, savable as a project file.
class HARLLIB_EXPORT IDifferProject : public IObjectIntf
{
public:
    ~IDifferProject() override;

    virtual ICadModel* getModel1() = 0;
    virtual ICadModel* getModel2() = 0;
    virtual GSceneService* getSceneService1() = 0;
    virtual GSceneService* getSceneService2() = 0;
    virtual int getIntValue() const = 0;
    virtual void setIntValue(int value) = 0;
    virtual GDifferItems* getDifferItems() = 0;
    virtual HarlDiffer::Point2d getOffset() const = 0;
    // The project's values only: the difference items keep those they were made with.
    virtual void setOffset(double x, double y) = 0;
    virtual double getScale() const = 0;
    virtual void setScale(double scale) = 0;
    virtual bool getFlag() const = 0;
    virtual void setFlag(bool flag) = 0;
    virtual QString& getProjectText() = 0;
    // Writes the project file; returns its code (0 on success; the old file is kept on failure).
    virtual int save(const QString& path) = 0;
};
