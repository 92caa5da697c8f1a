#pragma once

// Paper-space viewports written out for the tests: the VIEWPORT entity, and a layout whose viewports each
// cut one model text from another side.

#include "DxfFixture.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <vector>

struct ViewportSpec
{
    int id = 2;
    double cx = 0, cy = 0, width = 10, height = 10;
    double viewX = 0, viewY = 0, viewHeight = 10, twist = 0;
    int status = 1;
    int flags = 0;
    QByteArray frozen;   // handle of a layer the viewport freezes
    QByteArray boundary; // handle of its clip boundary
};

inline QByteArray viewport(const ViewportSpec& v)
{
    static int serial = 0;
    QByteArray out = G(0, "VIEWPORT") + G(5, "V" + QByteArray::number(++serial)) + G(67, 1) + G(8, "0") +
                     G(100, "AcDbViewport") + G(10, v.cx) + G(20, v.cy) + G(30, 0.0) + G(40, v.width) +
                     G(41, v.height) + G(68, v.status) + G(69, v.id) + G(12, v.viewX) + G(22, v.viewY) +
                     G(16, 0.0) + G(26, 0.0) + G(36, 1.0) + G(17, 0.0) + G(27, 0.0) + G(37, 0.0) +
                     G(45, v.viewHeight) + G(51, v.twist);
    if (!v.frozen.isEmpty())
        out += G(331, v.frozen);
    if (!v.boundary.isEmpty())
        out += G(340, v.boundary);
    return out + G(90, v.flags);
}

// The layout "Layout1": five viewports at scale 1 onto one red model text "MMMMMM", 10 high, standing on
// the origin (about 60 wide). Each viewport shows the model moved by its offset on the paper and cuts the
// text from one side: from the right and from the top with its insertion point inside, from the left and
// from the bottom with it outside, and along the slanted side of a triangular clip boundary.
namespace cuttexts {

struct Window
{
    const char* side;
    QPolygonF outline; // on the paper
};

inline const std::vector<Window>& windows()
{
    static const std::vector<Window> w = [] {
        auto rect = [](double x0, double y0, double x1, double y1) {
            return QPolygonF({QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)});
        };
        return std::vector<Window>{
            {"right", rect(-10, -10, 20, 20)},
            {"left", rect(110, -10, 140, 20)},
            {"top", rect(-10, 90, 100, 105)},
            {"bottom", rect(-10, 145, 100, 160)},
            {"slanted", QPolygonF({QPointF(-10, 190), QPointF(100, 190), QPointF(-10, 215)})},
        };
    }();
    return w;
}

// Where the paper lies, with room around the viewports.
inline QRectF paper()
{
    return QRectF(QPointF(-20, -20), QPointF(150, 225));
}

inline QByteArray drawing()
{
    DxfParts p;
    p.entities = G(0, "TEXT") + G(8, "0") + G(62, 1) + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 10.0) +
                 G(1, "MMMMMM");
    // The layout's own paper-space view shows nothing of the model.
    ViewportSpec own;
    own.id = 1;
    own.cx = 65;
    own.cy = 100;
    own.width = own.height = own.viewHeight = 300;
    p.entities += viewport(own);
    // Paper x0, y0, x1, y1 and the offset from the model to the paper.
    const double views[5][6] = {{-10, -10, 20, 20, 0, 0},
                                {110, -10, 140, 20, 100, 0},
                                {-10, 90, 100, 105, 0, 100},
                                {-10, 145, 100, 160, 0, 140},
                                {-10, 190, 100, 215, 0, 200}};
    for (int i = 0; i < 5; ++i) {
        const double* v = views[i];
        ViewportSpec s;
        s.id = 2 + i;
        s.cx = (v[0] + v[2]) / 2;
        s.cy = (v[1] + v[3]) / 2;
        s.width = v[2] - v[0];
        s.height = s.viewHeight = v[3] - v[1];
        s.viewX = s.cx - v[4];
        s.viewY = s.cy - v[5];
        if (i == 4) {
            s.flags = 0x10000; // cut to its boundary
            s.boundary = "C1";
            p.entities += G(0, "LWPOLYLINE") + G(5, "C1") + G(67, 1) + G(8, "0") + G(90, 3) + G(70, 1) +
                          G(10, -10.0) + G(20, 190.0) + G(10, 100.0) + G(20, 190.0) + G(10, -10.0) +
                          G(20, 215.0);
        }
        p.entities += viewport(s);
    }
    return dxf(p);
}

} // namespace cuttexts
