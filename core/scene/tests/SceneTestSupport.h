#pragma once

#include "geometry/Box2d.h"
#include "model/GCadModel.h"

#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <memory>

class GSceneCamera;
class ICadEdo;
class QGuiApplication;
class QPainter;
struct GRenderContext;

namespace scenetest {

// The application object of the scene tests (offscreen), made on first use.
QGuiApplication* app();

// Adds entities to a model, with a layer of the given name made on first use.
class ModelBuilder
{
public:
    explicit ModelBuilder(ICadModel& model) : m_model(model) {}

    ICadEdo* line(double x1, double y1, double x2, double y2);
    ICadEdo* arc(double cx, double cy, double r, double a0, double a1);
    ICadEdo* circle(double cx, double cy, double r);
    // A text with its box laid out by hand: left-bottom (x, y), the given height and width.
    ICadEdo* text(const QString& s, double x, double y, double height, double width);
    ICadEdo* hatch(const QVector<QPointF>& loop, bool solid);

    // Layer of the next entities; a name not known to the model's table is added to it.
    ModelBuilder& onLayer(const QString& name, bool addToTable = true);
    ModelBuilder& colour(int rgb)
    {
        m_colour = rgb;
        return *this;
    }

private:
    ICadEdo* add(ICadEdo* e);

    ICadModel& m_model;
    int m_layer = 0;
    int m_colour = 0xFFFFFF;
};

// One recorded paint call.
struct PaintCall
{
    enum Kind
    {
        Lines,
        Polygon,
        Polyline,
        Points,
        Text,
        Other
    } kind;
    QVector<QLineF> lines;
    QPolygonF polygon; // also the points of a Points call
    QString text;
    QPen pen;
    QBrush brush;
    QTransform transform;
};

// A paint device whose engine records what is drawn, untransformed, with the state of each call.
class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(int width = 800, int height = 600);
    ~RecordingDevice() override;
    QPaintEngine* paintEngine() const override;

    const QVector<PaintCall>& calls() const;
    QVector<PaintCall> callsOf(PaintCall::Kind kind) const;
    // Every line drawn, in order.
    QVector<QLineF> allLines() const;
    void clear();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_width, m_height;
    std::unique_ptr<QPaintEngine> m_engine;
};

// Lines equal within 1e-9 in every coordinate.
bool sameLine(const QLineF& a, const QLineF& b, double tol = 1e-9);

// A camera over a w x h view showing centre (cx, cy) at scale s (world units per pixel).
void aim(GSceneCamera& cam, int w, int h, double s, double cx, double cy);
// The context of a draw of the camera's whole view with the painter.
GRenderContext contextFor(QPainter* p, GSceneCamera& cam);

// The shared corpus file, or an empty string when the corpus is absent.
QString corpusFile(const QString& relative);

} // namespace scenetest
