/*
 * Draws a small picture of a service's whole drawing and marks on it the part its camera shows; a
 * left click pans that camera to the clicked spot. Attaching registers one watch per model, and a
 * model change sets a stale flag. The next paint then redraws the cached pixmap by borrowing the
 * service's own camera. That redraw also sets the overview scale, which the green rectangle and
 * the click both need to convert between overview pixels and world units.
 */
#include "viewers/GAerialViewForm.h"

#include "model/ICadModel.h"
#include "scene/ICombineSceneService.h"
#include "scene/ISceneCamera.h"
#include "scene/ISingleSceneService.h"
#include "viewers/GFramelessWindowDragger.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GAerialViewForm::GAerialViewForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    resize(360, 240);
    setMinimumSize(80, 60);
    setCursor(Qt::CrossCursor);
    m_dragger = new GFramelessWindowDragger(this);
    m_dragger->setBorderWidths(8, 8, 8, 8);
    for (ModelWatch& w : m_watches)
        w.form = this;
}

GAerialViewForm::~GAerialViewForm()
{
    // The models hold pointers to the watches inside this object, so they must be unregistered
    // before it goes.
    detach();
    delete m_pixmap;
    delete m_dragger;
}

void GAerialViewForm::detach()
{
    for (ModelWatch& w : m_watches) {
        if (w.model)
            w.model->removeListener(&w);
        w.model = nullptr;
    }
    m_service = nullptr;
}

void GAerialViewForm::attach(ISceneService* service)
{
    detach();
    m_service = service;
    if (!service)
        return;
    // The models are reached through the service's own kind; a service without a model shows black.
    if (auto* single = dynamic_cast<ISingleSceneService*>(service)) {
        // A single service fills only the first watch; the second stays null and is skipped when
        // listeners are added.
        m_watches[0].model = single->getModel();
    } else if (auto* combined = dynamic_cast<ICombineSceneService*>(service)) {
        m_watches[0].model = combined->getModel1();
        m_watches[1].model = combined->getModel2();
    }
    for (ModelWatch& w : m_watches)
        if (w.model)
            w.model->addListener(&w);
    m_stale = true;
}

void GAerialViewForm::ModelWatch::onModelChanged(int code)
{
    // The model is going away, so its pointer is dropped here; otherwise a later detach would call
    // removeListener on a dead object.
    if (code == ModelDestroyed) {
        model = nullptr;
        form->m_stale = true;
        return;
    }
    form->onModelChanged(code);
}

void GAerialViewForm::onModelChanged(int code)
{
    if (code == ModelVisibilityChanged || code == ModelEdosChanged)
        m_stale = true;
}

static bool hasModel(ISceneService* service)
{
    if (auto* single = dynamic_cast<ISingleSceneService*>(service))
        return single->getModel() != nullptr;
    if (auto* combined = dynamic_cast<ICombineSceneService*>(service))
        return combined->getModel1() || combined->getModel2();
    // A service of neither kind counts as having a model, so it is drawn although no watch follows
    // it.
    return service != nullptr;
}

void GAerialViewForm::drawOverview()
{
    delete m_pixmap;
    m_pixmap = new QPixmap(qMax(1, width()), qMax(1, height()));
    m_pixmap->fill(QColor(0, 0, 0, 255));
    m_overviewScale = 1.0;
    if (m_service && hasModel(m_service)) {
        ISceneCamera* camera = m_service->getCamera();
        QPainter painter(m_pixmap);
        // The viewers listening to the camera must see nothing of the borrowed view.
        camera->blockNotify(true);
        camera->saveState();
        // This points at the service's live flags, so their value is saved before they are zeroed
        // for the overview and put back after the draw.
        int* flags = m_service->getDrawFlags();
        const int savedFlags = *flags;
        *flags = 0;
        camera->setViewSize(m_pixmap->width(), m_pixmap->height());
        camera->zoomToBox(m_service->getBoundingBox());
        // Read while the fit to the bounding box is still in force; restoreState takes the camera
        // back to the viewer's zoom.
        m_overviewScale = camera->getScale();
        m_service->draw(&painter);
        *flags = savedFlags;
        // The restore comes before notifications are switched on again, so listeners don't hear of
        // it either.
        camera->restoreState();
        camera->blockNotify(false);
    }
    m_stale = false;
}

