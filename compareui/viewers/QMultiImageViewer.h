#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"
#include "raster/InkPyramid.h"
#include "raster/QMultiImage.h"
#include "scene/GSnapPoint.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <memory>

class GSceneCamera;
class ICadEdo;
class ISceneCamera;
class QPainter;

// Shows one tiled picture through a scene camera (world y up, picture row y at world y = -y), with the
// drawing viewers' zoom, pan and cursor position, a selection rectangle shared between the compare views
// and a two-point picking mode for manual alignment.
class HARLLIB_EXPORT QMultiImageViewer : public QWidget
{
    Q_OBJECT

public:
    explicit QMultiImageViewer(QWidget* parent = nullptr);
    ~QMultiImageViewer() override;

    ISceneCamera* camera() const;
    HarlDiffer::Point2d& curPosition() { return m_cursorPosition; }
    HarlDiffer::Box2d selectionBox() const { return m_selectionBox; }
    const QMultiImage& image() const { return m_image; }

    void setImage(const QMultiImage& image);
    // The same with the picture's reductions made already (on its paper, see InkPyramid::prepareAll).
    void setImage(const QMultiImage& image, const InkPyramid& reductions);
    // The reductions the view draws the picture with smaller than 1:1.
    const InkPyramid& reductions() const { return m_ink; }
    void zoomAll();
    void redrawScene();
    void drawTemp(bool on);
    void setPanEnable(bool on);
    void setSelectEnable(bool on);
    void syncTempEdo(const HarlDiffer::Box2d& box, const HarlDiffer::Point2d& point, double value);
    void setViewerName(const QString& name);
    HarlDiffer::Point2d getImageTranslate() const { return m_imageTranslate; }
    double getImageScale() const { return m_imageScale; }

    // The points two-point picking snaps to, in world coordinates; picks collect in pickedPoints.
    void setSnapCandidates(const QList<GSnapPoint>& candidates) { m_snapCandidates = candidates; }
    const QList<GSnapPoint>& snapCandidates() const { return m_snapCandidates; }
    const QList<GSnapPoint>& pickedPoints() const { return m_pickedPoints; }

    virtual HarlDiffer::Box2d boundingBox();
    // Where a picture's pixels land in a viewer's picture plane (rows down): moved by translate in whole
    // pixels, scaled about the picture's middle.
    static QTransform placement(const QMultiImage& image, const HarlDiffer::Point2d& translate, double scale);
    // The picture where this viewer draws it, in its world (y up); null without one.
    HarlDiffer::Box2d placedBox() const;
    virtual void setImageTransform(const HarlDiffer::Point2d& translate, double scale);
    virtual void drawImages(QPainter* painter);

signals:
    void refreshMouse(double x, double y);
    void syncTempEdo(QMultiImageViewer* view, HarlDiffer::Box2d& selectionBox);
    void selectTwoPoints(ICadEdo* pt1Edo, HarlDiffer::Point2d pt1, HarlDiffer::Point2d pt2);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateCursor();
    void panBetween(const HarlDiffer::Point2d& a, const HarlDiffer::Point2d& b);
    void pickNearestCandidate();
    void drawSelection(QPainter& painter);
    void drawFrame(QPainter& painter);

    bool m_pressed = false;
    bool m_leftButton = false;
    bool m_middleButton = false;
    QPoint m_dragAnchor;
    QPoint m_lastMousePos;
    HarlDiffer::Point2d m_cursorPosition;
    bool m_drawTemp = false;
    bool m_panEnable = true;
    bool m_selectMode = false;
    QList<GSnapPoint> m_snapCandidates;
    QList<GSnapPoint> m_pickedPoints;
    HarlDiffer::Point2d m_imageTranslate;
    double m_imageScale = 1.0;
    std::unique_ptr<GSceneCamera> m_camera;
    QMultiImage m_image;
    // The picture's reductions, for zooms below 1:1.
    InkPyramid m_ink;
    HarlDiffer::Box2d m_selectionBox;
    QString m_viewerName;
};
