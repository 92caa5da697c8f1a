#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"
#include "raster/InkPyramid.h"
#include "raster/QMultiImage.h"
#include "viewers/QMultiImageViewer.h"
#include "workspaces/picture/ImageGreyCopy.h"
#include "workspaces/picture/ImageOverlayCache.h"

#include <QMutex>
#include <QPoint>

class ImageCompareParameterWidget;

// The overlay of a picture comparison: picture 1 with picture 2 on top, moved by the comparison's offset.
// A comparison marks the differences in grey copies of the two pictures, which are what the view then
// shows; every comparison starts again from the pictures as loaded. In move mode the left button drags
// picture 2 and the arrow keys nudge it by a pixel, each move comparing again.
class HARLLIB_EXPORT ImageCombineViewWidget : public QMultiImageViewer
{
    Q_OBJECT
public:
    // Bits of the show mask.
    enum ShowImage : int
    {
        ShowImage1 = 1,
        ShowImage2 = 2
    };

    ImageCombineViewWidget(ImageCompareParameterWidget* panel, QWidget* parent = nullptr);
    ~ImageCombineViewWidget() override;

    // Compares the two pictures as loaded with the panel's options and shows the marked grey copies.
    // Does nothing unless both pictures are there.
    void compare();
    // No pictures and no selection.
    void clear();
    void setImage1(const QMultiImage& image);
    void setImage2(const QMultiImage& image);
    void setImages(const QMultiImage& image1, const QMultiImage& image2);
    // Stores the mask and compares again.
    void setShowMask(int mask);
    void setPanEnable(bool on);
    void setDrawTempEnable(bool on);
    void setMoveEnable(bool on);

    // The offset of picture 2 in whole pixels, the base transform, repaint.
    void setImageTransform(const HarlDiffer::Point2d& offset, double scale) override;
    HarlDiffer::Box2d boundingBox() override;
    void drawImages(QPainter* painter) override;

    const QMultiImage& shownImage1() const { return m_shown1; }
    const QMultiImage& shownImage2() const { return m_shown2; }
    const QMultiImage& sourceImage1() const { return m_source1; }
    const QMultiImage& sourceImage2() const { return m_source2; }
    QPoint offset() const { return m_offset; }
    int showMask() const { return m_showMask; }
    bool isMoveEnabled() const { return m_moveMode; }

    // The pixels a picture covers, as a standard rectangle (right = left + width - 1).
    static QRect pixelRect(const QMultiImage& image);
    // Whether the last paint drew the pictures again (false: it reused the last drawing).
    bool lastPaintComposed() const { return m_overlay.lastDrawComposed(); }

signals:
    void imageTransformed(const HarlDiffer::Point2d& mv, double scale);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Writes the offset into the panel, compares and reports the new place of picture 2.
    void moveImage2(const QPoint& offset, bool keepOffsetField);
    // The offset of picture 2 when a drag that began at the press reaches pos (widget pixels).
    QPoint dragOffset(const QPoint& pos) const;
    QPoint panelOffset();
    void drawImage1(QPainter* painter, const QRect& covered, const QRect& hidden) const;
    // Picture 1's pixels that picture 2 surely paints over in this painter's window.
    QRect hiddenByImage2(QPainter* painter) const;
    void drawImage2(QPainter* painter) const;
    // What a paint draws: the tiles' pixels, the mask, where picture 2 lies and what it covers.
    QVector<qint64> paintContent(bool show1, bool show2, const QRect& covered) const;

    QMultiImage m_shown1;
    QMultiImage m_shown2;
    QMultiImage m_source1;
    QMultiImage m_source2;
    // Grey copies of the sources, kept between comparisons.
    ImageGreyCopy m_grey1;
    ImageGreyCopy m_grey2;
    bool m_moveMode = false;
    bool m_dragging = false;
    bool m_middleDown = false;
    QPoint m_pressPos;
    // The world point under the pointer when the drag began.
    HarlDiffer::Point2d m_pressWorld;
    QPoint m_offset;
    int m_showMask = ShowImage1 | ShowImage2;
    ImageCompareParameterWidget* m_panel = nullptr;
    QMutex m_mutex;
    // The pictures as last drawn at the window's scale.
    ImageOverlayCache m_overlay;
    // The reductions of the shown pictures, for zooms below 1:1.
    InkPyramid m_ink1;
    InkPyramid m_ink2;
};
