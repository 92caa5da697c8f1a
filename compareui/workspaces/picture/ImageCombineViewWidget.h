#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"
#include "raster/InkPyramid.h"
#include "raster/QMultiImage.h"
#include "viewers/QMultiImageViewer.h"
#include "workspaces/picture/ImageCompareProgressDialog.h"
#include "workspaces/picture/ImageGreyCopy.h"
#include "workspaces/picture/ImageOverlayCache.h"

#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QThreadPool>
#include <QTransform>

#include <functional>
#include <memory>

class ImageCompareParameterWidget;
class QTimer;

// The overlay of a picture comparison: picture 1 with picture 2 on top, moved by the comparison's offset.
// A comparison marks the differences in grey copies of the two pictures, which are what the view then
// shows; every comparison starts again from the pictures as loaded. It runs on a thread of its own: compare
// returns at once, the window goes on painting and taking every input, and comparisonEnded tells how it
// ended. A request made while one runs supersedes it: the running one is cancelled and the latest is
// compared. Marks only ever show at the offset they were made for: meanwhile the last result stays while
// nothing it shows moved, else the pictures show as loaded. One that takes long shows its progress with
// Cancel. In move mode the left button drags picture 2 and the arrow keys nudge it by a pixel, each move
// comparing again.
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
    // How a comparison that was asked for ended.
    enum CompareEnd : int
    {
        Compared = 0,
        Cancelled = 1,
        Failed = 2
    };

    ImageCombineViewWidget(ImageCompareParameterWidget* panel, QWidget* parent = nullptr);
    ~ImageCombineViewWidget() override;

    static constexpr int DefaultProgressDelayMs = 500;

    // Starts comparing the pictures as loaded with the panel's options and returns at once; a comparison
    // under way is superseded. False, doing nothing, unless both pictures are there.
    bool compare();
    // Ends the comparison under way without a result: the pictures show as loaded.
    void cancelComparison();
    // A comparison was asked for and has not ended yet.
    bool isComparing() const { return m_comparing; }
    // The shown pictures are a comparison's result, made with these options.
    bool showsResult() const { return m_showsResult; }
    const GDWGCompareOptions& resultOptions() const { return m_resultOptions; }
    // What made the last comparison fail.
    QString failure() const { return m_failure; }
    // A comparison shows its progress dialog once it has run this long.
    void setProgressDialogDelay(int ms) { m_progressDelayMs = ms; }
    ImageCompareProgressDialog* progressDialog() const { return m_dialog; }
    // Runs on the comparison's thread before it starts its work (tests hold a comparison under way).
    void setBeforeComparing(std::function<void()> hook) { m_beforeComparing = std::move(hook); }
    // No pictures and no selection.
    void clear();
    // A picture, with its reductions when they were made already (as a file view reads a picture).
    void setImage1(const QMultiImage& image, const InkPyramid& reductions = InkPyramid());
    void setImage2(const QMultiImage& image, const InkPyramid& reductions = InkPyramid());
    void setImages(const QMultiImage& image1, const QMultiImage& image2);
    // The same pair rendered anew (another size): a comparison under way goes on with them.
    void replaceImages(const QMultiImage& image1, const QMultiImage& image2);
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
    // A comparison that was asked for ended (a CompareEnd); a superseded one does not end.
    void comparisonEnded(int end);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct CompareJob;
    // The comparison's work, on its thread.
    static void runJob(CompareJob& job);
    static void compareGreyCopies(CompareJob& job);
    void startJob();
    void onJobFinished();
    // The comparison asked for ends, with the pictures as loaded unless it was compared.
    void endComparing(CompareEnd end);
    void showLoadedPictures();
    void showProgressDialog();
    // New pictures: the comparison of the old ones is over, their grey copies and reductions too.
    void takePicture(int which, const QMultiImage& image, const InkPyramid& reductions = InkPyramid());
    // What the shown pictures are, for the drawing cache: their tiles' pixels.
    QVector<qint64> picturesKey(bool show1, bool show2) const;
    // Where picture 2 lies and what the mask shows, for the drawing cache.
    QVector<qint64> placementKey(const QRect& covered) const;
    // While a comparison runs: the last drawing still shows what would be drawn now.
    bool keptDrawingHolds(QPainter* painter);
    // Which pictures a paint draws, and picture 1's pixels picture 2 is drawn over.
    void shownFlags(bool& show1, bool& show2) const;
    QRect coveredByImage2(bool show2);
    // Writes the offset into the panel, compares and reports the new place of picture 2.
    void moveImage2(const QPoint& offset, bool keepOffsetField);
    // The offset of picture 2 when a drag that began at the press reaches pos (widget pixels).
    QPoint dragOffset(const QPoint& pos) const;
    QPoint panelOffset();
    void drawImage1(QPainter* painter, const QRect& covered, const QRect& hidden) const;
    // Picture 1's pixels that picture 2 surely paints over in this painter's window.
    QRect hiddenByImage2(QPainter* painter) const;
    void drawImage2(QPainter* painter) const;
    // The reductions of what shows of each picture: the result's, or the pictures' as loaded.
    InkPyramid& shownInk1() { return m_showsResult ? m_ink1 : m_sourceInk1; }
    InkPyramid& shownInk2() { return m_showsResult ? m_ink2 : m_sourceInk2; }
    const InkPyramid& shownInk1() const { return m_showsResult ? m_ink1 : m_sourceInk1; }
    const InkPyramid& shownInk2() const { return m_showsResult ? m_ink2 : m_sourceInk2; }

    QMultiImage m_shown1;
    QMultiImage m_shown2;
    QMultiImage m_source1;
    QMultiImage m_source2;
    // Grey copies of the sources, kept between comparisons; a comparison on its way out holds the ones it
    // worked on, the view takes new ones for new pictures.
    std::shared_ptr<ImageGreyCopy> m_grey1;
    std::shared_ptr<ImageGreyCopy> m_grey2;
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
    // The reductions of the pictures as loaded (on their own papers), and of the result shown.
    InkPyramid m_sourceInk1;
    InkPyramid m_sourceInk2;
    InkPyramid m_ink1;
    InkPyramid m_ink2;
    QTransform m_inkToDevice1;
    QTransform m_inkToDevice2;
    bool m_showsResult = false;
    GDWGCompareOptions m_resultOptions;
    QString m_failure;
    // A comparison asked for and not ended; the job on the comparison's thread (it may be a cancelled one on
    // its way out), and whether another is to start once it is out.
    bool m_comparing = false;
    std::shared_ptr<CompareJob> m_job;
    bool m_startWhenOut = false;
    // The pictures of the last drawing, which a comparison took to mark: that drawing shows while it runs
    // and still holds.
    QVector<qint64> m_keptPictures;
    int m_progressDelayMs = DefaultProgressDelayMs;
    QTimer* m_dialogDelay = nullptr;
    QTimer* m_progressPoll = nullptr;
    QPointer<ImageCompareProgressDialog> m_dialog;
    std::function<void()> m_beforeComparing;
    // One comparison's thread at a time, its own: a busy global pool does not hold it up.
    QThreadPool m_compareThread;
};
