/*
 * Shows one drawing at a time: a file is read into a database, a layout device is made for its
 * current layout, and paint events draw that device with QPainter. Opening a drawing and switching
 * its layout both go through doChangeLayout and end in zoomAll, which fits the camera and emits
 * cameraChanged. Changes of camera, layers or size mark the frame stale, and the next paint draws
 * it whole or in timed pieces. A null m_device means an empty viewer, and while the update counter
 * is raised paints show only the background. Reading, preparing a view and freeing a drawing can
 * run on workers.
 */
#include "viewers/TCADViewer.h"

#include "DisplayGeneration.h"
#include "DrawingColours.h"
#include "OdDbHostAppServices.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>

Q_LOGGING_CATEGORY(lcTCADViewer, "contrava.viewers.caddb")

using namespace caddb;

namespace {

// The services of the program to the database library; one for the process.
class MyServices : public OdDbSystemServices, public OdDbHostAppServices
{
};

std::atomic<int> s_initCount{0};
std::atomic<int> s_releases{0};

// The window's background, which paintGL starts with.
const QColor kBackground{QRgb(wqcad::DrawingColours::kViewBackground)};
// How long one piece of a progressive frame may draw before the window answers events again.
constexpr int kPieceMs = 40;

OdString toOdString(const QString& s)
{
    return OdString(s.toStdWString());
}

QString toQString(const OdString& s)
{
    return QString::fromStdWString(s.str());
}

} // namespace

TCADViewer::TTeighaInit* TCADViewer::s_TTeighaInit = nullptr;
QMutex TCADViewer::s_TTeighaInitMutex;

TCADViewer::TTeighaInit::TTeighaInit()
{
    static MyServices s_services; // lives until the process ends
    m_services = &s_services;
    odInitialize(&s_services);
    s_initCount.fetch_add(1);
}

TCADViewer::TTeighaInit* TCADViewer::teighaInit()
{
    // Viewers on the GUI thread and reads on workers may come first: the pointer is only read locked.
    QMutexLocker lock(&s_TTeighaInitMutex);
    // Made once and not deleted in this class, so the returned pointer stays valid after the lock
    // is dropped.
    if (!s_TTeighaInit)
        s_TTeighaInit = new TTeighaInit;
    return s_TTeighaInit;
}

int TCADViewer::releasesRunning()
{
    return s_releases.load();
}

void TCADViewer::releaseDrawing()
{
    // close and the destructor both come here, so a second call on an empty viewer must cost
    // nothing and start no worker.
    if (!m_device && !m_database)
        return;
    // A drawing of a million entities takes long to free: a worker drops the viewer's references, so
    // the window answers on while the last of them frees it.
    s_releases.fetch_add(1);
    // The count is raised before the job is queued, so releasesRunning also covers drawings still
    // waiting for a thread; the worker lowers it after both references are gone.
    QThreadPool::globalInstance()->start(
        [device = std::move(m_device), database = std::move(m_database)]() mutable {
            device.release();
            database.release();
            s_releases.fetch_sub(1);
        });
    m_device.release();
    m_database.release();
}

int TCADViewer::teighaInitCount()
{
    return s_initCount.load();
}

TCADViewer::TCADViewer(QWidget* parent) : QWidget(parent)
{
    teighaInit();
    // Qt no longer clears the widget before a paint, so each path through paintEvent has to cover
    // the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_emptyNote = new QLabel(tr("no entities in this layout"), this);
    m_emptyNote->setObjectName(QStringLiteral("EmptyLayoutNote"));
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setStyleSheet(QStringLiteral("color: rgb(200, 200, 200); background: transparent;"));
    // Lets presses, drags and the wheel pass through the note, which covers the whole viewer, to
    // the viewer beneath.
    m_emptyNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyNote->hide();
    updateCursor();
}

TCADViewer::~TCADViewer()
{
    releaseDrawing();
}

