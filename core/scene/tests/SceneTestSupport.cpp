/*
 * Builds small drawings for the scene tests, aims cameras at them and records what is painted, so
 * that tests can check paint calls as well as pixels. ModelBuilder turns plain numbers into
 * entities with its current layer and colour and adds them to the model. aim sets up a camera,
 * contextFor derives the draw context from it, and a QPainter on a RecordingDevice sends its calls
 * to the RecordingEngine, which stores them for reading afterwards. The application object is
 * shared by the tests: app makes it on demand and a gtest environment deletes it at the end.
 */
#include "SceneTestSupport.h"

#include "CorpusData.h"

#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"
#include "scene/GRenderContext.h"
#include "scene/GSceneCamera.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextItem>

#include <gtest/gtest.h>

#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace scenetest {

namespace {

QGuiApplication* g_app = nullptr;
// QGuiApplication keeps a reference to argc and uses argv for its whole life, so these are globals
// and not locals of app().
int g_argc = 1;
char g_arg0[] = "HarlLib_scene_tests";
char* g_argv[] = {g_arg0, nullptr};

class AppEnvironment : public ::testing::Environment
{
public:
    // Runs after the tests, while main is still active, so the application is not left to static
    // destruction. With the pointer cleared, a later app() would make a new object.
    void TearDown() override
    {
        delete g_app;
        g_app = nullptr;
    }
};

// The initialiser registers the environment before main runs. gtest takes ownership, so it is not
// deleted here.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

class RecordingEngine : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from transforming or emulating primitives itself, so
    // the engine receives the coordinates as the caller gave them.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Nothing to track here: call() reads the state from the painter when something is drawn.
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawLines(const QLineF* lines, int count) override
    {
        PaintCall c = call(PaintCall::Lines);
        for (int i = 0; i < count; ++i)
            c.lines.append(lines[i]);
        calls.append(c);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // Only PolylineMode is an open line; the other modes describe closed shapes and are
        // recorded as Polygon.
        PaintCall c = call(mode == PolylineMode ? PaintCall::Polyline : PaintCall::Polygon);
        for (int i = 0; i < count; ++i)
            c.polygon.append(points[i]);
        calls.append(c);
    }
    void drawPoints(const QPointF* points, int count) override
    {
        PaintCall c = call(PaintCall::Points);
        for (int i = 0; i < count; ++i)
            c.polygon.append(points[i]);
        calls.append(c);
    }
    void drawTextItem(const QPointF&, const QTextItem& item) override
    {
        PaintCall c = call(PaintCall::Text);
        c.text = item.text();
        calls.append(c);
    }
    // Paths and pixmaps leave only an entry with the painter's state; their content is not kept.
    void drawPath(const QPainterPath&) override { calls.append(call(PaintCall::Other)); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override
    {
        calls.append(call(PaintCall::Other));
    }

    // Copies the pen, brush and transform as they are at this moment. It needs an active painter,
    // so it is called only from within the draw callbacks.
    PaintCall call(PaintCall::Kind kind) const
    {
        PaintCall c;
        c.kind = kind;
        c.pen = painter()->pen();
        c.brush = painter()->brush();
        c.transform = painter()->transform();
        return c;
    }

    QVector<PaintCall> calls;
};

} // namespace

QGuiApplication* app()
{
    if (!g_app)
        g_app = new QGuiApplication(g_argc, g_argv);
    return g_app;
}

// A known name just selects its layer. An unknown one is created and its id taken before the layer
// is either given to the table or deleted; in the second case the next entities carry an id that
// the table does not hold, which lets a test draw entities with a missing layer.
ModelBuilder& ModelBuilder::onLayer(const QString& name, bool addToTable)
{
    ICadLayers* layers = m_model.getLayers();
    ICadLayer* layer = layers->findByName(name);
    if (!layer) {
        layer = layers->createLayer(name);
        m_layer = layer->getId();
        if (addToTable)
            layers->addLayer(layer);
        else
            delete layer;
        return *this;
    }
    m_layer = layer->getId();
    return *this;
}

// The layer and colour are set before the model gets the entity. The same pointer is returned so
// that a test can go on using it.
ICadEdo* ModelBuilder::add(ICadEdo* e)
{
    e->setLayer(m_layer);
    e->setColor(m_colour);
    m_model.addEdo(e);
    return e;
}

ICadEdo* ModelBuilder::line(double x1, double y1, double x2, double y2)
{
    auto* e = dynamic_cast<ICadLineEdo*>(m_model.getCreator()->createEdo(EdoLine));
    e->setStartPoint(Point2d(x1, y1));
    e->setEndPoint(Point2d(x2, y2));
    return add(e);
}

ICadEdo* ModelBuilder::arc(double cx, double cy, double r, double a0, double a1)
{
    auto* e = dynamic_cast<ICadArcEdo*>(m_model.getCreator()->createEdo(EdoArc));
    e->getCenter() = Point2d(cx, cy);
    e->setRadius(r);
    e->setStartAngle(a0);
    e->setEndAngle(a1);
    return add(e);
}

