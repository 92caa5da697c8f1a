#pragma once

#include "HarlLibExport.h"
#include "model/ICadEdo.h"
#include "scene/GSnapPoint.h"
#include "viewers/ISingleSceneViewer.h"

#include <QList>
#include <QWidget>

#include <memory>

class GAerialViewForm;
class QLabel;
class QMovie;

// Shows one scene service on a dark background: wheel zoom about the cursor, pan by dragging, a temporary
// selection rectangle, and two-point picking snapped to the entities of the drawing.
class HARLLIB_EXPORT DWGViewer : public QWidget, public ISingleSceneViewer
{
    Q_OBJECT
    Q_INTERFACES(ISingleSceneViewer)
public:
    static constexpr double kZoomIn = 0.618;
    static constexpr double kZoomOut = 1.6181229773462784;
    // A release picks the nearest snap candidate closer than this, in world units.
    static constexpr double kPickDistance = 200.0;

    explicit DWGViewer(QWidget* parent = nullptr);
    ~DWGViewer() override;

    ISceneService* getSceneService() override { return m_service; }
    void setSceneService(ISceneService* service) override;

    void refresh() override;
    const HarlDiffer::Point2d& curPosition() override { return m_cursorWorld; }
    void showWaiting() override;
    void hideWaiting() override;
    void setWaitingText(const QString& text) override;
    void setViewerName(const QString& name) override;
    bool isAerialViewVisible() override { return m_aerialView != nullptr; }
    void setAerialViewVisible(bool on) override;
    GAerialViewForm* aerialView() const { return m_aerialView; }
    QString viewerName() const { return m_viewerName; }
    bool isWaiting() const { return m_waitingLabel != nullptr; }

    void setDrawTempEnable(bool on);
    void setPanEnable(bool on);
    void setSelectEnable(bool on);
    void updateCursor();
    void zoomAll();
    // Copies another view's temporary rectangle into this one (null clears it).
    void syncTempEdo(ICadEdo* edo);

    // True while the viewer zooms or pans its own camera (it repaints itself right after).
    bool movesItsCamera() const { return m_movingCamera; }
    const QList<GSnapPoint>& snapCandidates() const { return m_candidates; }
    const QList<GSnapPoint>& pickedPoints() const { return m_picked; }

signals:
    void refreshFPS();
    void refreshMouse(double x, double y);
    void syncTempEdo(DWGViewer* view, ICadEdo* tempEdo);
    void selectTwoPoints(ICadEdo* pt1Edo, HarlDiffer::Point2d pt1, HarlDiffer::Point2d pt2);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintSelectOverlay(QPainter& painter);
    void dragTempRect(const HarlDiffer::Point2d& p0, const HarlDiffer::Point2d& p1);
    void setOwnedTemp(ICadEdo* edo);
    void releaseOwnedTemp();
    void updateSnapCandidates();
    void pickNearest();

    GAerialViewForm* m_aerialView = nullptr;
    ISceneService* m_service = nullptr;
    bool m_dragging = false;
    bool m_leftButton = false;
    bool m_midButton = false;
    QPoint m_pressPoint;
    QPoint m_cursorPixel;
    HarlDiffer::Point2d m_cursorWorld;
    QLabel* m_waitingLabel = nullptr;
    QLabel* m_waitingTextLabel = nullptr;
    QMovie* m_waitingMovie = nullptr;
    QString m_viewerName;
    bool m_drawTempMode = false;
    bool m_panMode = true;
    bool m_selectMode = false;
    QList<GSnapPoint> m_candidates;
    QList<GSnapPoint> m_picked;
    // The temporary entity this viewer made and handed to its service; freed when cleared or replaced.
    std::unique_ptr<ICadEdo> m_ownedTemp;
    bool m_painting = false;
    bool m_movingCamera = false;
};

Q_DECLARE_METATYPE(ICadEdo*)
Q_DECLARE_METATYPE(HarlDiffer::Point2d)