TCADViewer::UpdateBracket::UpdateBracket(TCADViewer* viewer) : m_viewer(viewer)
{
    if (m_viewer)
        m_viewer->beginUpdate();
}

TCADViewer::UpdateBracket::~UpdateBracket()
{
    if (!m_viewer)
        return;
    m_viewer->endUpdate();
    // With nested brackets the counter goes 2, 1, 0, and only the step to 0 repaints.
    if (!m_viewer->isUpdating())
        m_viewer->updateGL();
}

OdDbDatabasePtr TCADViewer::readDatabase(const QString& file, QString* error)
{
    return readDatabase(file, error, std::function<bool(int)>());
}

OdDbDatabasePtr TCADViewer::readDatabase(const QString& file, QString* error,
                                         const std::function<bool(int percent)>& progress)
{
    try {
        MyServices* services = static_cast<MyServices*>(teighaInit()->services());
        services->setXDWGFADECTL(0);
        // An empty function tests false, which is how the overload without progress gets the plain
        // read.
        if (progress)
            return services->readFile(toOdString(file), progress);
        return services->readFile(toOdString(file), false, false, Oda::kShareDenyNo, OdString());
    } catch (const OdError& e) {
        // The caller says that the file cannot be opened; the reason is what it lacks.
        if (error)
            *error = QString::fromStdString(
                e.code() == eCantOpenFile && !e.detail().empty() ? e.detail() : e.description());
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    // Reached after either handler, so a failed read gives null instead of an exception, also on a
    // worker.
    return OdDbDatabasePtr();
}

void TCADViewer::fail(const QString& reason)
{
    m_error = reason;
    qCWarning(lcTCADViewer).noquote() << reason;
}

bool TCADViewer::open(const QString& file)
{
    beginUpdate();
    // The old drawing is let go before the read, so a file that fails leaves the viewer empty.
    // setDatabase closes again, which finds nothing to free.
    close();
    QString error;
    const OdDbDatabasePtr db = readDatabase(file, &error);
    endUpdate();
    if (!db) {
        fail(tr("Open drawing file %1 failed: %2").arg(file, error));
        update();
        return false;
    }
    return setDatabase(db, file);
}

OdGsLayoutHelperPtr TCADViewer::prepareView(const OdDbDatabasePtr& database)
{
    if (!database)
        return OdGsLayoutHelperPtr();
    try {
        OdGsLayoutHelperPtr device = OdGsLayoutHelper::setupActiveLayoutViews(database.get());
        device->prepare();
        return device;
    } catch (const std::exception& e) {
        qCWarning(lcTCADViewer).noquote()
            << "The view of" << database->getFilename() << "cannot be made ahead:" << e.what();
    }
    return OdGsLayoutHelperPtr();
}

bool TCADViewer::setDatabase(const OdDbDatabasePtr& database, const QString& file,
                             const OdGsLayoutHelperPtr& prepared)
{
    // Handed over in a member because doChangeLayout takes it from there; released below in case
    // setDatabase failed before that point.
    m_prepared = prepared;
    const bool shown = setDatabase(database, file);
    m_prepared.release();
    return shown;
}

bool TCADViewer::setDatabase(const OdDbDatabasePtr& database, const QString& file)
{
    beginUpdate();
    close();
    m_error.clear();
    if (!database) {
        endUpdate();
        fail(tr("Open drawing file %1 failed: no drawing").arg(file));
        return false;
    }
    try {
        QStringList names;
        for (const OdDbObjectId& id : database->getLayoutIds()) {
            const OdDbLayoutPtr layout = id.safeOpenObject();
            const QString name = toQString(layout->getLayoutName());
            if (!names.contains(name))
                names.append(name);
        }
        const OdDbLayoutPtr active = database->findActiveLayout().safeOpenObject();
        const QString current = toQString(active->getLayoutName());
        // May throw, so the database, names and file name are stored only after it has succeeded;
        // until then they stay as close left them.
        m_device = doChangeLayout(database, current);
        m_database = database;
        m_layoutNames = names;
        m_fileName = file;
    } catch (const std::exception& e) {
        m_device.release();
        endUpdate();
        fail(tr("Open drawing file %1 failed: %2").arg(file, QString::fromUtf8(e.what())));
        update();
        return false;
    }
    endUpdate();
    updateEmptyLayoutNote();
    zoomAll();
    return true;
}

void TCADViewer::close()
{
    releaseDrawing();
    m_layoutNames.clear();
    m_currentLayout.clear();
    m_fileName.clear();
    m_frame = QImage();
    updateEmptyLayoutNote();
    updateGL();
}

void TCADViewer::updateEmptyLayoutNote()
{
    bool empty = false;
    if (m_device) {
        const OdDbLayoutPtr layout = m_device->layoutId().openObject();
        const OdDbBlockTableRecordPtr block =
            layout ? OdDbBlockTableRecordPtr(layout->getBlockTableRecordId().openObject())
                   : OdDbBlockTableRecordPtr();
        empty = !block || block->newIterator()->done();
    }
    m_emptyNote->setGeometry(rect());
    m_emptyNote->setVisible(empty);
}

QString TCADViewer::emptyLayoutNote() const
{
    // isVisible would be false while the viewer itself is hidden; isVisibleTo asks only about the
    // note within it.
    return m_emptyNote->isVisibleTo(this) ? m_emptyNote->text() : QString();
}

void TCADViewer::setProgressivePaint(bool on)
{
    m_progressive = on;
    m_frame = QImage();
    updateGL();
}

QStringList TCADViewer::getLayoutNames(const QString&, bool)
{
    return m_layoutNames;
}

QString TCADViewer::getCurrentLayoutName()
{
    return m_currentLayout;
}

OdGsLayoutHelperPtr TCADViewer::doChangeLayout(const OdDbDatabasePtr& database, const QString& layout)
{
    // Has to come first: findActiveLayout and setupActiveLayoutViews below go by the database's
    // current layout.
    database->setCurrentLayout(toOdString(layout));
    OdGsLayoutHelperPtr device;
    // A prepared view of another database or layout would show the wrong drawing, so it is taken
    // only when both match. It is dropped below either way, which limits it to one use.
    if (m_prepared && m_prepared->database() == database.get() &&
        m_prepared->layoutId() == database->findActiveLayout())
        device = m_prepared;
    else
        device = OdGsLayoutHelper::setupActiveLayoutViews(database.get());
    m_prepared.release();
    const ODCOLORREF background = ODRGB(kBackground.red(), kBackground.green(), kBackground.blue());
    device->setLogicalPalette(&background, 1);
    device->setBackgroundColor(background);
    device->onSize(OdGsDCRect(0, width(), height(), 0));
    m_currentLayout = layout;
    return device;
}

bool TCADViewer::changeToLayout(const QString& name)
{
    if (name == getCurrentLayoutName())
        return true;
    if (!m_database) {
        fail(tr("No drawing is open to show the layout %1").arg(name));
        return false;
    }
    const QString previous = m_currentLayout;
    beginUpdate();
    try {
        // m_device is assigned only when doChangeLayout returns, so on a throw the old view is
        // still there to show.
        m_device = doChangeLayout(m_database, name);
    } catch (const std::exception& e) {
        // The layout stays what it was, in the database as on the screen.
        try {
            // doChangeLayout may have switched the database already. A second failure here is
            // swallowed so that the first reason is the one reported.
            m_database->setCurrentLayout(toOdString(previous));
        } catch (const std::exception&) {
        }
        m_currentLayout = previous;
        endUpdate();
        fail(tr("Layout %1 of %2 cannot be shown: %3").arg(name, m_fileName, QString::fromUtf8(e.what())));
        return false;
    }
    endUpdate();
    updateEmptyLayoutNote();
    zoomAll();
    return true;
}

QList<TCADLayerData> TCADViewer::getLayers()
{
    QList<TCADLayerData> out;
    if (!m_database)
        return out;
    const OdDbLayerTablePtr table = m_database->getLayerTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        const OdDbLayerTableRecordPtr layer = it->getRecord();
        const OdCmColor c = layer->color();
        // A frozen layer is listed as off: it is not shown, and turning it on thaws it.
        out.append(TCADLayerData(toQString(layer->getName()), QColor(c.red(), c.green(), c.blue(), 255).rgb(),
                                 layer->isVisible()));
    }
    return out;
}

