#pragma once

// Where a view drew the layout of cuttexts::drawing(): the inked pixels inside each viewport and beyond
// them all.

#include "ViewportFixture.h"

#include <QImage>
#include <QLineF>
#include <QString>

#include <cmath>
#include <functional>

namespace cuttexts {

struct Ink
{
    std::vector<int> inside; // per window
    int beyond = 0;          // outside every window, more than the margin from its edges
    QPoint firstBeyond;
};

// toPixel: a point on the paper to the picture's pixel. Pixels other than the background colour are ink.
inline Ink inkOf(const QImage& shot, const std::function<QPointF(const QPointF&)>& toPixel, QRgb background,
                 double margin = 2.5)
{
    std::vector<QPolygonF> outlines;
    for (const Window& w : windows()) {
        QPolygonF device;
        for (const QPointF& p : w.outline)
            device.append(toPixel(p));
        outlines.push_back(device);
    }
    auto near = [margin](const QPolygonF& poly, const QPointF& p) {
        for (int i = 0; i < poly.size(); ++i) {
            const QLineF edge(poly[i], poly[(i + 1) % poly.size()]);
            const QPointF d = edge.p2() - edge.p1();
            const double len2 = d.x() * d.x() + d.y() * d.y();
            double t = len2 > 0 ? ((p - edge.p1()).x() * d.x() + (p - edge.p1()).y() * d.y()) / len2 : 0.0;
            t = std::max(0.0, std::min(1.0, t));
            if (QLineF(p, edge.pointAt(t)).length() <= margin)
                return true;
        }
        return false;
    };
    Ink ink;
    ink.inside.assign(outlines.size(), 0);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) == background)
                continue;
            const QPointF p(x + 0.5, y + 0.5);
            bool placed = false;
            for (size_t w = 0; w < outlines.size(); ++w) {
                if (near(outlines[w], p)) {
                    placed = true;
                } else if (outlines[w].containsPoint(p, Qt::OddEvenFill)) {
                    ++ink.inside[w];
                    placed = true;
                }
            }
            if (!placed && ink.beyond++ == 0)
                ink.firstBeyond = QPoint(x, y);
        }
    }
    return ink;
}

// Pictures for the developer to look at, into the folder CONTRAVA_TEST_SHOTS names (when it is set).
inline void saveShot(const QImage& image, const QString& name)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name);
}

} // namespace cuttexts
