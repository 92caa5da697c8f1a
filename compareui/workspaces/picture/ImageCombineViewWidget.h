#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"
#include "raster/InkPyramid.h"
#include "raster/QMultiImage.h"
#include "viewers/QMultiImageViewer.h"
#include "workspaces/picture/ImageGreyCopy.h"
#include "workspaces/picture/ImageOverlayCache.h"

#include <QFuture>
#include <QMutex>
#include <QPoint>
#include <QThreadPool>
#include <QTransform>

#include <functional>
#include <memory>

class ImageCompareParameterWidget;

// The overlay of a picture comparison: picture 1 with picture 2 on top, moved by the comparison's offset.
// A comparison marks the differences in grey copies of the two pictures, which are what the view then
// shows; every comparison starts again from the pictures as loaded. The comparison runs on a thread of its
// own while the window goes on painting (the last drawing) and takes no input but the progress dialog's,
// which shows after a moment with Cancel. In move mode the left button drags picture 2 and the arrow keys
// nudge it by a pixel, each move comparing again.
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

    static constexpr int DefaultProgressDelayMs = 500;

    // Compares the two pictures as loaded with the panel's options and shows the marked grey copies; returns
    // once they are shown (true), or once the comparison was cancelled (the pictures then show as loaded)
    // or the view went (false). Does nothing unless both pictures are there and no comparison runs.
    bool compare();
    // Ends a comparison under way at once, without its result; the pictures show as loaded.
    void cancelComparison();
    bool isComparing() const { return m_job != nullptr; }
    // A comparison shows its progress dialog once it has run this long.
    void setProgressDialogDelay(int ms) { m_progressDelayMs = ms; }
    // Runs on the comparison's thread before it starts its work (tests hold a comparison under way).
    void setBeforeComparing(std::function<void()> hook) { m_beforeComparing = std::move(hook); }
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
    struct CompareJob;
    // The comparison's work, on its thread.
    static void runJob(CompareJob& job, ImageGreyCopy& grey1, ImageGreyCopy& grey2);
    // Waits in an event loop for the job's end or a cancel; the dialog shows after the delay.
    void waitForJob(CompareJob& job);
    // Waits for a cancelled job still on its way out; the grey copies then start afresh.
    void finishCancelledJob();
    // No comparison under way or on its way out: before the pictures or their grey copies change.
    void stopComparing();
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
    QTransform m_inkToDevice1;
    QTransform m_inkToDevice2;
    // The comparison under way; it holds the shown pictures meanwhile.
    std::shared_ptr<CompareJob> m_job;
    // The last comparison's thread; once cancelled, it may still be on its way out.
    QFuture<void> m_jobWork;
    bool m_jobCancelled = false;
    int m_progressDelayMs = DefaultProgressDelayMs;
    std::function<void()> m_beforeComparing;
    // One comparison's thread at a time, its own: a busy global pool does not hold it up.
    QThreadPool m_compareThread;
};