OdDbLayerTableRecord* TCADViewer::findLayer(const QString& name)
{
    if (!m_database)
        return nullptr;
    const OdDbLayerTablePtr table = m_database->getLayerTableId().safeOpenObject();
    const OdDbObjectId id = table->getAt(toOdString(name));
    return id.isNull() ? nullptr : OdDbLayerTableRecord::cast(id.openObject().get());
}

void TCADViewer::setLayerIsOff(const QString& name, bool off)
{
    if (OdDbLayerTableRecord* layer = findLayer(name)) {
        layer->setIsOff(off);
        // Turning a layer off leaves its frozen flag alone; turning it on clears it, since a
        // frozen layer would still not be shown.
        if (!off && layer->isFrozen())
            layer->setIsFrozen(false);
        updateGL();
    }
}

void TCADViewer::setPanEnable(bool enable)
{
    m_panEnable = enable;
    updateCursor();
}

QString TCADViewer::fileName()
{
    return m_fileName;
}

OdGsView* TCADViewer::getActiveTopGsView()
{
    return m_device ? m_device->activeView() : nullptr;
}

void TCADViewer::zoomAll()
{
    OdGsView* view = getActiveTopGsView();
    if (!view)
        return;
    resizeGL(width(), height());
    const OdDbLayoutPtr layout = m_device->layoutId().openObject();
    const OdDbBlockTableRecordPtr block =
        layout ? OdDbBlockTableRecordPtr(layout->getBlockTableRecordId().openObject())
               : OdDbBlockTableRecordPtr();
    OdGeExtents3d ext;
    // Without extents the camera stays where it is, yet the frame is still redrawn and followers
    // are told.
    if (block && block->getGeomExtents(ext) == eOk) {
        // A little margin round the drawing.
        const OdGePoint3d c((ext.minPoint().x + ext.maxPoint().x) / 2,
                            (ext.minPoint().y + ext.maxPoint().y) / 2, 0.0);
        // For x from 0 to 100, c is 50 and half is 100 * 0.51 = 51, so the view covers -1 to 101.
        const OdGeVector3d half = (ext.maxPoint() - ext.minPoint()) * (1.02 / 2);
        view->zoomExtents(c - half, c + half);
    }
    m_device->invalidate();
    updateGL();
    emit cameraChanged(view);
}

