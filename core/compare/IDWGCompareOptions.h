/*
 * Declares the abstract accessors through which a comparison's settings are read and changed. It
 * holds no data, so storage, defaults and any range checks rest with the implementing class.
 */
#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/IObjectIntf.h"
#include "geometry/Point2d.h"

#include <QString>

// Every setting of one comparison: tolerance, attribute flags, PDF pages, selection,
// the transform drawing 2 = scale * drawing 1 + offset, and the raster settings.
class HARLLIB_EXPORT IDWGCompareOptions : public IObjectIntf
{
public:
    ~IDWGCompareOptions() override;

    virtual QString getText1() const = 0;
    virtual void setText1(QString text) = 0;
    virtual QString getText2() const = 0;
    virtual void setText2(QString text) = 0;
    virtual QString getText3() const = 0;
    virtual void setText3(QString text) = 0;
    virtual QString getText4() const = 0;
    virtual void setText4(QString text) = 0;
    virtual double getDistTolerance() const = 0;
    virtual void setDistTolerance(double tolerance) = 0;
    virtual bool getCompareColor() const = 0;
    virtual void setCompareColor(bool on) = 0;
    virtual bool getCompareLineType() const = 0;
    virtual void setCompareLineType(bool on) = 0;
    virtual bool getCompareLayer() const = 0;
    virtual void setCompareLayer(bool on) = 0;
    virtual qint32 getPageNo1() const = 0;
    virtual void setPageNo1(qint32 page) = 0;
    virtual qint32 getPageNo2() const = 0;
    virtual void setPageNo2(qint32 page) = 0;
    // The four fields carry left, top, width and height, not corners.
    virtual HarlDiffer::Box2d getSelectRect() const = 0;
    // A box held as corners must be converted first: a left of 100 and a right of 130 go in as
    // left 100 and width 30. Code that read that 30 as a corner would see a right edge lying left
    // of the start, a box without area.
    virtual void setSelectRect(HarlDiffer::Box2d rect) = 0;
    virtual HarlDiffer::Point2d getOffset() const = 0;
    // Added after scaling, so it is in drawing 2's units: with scale 2 and offset x 5, x = 10 in
    // drawing 1 lands at 25 in drawing 2, and the way back is (25 - 5) / 2.
    virtual void setOffset(HarlDiffer::Point2d offset) = 0;
    virtual double getScale() const = 0;
    // Zero would send every point of drawing 1 to the offset and leave no way back.
    virtual void setScale(double scale) = 0;
    // Stored and carried only; no comparer rotates.
    virtual double getRotate() const = 0;
    virtual void setRotate(double rotate) = 0;
    virtual qint32 getGridSize() const = 0;
    virtual void setGridSize(qint32 size) = 0;
    virtual qint32 getGridThreshold() const = 0;
    virtual void setGridThreshold(qint32 threshold) = 0;
    virtual qint32 getPixelThreshold() const = 0;
    virtual void setPixelThreshold(qint32 threshold) = 0;
    virtual qint32 getRenderSize() const = 0;
    virtual void setRenderSize(qint32 size) = 0;
};