ICadEdo* ModelBuilder::circle(double cx, double cy, double r)
{
    auto* e = dynamic_cast<ICadCircleEdo*>(m_model.getCreator()->createEdo(EdoCircle));
    e->getCenter() = Point2d(cx, cy);
    e->setRadius(r);
    return add(e);
}

ICadEdo* ModelBuilder::text(const QString& s, double x, double y, double height, double width)
{
    auto* e = dynamic_cast<ICadTextEdo*>(m_model.getCreator()->createEdo(EdoText));
    e->getText() = s;
    e->getPosition() = Point2d(x, y);
    e->getAlignPoint() = Point2d(x, y);
    e->setHeight(height);
    e->setTextWidth(width);
    // The box comes from the arguments and not from glyph measurements: a text at (30, 0), 2.5
    // high and 25 wide, gets the box from (30, 0) to (55, 2.5).
    e->setTextBox(Box2d(x, y, x + width, y + height));
    return add(e);
}

// Makes one loop with the points in the given order and adds no closing point, so a square given
// by four corners stays at four.
ICadEdo* ModelBuilder::hatch(const QVector<QPointF>& loop, bool solid)
{
    auto* e = dynamic_cast<ICadHatchEdo*>(m_model.getCreator()->createEdo(EdoHatch));
    auto* loops = new HarlDiffer::LoopSet();
    auto* l = new HarlDiffer::Loop();
    for (const QPointF& p : loop)
        l->push_back(Point2d(p.x(), p.y()));
    loops->push_back(l);
    e->setLoops(loops);
    e->setSolid(solid);
    return add(e);
}

RecordingDevice::RecordingDevice(int width, int height)
    : m_width(width), m_height(height), m_engine(new RecordingEngine())
{
}

RecordingDevice::~RecordingDevice() = default;

// The engine is the same for every painter opened on the device, so calls pile up over several
// draws until clear().
QPaintEngine* RecordingDevice::paintEngine() const
{
    return m_engine.get();
}

const QVector<PaintCall>& RecordingDevice::calls() const
{
    // The cast holds because the constructor puts a RecordingEngine there and nothing replaces it.
    return static_cast<RecordingEngine*>(m_engine.get())->calls;
}

QVector<PaintCall> RecordingDevice::callsOf(PaintCall::Kind kind) const
{
    QVector<PaintCall> out;
    for (const PaintCall& c : calls()) {
        if (c.kind == kind)
            out.append(c);
    }
    return out;
}

// The coordinates are those passed to the painter, without the recorded transform. Polylines are
// not included, as their points are stored in polygon.
QVector<QLineF> RecordingDevice::allLines() const
{
    QVector<QLineF> out;
    for (const PaintCall& c : calls())
        out += c.lines;
    return out;
}

void RecordingDevice::clear()
{
    static_cast<RecordingEngine*>(m_engine.get())->calls.clear();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        // A fixed resolution keeps sizes given in points independent of the machine's screen.
        return 96;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt asks for this ratio as a scaled integer; the bare factor stands for a ratio of 1, in
        // agreement with the case above.
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 1;
    }
}

// The direction counts: the same segment with its ends swapped is not equal.
bool sameLine(const QLineF& a, const QLineF& b, double tol)
{
    return std::abs(a.x1() - b.x1()) <= tol && std::abs(a.y1() - b.y1()) <= tol &&
           std::abs(a.x2() - b.x2()) <= tol && std::abs(a.y2() - b.y2()) <= tol;
}

QString corpusFile(const QString& relative)
{
    return corpusFileIfPresent(relative);
}

void aim(GSceneCamera& cam, int w, int h, double s, double cx, double cy)
{
    cam.setViewSize(w, h);
    cam.zoomToBox(Box2d(cx - 1, cy - 1, cx + 1, cy + 1));
    // The small box only centres the view; whatever scale that fit gave is divided out here. If it
    // was 0.01 and s is 0.1, the factor is 10.
    cam.zoomAt(s / cam.getScale(), cx, cy);
}

GRenderContext contextFor(QPainter* p, GSceneCamera& cam)
{
    const Point2d a = cam.screenToWorld(Point2d(0, 0));
    const Point2d b = cam.screenToWorld(Point2d(cam.getViewWidth(), cam.getViewHeight()));
    GRenderContext c;
    // The rectangle has y pointing down, so the world's y is negated. For 400 x 300 pixels at
    // scale 0.1 around (5, 0), a is (-15, 15) and b is (25, -15), which gives x -15, y -15, width
    // 40 and height 30.
    c.visibleRect = QRectF(a.x, -a.y, b.x - a.x, a.y - b.y);
    c.painter = p;
    // The context holds plain pointers, so the painter and camera must outlive its use.
    c.camera = &cam;
    return c;
}

} // namespace scenetest