bool TCADViewer::getUcsPlane(OdGePlane& plane, const OdGeVector3d*)
{
    // Drawings are flat: the user coordinate system is the XY plane.
    plane.set(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
    return true;
}

bool TCADViewer::eyesTo(const QPoint& point, int flags, OdGePoint3d& out, const OdGePlane* plane)
{
    OdGsView* view = getActiveTopGsView();
    if (!view)
        return false;
    OdGePoint3d q(point.x(), point.y(), 0.0);
    // The inverse takes a pixel back to eye coordinates; z = 0 then puts it on the view plane, and
    // eyeToWorldMatrix turns it into a world point.
    q = (view->screenMatrix() * view->projectionMatrix()).inverse() * q;
    q.z = 0.0;
    q = view->eyeToWorldMatrix() * q;
    if (flags & 2) {
        out = q;
        return true;
    }
    OdGePlane ucs;
    if (!plane) {
        getUcsPlane(ucs);
        plane = &ucs;
    }
    // Slides the point along the line of sight until it meets the plane. When they do not meet,
    // the result is false and the mouse handlers return early.
    return plane->intersectWith(OdGeLine3d(q, view->position() - view->target()), out, OdGeContext::gTol);
}

bool TCADViewer::wcsToScreen(const OdGePoint3d& world, OdGePoint2d& out)
{
    out = OdGePoint2d(0, 0);
    OdGsView* view = getActiveTopGsView();
    if (!view)
        return false;
    const OdGePoint3d t = view->target();
    const OdGeVector3d dir = view->position() - view->target();
    const OdGeVector3d up = view->upVector();
    // Seen from above with up (0, 1, 0) and target (10, 0, 0), right is (1, 0, 0), so the world
    // point (13, 4, 0) gives (3, 4).
    const OdGeVector3d right = up.crossProduct(dir).normal();
    const OdGeVector3d d = world - t; // the view keeps no offset of its own: the origin is its target
    out = OdGePoint2d(d.dotProduct(right), d.dotProduct(up));
    return true;
}

void TCADViewer::onCameraChanged(OdGsView* pGsView)
{
    OdGsView* view = getActiveTopGsView();
    if (!view || !pGsView || view == pGsView)
        return;
    // cameraChanged is not emitted here, so two viewers connected to each other in both directions
    // do not call back and forth for ever.
    view->setView(pGsView->position(), pGsView->target(), pGsView->upVector(), pGsView->fieldWidth(),
                  pGsView->fieldHeight(), OdGsView::kParallel);
    m_device->invalidate();
    updateGL();
}

void TCADViewer::updateCursor()
{
    setCursor((m_leftPressed || m_middlePressed) ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    // A plain update and not updateGL: only the cursor changed, so a progressive frame keeps what
    // it has drawn.
    update();
}

void TCADViewer::initializeGL() {}

void TCADViewer::resizeGL(int w, int h)
{
    m_frameStale = true;
    if (m_device) {
        m_device->invalidate();
        m_device->onSize(OdGsDCRect(0, w, h, 0));
    }
}

void TCADViewer::paintGL()
{
    if (isUpdating() || !m_painter)
        return;
    if (m_progressive && m_device) {
        paintInPieces();
        return;
    }
    m_painter->fillRect(rect(), kBackground);
    if (!m_device)
        return;
    m_device->invalidate();
    m_device->setPaintTarget(m_painter);
    m_device->update();
    m_device->setPaintTarget(nullptr);
}

void TCADViewer::paintInPieces()
{
    const qreal ratio = devicePixelRatioF();
    const QSize size = this->size() * ratio;
    // Any of three things restarts the frame: a stale mark, another size, or a new display
    // generation. Otherwise drawing goes on from m_cursor over what the earlier pieces left.
    if (m_frameStale || m_frame.size() != size || m_frameGeneration != DisplayGeneration::current()) {
        m_frame = QImage(size, QImage::Format_RGB32);
        m_frame.setDevicePixelRatio(ratio);
        m_frame.fill(kBackground);
        m_cursor = GsDrawCursor();
        m_frameStale = false;
        m_frameComplete = false;
        m_frameGeneration = DisplayGeneration::current();
    }
    if (!m_frameComplete) {
        QPainter painter(&m_frame);
        m_device->invalidate();
        m_device->setPaintTarget(&painter);
        // m_cursor carries the position from one piece to the next. While the frame is unfinished
        // the timer asks for another paint with update, since updateGL would mark the frame stale
        // and start it over each time.
        m_frameComplete = m_device->updateSome(m_cursor, QDeadlineTimer(kPieceMs));
        m_device->setPaintTarget(nullptr);
        // The next piece after the events that waited for this one.
        if (!m_frameComplete)
            QTimer::singleShot(0, this, [this] { update(); });
    }
    m_painter->drawImage(QPointF(0, 0), m_frame);
}

void TCADViewer::paintEvent(QPaintEvent*)
{
    if (!m_initialized) {
        m_initialized = true;
        initializeGL();
        resizeGL(width(), height());
    }
    QPainter painter(this);
    if (isUpdating()) {
        // Nothing half-made is drawn; the window keeps its background.
        painter.fillRect(rect(), kBackground);
        return;
    }
    m_painter = &painter;
    paintGL();
    m_painter = nullptr;
}

void TCADViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_emptyNote->setGeometry(rect());
    if (!m_initialized) {
        m_initialized = true;
        initializeGL();
    }
    resizeGL(width(), height());
}

void TCADViewer::mousePressEvent(QMouseEvent* event)
{
    m_leftPressed = event->button() == Qt::LeftButton;
    m_middlePressed = event->button() == Qt::MiddleButton;
    if (OdGsView* view = getActiveTopGsView()) {
        OdGePoint3d p;
        if (!eyesTo(event->pos(), 0, p))
            return;
        // The anchor is the grabbed world point relative to the camera, which mouseMoveEvent
        // compares with the point now under the cursor.
        m_storedEye = view->position();
        m_panAnchor = p - m_storedEye;
    }
    updateCursor();
}

void TCADViewer::mouseMoveEvent(QMouseEvent* event)
{
    OdGsView* view = getActiveTopGsView();
    if (!view || !(m_panEnable || m_middlePressed))
        return;
    OdGePoint3d p;
    if (!eyesTo(event->pos(), 0, p))
        return;
    const OdGeVector3d diff = p - m_storedEye;
    // With the camera at x = 0 and the grab at 10, moving to 12 gives diff 12 and v = -2, so the
    // camera goes to -2 and point 10 lies under the cursor again.
    const OdGeVector3d v = m_panAnchor - diff;
    m_panAnchor = diff;
    // dolly works in eye axes, so the world vector is turned by the viewing matrix first.
    view->dolly(view->viewingMatrix() * v);
    m_storedEye = view->position();
    m_device->invalidate();
    updateGL();
    emit cameraChanged(view);
}

void TCADViewer::mouseReleaseEvent(QMouseEvent*)
{
    m_leftPressed = false;
    m_middlePressed = false;
    updateCursor();
}

void TCADViewer::mouseDoubleClickEvent(QMouseEvent*)
{
    zoomAll();
}

void TCADViewer::zoomAbout(OdGsView* view, const OdGePoint3d& p, double factor)
{
    // The matrices are read at each call, so the same pixel distance converts at the scale before
    // the zoom in the first dolly and after it in the second.
    const auto toEye = [view](const OdGePoint3d& a, const OdGePoint3d& b) {
        const OdGeMatrix3d inv = (view->screenMatrix() * view->projectionMatrix()).inverse();
        return inv * OdGeVector3d(b.x - a.x, b.y - a.y, 0.0);
    };
    const OdGeMatrix3d w2d = view->worldToDeviceMatrix();
    const OdGePoint3d pd = w2d * p, ed = w2d * view->position();
    // Moves the camera over p, zooms, and moves back by the same pixels. With p 100 pixels right
    // of the centre at 1 unit per pixel and factor 4/3, the moves are +100 and -75 units; p then
    // lies 75 units off centre at 0.75 units per pixel, again 100 pixels.
    view->dolly(toEye(ed, pd));
    view->zoom(factor);
    view->dolly(toEye(pd, ed));
}

void TCADViewer::wheelEvent(QWheelEvent* event)
{
    OdGsView* view = getActiveTopGsView();
    if (!view)
        return;
    // The factors are reciprocal, 4/3 * 0.75 = 1, so a step back undoes a step forward.
    const double factor = event->angleDelta().y() > 0 ? 4.0 / 3.0 : 0.75;
    OdGePoint3d p;
    if (!eyesTo(event->position().toPoint(), 0, p))
        return;
    zoomAbout(view, p, factor);
    updateGL();
    emit cameraChanged(view);
}
