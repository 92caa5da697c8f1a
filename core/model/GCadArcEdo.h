/*
 * Declares the arc entity, which joins the common entity record with the arc interface. Its
 * setters store values as given, and code that needs ordered angles calls normalize afterwards.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/GCadEdo.h"
#include "model/ICadArcEdo.h"

class HARLLIB_EXPORT GCadArcEdo : public GCadEdo, public ICadArcEdo
{
public:
    GCadArcEdo();
    ~GCadArcEdo() override;

    // Returns a new object that the caller owns.
    GCadArcEdo* clone() const override;
    int getType() const override { return EdoArc; }
    HarlDiffer::Box2d getBox() const override;
    // Folds both angles into [-epsilon, 360 - epsilon), then makes end >= start.
    void normalize() override;
    void getKeyPoints(QList<HarlDiffer::Point2d>& points, int reserved, int flags) const override;

    // Returns a reference to the member, so the centre is also changed through this call.
    HarlDiffer::Point2d& getCenter() override { return m_center; }
    double getRadius() const override { return m_radius; }
    void setRadius(double radius) override { m_radius = radius; }
    double getStartAngle() const override { return m_startAngle; }
    void setStartAngle(double degrees) override { m_startAngle = degrees; }
    double getEndAngle() const override { return m_endAngle; }
    void setEndAngle(double degrees) override { m_endAngle = degrees; }
    double getLineWidth() const override { return m_lineWidth; }
    void setLineWidth(double width) override { m_lineWidth = width; }
    // In degrees; it also copes with an end angle below the start.
    double getSweepAngle() const override;
    HarlDiffer::Point2d getStartPoint() const override;
    HarlDiffer::Point2d getEndPoint() const override;
    const QVector<QPolygonF>& getWidthOutline() const override { return m_widthOutline; }
    void setWidthOutline(const QVector<QPolygonF>& outline) override { m_widthOutline = outline; }

private:
    // Private, so outside code copies an arc through clone.
    GCadArcEdo(const GCadArcEdo& other);
    HarlDiffer::Point2d pointAt(double degrees) const;

    HarlDiffer::Point2d m_center;
    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    double m_lineWidth = 1.0;
    // Stored as supplied by the caller; nothing in this class recomputes it when the geometry
    // changes.
    QVector<QPolygonF> m_widthOutline;
};