QRectF GAerialViewForm::viewRect()
{
    if (!m_service || m_overviewScale <= 0.0)
        return QRectF(0, 0, -1, -1);
    ISceneCamera* camera = m_service->getCamera();
    const Point2d a = camera->screenToWorld(Point2d(0, 0));
    const Point2d b = camera->screenToWorld(Point2d(camera->getViewWidth(), camera->getViewHeight()));
    const Point2d c = m_service->getBoundingBox().centerPt();
    const double s = m_overviewScale;
    const double aw = width(), ah = height();
    // World y grows upwards and pixel y downwards, hence the minus. With a 360 by 240 window,
    // scale 10, box centre (0, 0) and a view from (-500, 300) to (500, -300), the result is l 130,
    // t 90, w 100, h 60.
    double l = aw / 2 + (a.x - c.x) / s, t = ah / 2 - (a.y - c.y) / s;
    double w = (b.x - a.x) / s, h = (a.y - b.y) / s;
    if (l <= 1) {
        // The width loses what the left edge gains, so the right edge stays put: l -20 with w 100
        // becomes l 1 with w 79.
        w -= 1 - l;
        l = 1;
    }
    if (t <= 1) {
        h -= 1 - t;
        t = 1;
    }
    w = qMax(w, 10.0);
    h = qMax(h, 10.0);
    if (l + w >= aw)
        w = aw - 1 - l;
    if (t + h >= ah)
        h = ah - 1 - t;
    return QRectF(l, t, w, h);
}

void GAerialViewForm::paintEvent(QPaintEvent*)
{
    // This must run before viewRect below, which divides by the scale set here. The rectangle is
    // worked out anew on each paint, so a camera move alone needs no new pixmap.
    if (!m_pixmap || m_stale)
        drawOverview();
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_pixmap);
    painter.setPen(QColor(0xFFFFFF));
    painter.drawRect(rect());
    painter.setPen(QPen(QColor(0x00FF00), 2));
    painter.drawRect(viewRect());
}

void GAerialViewForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_stale = true;
    repaint();
}

void GAerialViewForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_service)
        return;
    ISceneCamera* camera = m_service->getCamera();
    const Point2d c = m_service->getBoundingBox().centerPt();
    const double s = m_overviewScale;
    // The inverse of the mapping in viewRect: at scale 10 around (0, 0), a click at (230, 70) in a
    // 360 by 240 window gives world (500, 500).
    const Point2d p(c.x + (event->pos().x() - width() / 2.0) * s,
                    c.y + (height() / 2.0 - event->pos().y()) * s);
    const Point2d m = camera->screenToWorld(Point2d(camera->getViewWidth() / 2, camera->getViewHeight() / 2));
    camera->pan(-(p.x - m.x), -(p.y - m.y));
    if (parentWidget())
        parentWidget()->repaint();
}

void attachSceneService(ISceneService* service, GAerialViewForm* window)
{
    if (window)
        window->attach(service);
}

void placeAtViewerCorner(GAerialViewForm* window)
{
    QWidget* viewer = window ? window->parentWidget() : nullptr;
    if (!viewer)
        return;
    // The window is a top-level tool window: it is placed in global coordinates.
    const QRect v(viewer->mapToGlobal(QPoint(0, 0)), viewer->size());
    const int aw = window->width(), ah = window->height();
    QRect g;
    // QRect's setters move one edge and leave the opposite one, so right and bottom come first.
    // With the viewer's last pixel column at 999 and a width of 360, right is 998 and left 639.
    g.setRight(v.right() - 1);
    g.setBottom(v.bottom() - 1);
    g.setLeft(g.right() - aw + 1);
    g.setTop(g.bottom() - ah + 1);
    if (aw > viewer->width()) {
        g.setLeft(v.left() - 1);
        g.setRight(v.right() - 1);
    }
    window->setGeometry(g);
    window->setMaximumSize(viewer->width(), viewer->height());
    window->m_stale = true;
}
