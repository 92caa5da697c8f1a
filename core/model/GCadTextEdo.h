#pragma once

#include "HarlLibExport.h"
#include "model/GCadEdo.h"
#include "model/ICadTextEdo.h"

class HARLLIB_EXPORT GCadTextEdo : public GCadEdo, public ICadTextEdo
{
public:
    GCadTextEdo();
    ~GCadTextEdo() override;

    GCadTextEdo* clone() const override;
    int getType() const override { return EdoText; }
    // The stored text box: the null box until laid out or set.
    HarlDiffer::Box2d getBox() const override { return m_textBox; }
    void getKeyPoints(QList<HarlDiffer::Point2d>& points, int reserved, int flags) const override;

    QString& getText() override { return m_text; }
    QString& getFontName() override { return m_fontName; }
    HarlDiffer::Point2d& getPosition() override { return m_position; }
    double getAngle() const override { return m_angle; }
    void setAngle(double radians) override { m_angle = radians; }
    HarlDiffer::Point2d& getAlignPoint() override { return m_alignPoint; }
    double getTextWidth() const override { return m_textWidth; }
    void setTextWidth(double width) override { m_textWidth = width; }
    double getHeight() const override { return m_height; }
    void setHeight(double height) override { m_height = height; }
    void setTextBox(const HarlDiffer::Box2d& box) override { m_textBox = box; }
    void layoutTextBox(int horizontal, int vertical) override;
    const QVector<QPolygonF>& getClip() const override { return m_clip; }
    void setClip(const QVector<QPolygonF>& loops) override { m_clip = loops; }

private:
    GCadTextEdo(const GCadTextEdo& other);

    QString m_text;
    QString m_fontName;
    HarlDiffer::Point2d m_position;
    double m_angle = 0.0;
    HarlDiffer::Point2d m_alignPoint;
    double m_height = 0.0;
    double m_textWidth = 0.0;
    HarlDiffer::Box2d m_textBox;
    QVector<QPolygonF> m_clip;
};
