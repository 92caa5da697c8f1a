#pragma once

#include "HarlLibExport.h"
#include "model/ICadEdo.h"

#include <QPolygonF>
#include <QString>
#include <QVector>

// A single-line text (type 3). The angle is in radians.
class HARLLIB_EXPORT ICadTextEdo : public virtual ICadEdo
{
public:
    ~ICadTextEdo() override;

    virtual QString& getText() = 0;
    virtual QString& getFontName() = 0;
    virtual HarlDiffer::Point2d& getPosition() = 0;
    virtual double getAngle() const = 0;
    virtual void setAngle(double radians) = 0;
    virtual HarlDiffer::Point2d& getAlignPoint() = 0;
    virtual double getTextWidth() const = 0;
    virtual void setTextWidth(double width) = 0;
    virtual double getHeight() const = 0;
    virtual void setHeight(double height) = 0;
    virtual void setTextBox(const HarlDiffer::Box2d& box) = 0;
    // Measures the text and sets its width, align point and box.
    // horizontal: -1 left, 0 centre, anything else right;
    // vertical: -1 bottom, 0 middle, 1 top, anything else leaves the origin at the position.
    virtual void layoutTextBox(int horizontal, int vertical) = 0;
    // Where the text is cut when it is drawn (a viewport's outline, a clipped reference's boundary): loops
    // in world coordinates under the even-odd rule; empty when the text is drawn whole.
    virtual const QVector<QPolygonF>& getClip() const = 0;
    virtual void setClip(const QVector<QPolygonF>& loops) = 0;
};
