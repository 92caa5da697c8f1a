#pragma once

#include "HarlLibExport.h"
#include "raster/InkPyramid.h"

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QWidget>

class QPainter;

// One raster picture under a view transform of offset, uniform scale and rotation about the picture's
// centre: pans with the mouse, zooms about the cursor with the wheel, turns with Shift and the wheel and
// fits the picture to the window on a double click. The base of the PDF page viewer.
class HARLLIB_EXPORT QImageViewer : public QWidget
{
    Q_OBJECT

public:
    // How a zoom step takes effect.
    enum ScaleType
    {
        // The picture keeps its pixels; the view transform scales it.
        TransformScale = 0,
        // The view transform does not scale; every zoom asks getScaledImage for a new picture.
        RenderScale = 1,
    };

    explicit QImageViewer(QWidget* parent = nullptr);
    ~QImageViewer() override;

    // Loads the file (format guessed from its contents); false when it does not load.
    virtual bool open(const QString& file);
    virtual void close();
    virtual QImage getScaledImage(int width, int height, Qt::AspectRatioMode aspectMode,
                                  Qt::TransformationMode transformMode);
    virtual QImage getScaledImage(double scale);

    void setImage(QImage& image);
    // The same with the picture's reductions made already (on its paper, see InkPyramid::prepareAll).
    void setImage(QImage& image, const InkPyramid& reductions);
    QImage& getImage() { return m_image; }
    const QImage& getImage() const { return m_image; }
    QString fileName() { return m_fileName; }
    QString fileName() const { return m_fileName; }
    QRect getSelection() const { return m_selection; }
    // The selection in picture pixels; a right-button release clears it.
    void setSelection(const QRect& selection) { m_selection = selection; }
    // The part of the picture under the selection, taken from the picture as it is turned on screen.
    QImage getSelectionImage() const;
    // Fits the picture to the window.
    void zoom();

    QPointF screenToWorld(const QPointF& point, bool withRotation) const;
    QPointF worldToScreen(const QPointF& point, bool withRotation) const;
    // The picture's extent on screen, turned and scaled as shown, measured from the offset: its left and
    // top edges are the offset's x and y plus this rectangle's left and top (both 0 while unturned).
    QRectF shownBounds() const;

    void setDefaultCursor(const QCursor& cursor);
    void scrollImageBy(int h, int v);
    void setScaleType(ScaleType type) { m_scaleType = type; }
    ScaleType scaleType() const { return m_scaleType; }
    bool useControlForWheel() const { return m_useControlForWheel; }
    void setUseControlForWheel(bool use) { m_useControlForWheel = use; }
    void setDragEnable(bool enable) { m_dragEnable = enable; }

    double scale() const { return m_scale; }
    double rotation() const { return m_rotation; }
    QPointF offset() const { return m_offset; }
    void setOffset(const QPointF& offset) { m_offset = offset; }

signals:
    void imagePositionChanged();

protected:
    void updateCursor();
    QTransform getTransform(bool withRotation) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void setRotation(double degrees) { m_rotation = degrees; }
    void setFileName(const QString& file) { m_fileName = file; }

private:
    void fitByTransform();
    void fitByRendering();
    // The picture rendered anew so that, turned as shown, it fits the window.
    QImage fittedImage();
    void wheelByTransform(double k, const QPointF& cursor);
    void wheelByRendering(double k, const QPointF& cursor);
    // Draws the picture smaller than 1:1 so that each screen pixel shows the ink of the picture pixels it
    // covers (turned, as the picture reduced so turns); false at 1:1 and above.
    bool drawReduced(QPainter& painter);

    QImage m_image;
    double m_scale = 1.0;
    double m_rotation = 0.0;
    QPointF m_offset;
    QPointF m_lastMousePos;
    QRect m_selection;
    bool m_leftPan = false;
    bool m_middlePan = false;
    bool m_useControlForWheel = true;
    bool m_dragEnable = false;
    QString m_fileName;
    ScaleType m_scaleType = TransformScale;
    QCursor m_defaultCursor = QCursor(Qt::ArrowCursor);
    // The picture's reductions, for zooms below 1:1, and the picture whose paper they were given.
    InkPyramid m_ink;
    qint64 m_paperOf = 0;
};
