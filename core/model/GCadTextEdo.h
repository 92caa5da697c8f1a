#pragma once

#include "HarlLibExport.h"
#include "model/GCadEdo.h"
#include "model/ICadTextEdo.h"

#include "TextRun.h"

#include <QTransform>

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

    // Set before layoutTextBox. A Fit (5) or Aligned (3) text lies between its position and the second
    // point (0: neither).
    void setStretch(int mode, const HarlDiffer::Point2d& second);
    // The generation flags that mirror a text: backwards (along its baseline), upside down (across it).
    void setMirror(bool backwards, bool upsideDown);
    // The runs of an MTEXT line (heights and stacking); none: the text in one height.
    void setRuns(const caddb::TextRuns& runs) { m_runs = runs; }
    const caddb::TextRuns& runs() const { return m_runs; }
    // Text units (height 1, x along the baseline from the start of the text, y up) to the drawing, as
    // laid out: from the align point, turned, scaled to the height, stretched and mirrored.
    QTransform frame() const;
    // Neither stretched, mirrored nor made of runs: drawn at its height along its angle.
    bool isPlain() const { return m_scaleX == 1.0 && m_scaleY == 1.0 && m_runs.empty(); }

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
    HarlDiffer::Point2d m_second;
    int m_stretch = 0;
    bool m_backwards = false;
    bool m_upsideDown = false;
    // Width and height scale of the glyphs, negative when mirrored; set by layoutTextBox.
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    caddb::TextRuns m_runs;
};
