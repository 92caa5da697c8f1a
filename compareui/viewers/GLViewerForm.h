#pragma once

#include "HarlLibExport.h"
#include "geometry/Point2d.h"
#include "viewers/ISingleSceneViewer.h"

#include <QOpenGLFunctions>
#include <QOpenGLWidget>

class GAerialViewForm;
class QLabel;
class QMovie;

// The OpenGL-surface viewer of one scene service: pan with any mouse button, wheel zoom about the cursor,
// the cursor's world position as a signal, the waiting animation and the aerial overview. It clears to
// the drawing background with GL and paints the service with a QPainter on the widget (Qt's OpenGL paint
// engine), so it shows what DWGViewer shows. Without a GL context it stays blank and says so once.
class HARLLIB_EXPORT GLViewerForm : public QOpenGLWidget,
                                    public ISingleSceneViewer,
                                    protected QOpenGLFunctions
{
    Q_OBJECT
    Q_INTERFACES(ISingleSceneViewer)
public:
    static constexpr double kZoomIn = 0.618;
    static constexpr double kZoomOut = 1.6181229773462784;

    explicit GLViewerForm(QWidget* parent = nullptr);
    ~GLViewerForm() override;

    ISceneService* getSceneService() override { return m_service; }
    void setSceneService(ISceneService* service) override;

    void refresh() override;
    const HarlDiffer::Point2d& curPosition() override { return m_cursorWorld; }
    void showWaiting() override;
    void hideWaiting() override;
    void setWaitingText(const QString& text) override;
    void setViewerName(const QString& name) override;
    bool isAerialViewVisible() override { return m_aerialView != nullptr; }
    void setAerialViewVisible(bool visible) override;

    GAerialViewForm* aerialView() const { return m_aerialView; }
    QLabel* waitingLabel() const { return m_waitingLabel; }
    bool isPanning() const { return m_panning; }
    // True once the widget has a valid GL context to draw with.
    bool hasGLContext() const;

signals:
    void refreshFPS();
    void refreshMouse(double x, double y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void updateViewSize(int width, int height);
    // Says once, when the widget is shown with a size, that no GL context could be made.
    void reportMissingContext();

    GAerialViewForm* m_aerialView = nullptr;
    ISceneService* m_service = nullptr;
    bool m_panning = false;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    HarlDiffer::Point2d m_cursorWorld;
    QLabel* m_waitingLabel = nullptr;
    QMovie* m_waitingMovie = nullptr;
    bool m_missingContextReported = false;
};
