#pragma once

#include "CadDbExport.h"
#include "EntityPart.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>

namespace caddb {

// Where a text part is drawn. Every text is drawn with one font at one pixel size, scaled to the
// text's height and turned by its rotation, its baseline starting at origin(): the alignment point moved
// by the advance and the height that the alignment asks for. The extents take the box the glyphs
// cover from the same placement, so that a view fitted to them shows every text whole.
class CADDB_EXPORT TextPlacement
{
public:
    // Font pixels of one text height.
    static constexpr double kFontPixels = 100.0;

    TextPlacement(const EntityPart& part, const QString& text);

    // The font texts are measured and drawn with, at kFontPixels.
    static QFont font();

    // Start of the baseline, in world coordinates.
    QPointF origin() const { return m_origin; }
    // Reading direction, radians counter-clockwise.
    double angle() const { return m_angle; }
    // World units per font pixel.
    double unit() const { return m_unit; }
    // The corners, in world coordinates, of the box the glyphs cover.
    std::array<QPointF, 4> inkCorners() const;

private:
    QString m_text;
    QPointF m_origin;
    double m_angle = 0.0;
    double m_unit = 0.0;
    // Without a GUI application there is no font to measure with; a share of the height per character
    // stands in for the glyphs (nothing is drawn then).
    bool m_measured = false;
    double m_advance = 0.0;
};

} // namespace caddb
