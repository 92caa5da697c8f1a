#pragma once

#include <QColor>
#include <QLineF>
#include <QPolygonF>
#include <QString>

#include "OdGsView.h"

#include <cstdint>
#include <vector>

class QDeadlineTimer;
class QPainter;
class QTransform;

namespace caddb {

class OdDbEntity;
class OdDbLayerTableRecord;
class OdGiDrawable;

// The picture of a view's drawables, made once: every entity's chords in world coordinates, grouped by
// layer and colour so that a frame is a few QPainter::drawLines calls. Colours are taken again when
// something changed them; layers are asked at each frame.
class GsDrawList
{
public:
    void clear();
    // Tessellates the drawables (entities, or blocks of entities).
    void build(const std::vector<const OdGiDrawable*>& drawables);
    bool isBuilt() const { return m_built; }
    // Groups the lines by layer and colour as they are now (draw does it when something changed).
    void prepare();
    // Draws through the world-to-device transform, leaving out what lies on layers that are off.
    void draw(QPainter& painter, const QTransform& worldToDevice);
    // The same from where the cursor stands until the deadline; true when the picture is drawn whole.
    bool drawSome(QPainter& painter, const QTransform& worldToDevice, GsDrawCursor& at,
                  const QDeadlineTimer& deadline);
    size_t lineCount() const { return m_lines.size(); }

private:
    struct Run
    {
        const OdDbEntity* entity;
        OdDbLayerTableRecord* layer;
        uint32_t rgb;
        uint32_t begin, end;
    };
    struct Group
    {
        OdDbLayerTableRecord* layer;
        QColor color;
        std::vector<QLineF> lines;
    };
    struct Fill
    {
        const OdDbEntity* entity;
        OdDbLayerTableRecord* layer;
        uint32_t rgb;
        QPolygonF polygon;
    };
    struct Text
    {
        const OdDbEntity* entity;
        OdDbLayerTableRecord* layer;
        uint32_t rgb;
        QString text;
        double x, y, height, rotation;
        int hAlign, vAlign;
    };

    void addEntity(const OdDbEntity* e);
    void regroup();
    static uint32_t colorOf(const OdDbEntity* e, uint32_t own);
    bool drawLines(QPainter& painter, GsDrawCursor& at, const QDeadlineTimer& deadline);
    bool drawFills(QPainter& painter, GsDrawCursor& at, const QDeadlineTimer& deadline);
    bool drawTexts(QPainter& painter, const QTransform& worldToDevice, GsDrawCursor& at,
                   const QDeadlineTimer& deadline);
    static void drawText(QPainter& painter, const QTransform& worldToDevice, const Text& t, double px);

    bool m_built = false;
    uint64_t m_generation = 0;
    std::vector<QLineF> m_lines;
    std::vector<Run> m_runs;
    std::vector<Group> m_groups;
    std::vector<Fill> m_fills;
    std::vector<Text> m_texts;
};

} // namespace caddb
