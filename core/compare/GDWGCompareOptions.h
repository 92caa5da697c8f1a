/*
 * Holds the settings of a drawing comparison as independent values behind the IDWGCompareOptions
 * interface. GDWGComparer keeps a pointer to that interface, so the object must outlive its use
 * there, and checks scale, offset and tolerance both in its constructor and in compare(). Passing
 * options at all turns its automatic alignment off, so an object with these defaults is not the
 * same as passing none.
 */
#pragma once

#include "HarlLibExport.h"
#include "compare/IDWGCompareOptions.h"

#include <QMetaType>

// The plain copyable value of the compare options. It crosses threads by value in
// queued signals, so it holds no shared state. Setters store what they are given
// unchanged: callers validate.
class HARLLIB_EXPORT GDWGCompareOptions : public IDWGCompareOptions
{
public:
    // The body only sets the rectangle's four sides to zero; the other members start as their
    // declarations say.
    GDWGCompareOptions();
    GDWGCompareOptions(const GDWGCompareOptions& other);
    GDWGCompareOptions& operator=(const GDWGCompareOptions& other);
    ~GDWGCompareOptions() override;

    QString getText1() const override { return m_text1; }
    void setText1(QString text) override { m_text1 = text; }
    QString getText2() const override { return m_text2; }
    void setText2(QString text) override { m_text2 = text; }
    QString getText3() const override { return m_text3; }
    void setText3(QString text) override { m_text3 = text; }
    QString getText4() const override { return m_text4; }
    void setText4(QString text) override { m_text4 = text; }
    double getDistTolerance() const override { return m_distTolerance; }
    // Must be finite and not negative, or GDWGComparer refuses to compare; 0 is accepted. Set it
    // before building the comparer, which copies it into its matcher's tolerances there and not
    // again in compare().
    void setDistTolerance(double tolerance) override { m_distTolerance = tolerance; }
    bool getCompareColor() const override { return m_compareColor; }
    void setCompareColor(bool on) override { m_compareColor = on; }
    bool getCompareLineType() const override { return m_compareLineType; }
    void setCompareLineType(bool on) override { m_compareLineType = on; }
    bool getCompareLayer() const override { return m_compareLayer; }
    void setCompareLayer(bool on) override { m_compareLayer = on; }
    qint32 getPageNo1() const override { return m_pageNo1; }
    void setPageNo1(qint32 page) override { m_pageNo1 = page; }
    qint32 getPageNo2() const override { return m_pageNo2; }
    void setPageNo2(qint32 page) override { m_pageNo2 = page; }
    HarlDiffer::Box2d getSelectRect() const override { return m_selectRect; }
    void setSelectRect(HarlDiffer::Box2d rect) override { m_selectRect = rect; }
    HarlDiffer::Point2d getOffset() const override { return m_offset; }
    void setOffset(HarlDiffer::Point2d offset) override { m_offset = offset; }
    double getScale() const override { return m_scale; }
    void setScale(double scale) override { m_scale = scale; }
    double getRotate() const override { return m_rotate; }
    void setRotate(double rotate) override { m_rotate = rotate; }
    qint32 getGridSize() const override { return m_gridSize; }
    void setGridSize(qint32 size) override { m_gridSize = size; }
    qint32 getGridThreshold() const override { return m_gridThreshold; }
    void setGridThreshold(qint32 threshold) override { m_gridThreshold = threshold; }
    qint32 getPixelThreshold() const override { return m_pixelThreshold; }
    void setPixelThreshold(qint32 threshold) override { m_pixelThreshold = threshold; }
    qint32 getRenderSize() const override { return m_renderSize; }
    void setRenderSize(qint32 size) override { m_renderSize = size; }

    // Registers the type under "GDWGCompareOptions" for queued connections. The library
    // does it when it loads; calling it again is harmless. Returns the meta-type id.
    static int registerMetaType();

private:
    QString m_text1;
    QString m_text2;
    QString m_text3;
    QString m_text4;
    // Measured in drawing 1's units. Lines shorter than half of it are not compared: at 1.0 and
    // scale 2 the limit is 0.5 in drawing 1 and 1.0 in drawing 2.
    double m_distTolerance = 1.0;
    bool m_compareColor = false;
    bool m_compareLineType = false;
    bool m_compareLayer = false;
    qint32 m_pageNo1 = 1;
    qint32 m_pageNo2 = 1;
    // All zero, not the null box: width and height 0 mean "no selection".
    HarlDiffer::Box2d m_selectRect;
    HarlDiffer::Point2d m_offset;
    // Applied before the offset to map drawing 1 onto drawing 2: scale 2 and offset (10, 0) take
    // (3, 4) to (16, 8). GDWGComparer refuses zero, but accepts a negative scale.
    double m_scale = 1.0;
    double m_rotate = 0.0;
    qint32 m_gridSize = 8;
    qint32 m_gridThreshold = 0;
    qint32 m_pixelThreshold = 0;
    qint32 m_renderSize = 2000;
};

// Belongs at global scope after the complete class, and lets QVariant and qRegisterMetaType handle
// the type.
Q_DECLARE_METATYPE(GDWGCompareOptions)
