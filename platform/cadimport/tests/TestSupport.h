/*
 * Shared helpers that take a test from DXF bytes to checked geometry. Content is written to a
 * numbered temporary file, opened as a Drawing and read back as records, whose vertices can then
 * be compared within 1e-9. Arc pieces given by a bulge can be sampled as points.
 */
#pragma once

#include "Affine2d.h"
#include "DxfFixture.h"
#include "RecordCollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Writes a fixture drawing to a file and opens it.
constexpr double kPi = 3.14159265358979323846;

inline std::unique_ptr<Drawing> openFixture(const QByteArray& content, const char* name = "fixture.dxf")
{
    // The counter gives each call its own file, such as 1_fixture.dxf, while the path still ends
    // with the given name.
    static int serial = 0;
    const QString path =
        writeTempFile(QString::number(++serial) + QLatin1Char('_') + QLatin1String(name), content);
    return std::make_unique<Drawing>(path);
}

inline std::vector<Rec> modelRecords(const QByteArray& content)
{
    auto d = openFixture(content);
    EXPECT_TRUE(d->ok()) << d->error().toStdString();
    // The records are returned by value, so they outlast the drawing that closes here.
    return d->records();
}

// The records of one kind, in order.
inline std::vector<Rec> ofKind(const std::vector<Rec>& recs, int kind)
{
    std::vector<Rec> out;
    for (const Rec& r : recs) {
        if (r.kind == kind)
            out.push_back(r);
    }
    return out;
}

// The record's vertices are these points, in order.
inline void expectVertices(const Rec& r, std::initializer_list<std::pair<double, double>> want)
{
    // Stops on a different count, so the loop cannot index past the vertices.
    ASSERT_EQ(r.vertices.size(), want.size());
    size_t i = 0;
    for (const auto& w : want) {
        EXPECT_NEAR(r.vertices[i].x, w.first, 1e-9) << "vertex " << i;
        EXPECT_NEAR(r.vertices[i].y, w.second, 1e-9) << "vertex " << i;
        ++i;
    }
}

#define EXPECT_PT(p, ex, ey)                                                                                 \
    do {                                                                                                     \
        EXPECT_NEAR((p).x, (ex), 1e-9);                                                                      \
        EXPECT_NEAR((p).y, (ey), 1e-9);                                                                      \
    } while (0)

// Points along the piece from a to b (a's bulge), ends included.
inline std::vector<wqcad::Vec2> pieceSamples(const Pt& a, const Pt& b, int n)
{
    std::vector<wqcad::Vec2> out;
    const double bulge = a.hasBulge ? a.bulge : 0.0;
    const double dx = b.x - a.x, dy = b.y - a.y, chord = std::hypot(dx, dy);
    if (bulge == 0.0 || chord == 0.0) {
        for (int i = 0; i <= n; ++i)
            out.push_back({a.x + dx * i / n, a.y + dy * i / n});
        return out;
    }
    // The bulge is the tangent of a quarter of the included angle, positive for counterclockwise:
    // 1 gives a half circle.
    const double included = 4 * std::atan(bulge);
    const double r = chord / (2 * std::fabs(std::sin(included / 2)));
    // Signed distance from the chord's middle to the centre, positive to the left of a to b. The
    // cosine turns negative beyond a half circle and moves the centre across the chord. From (0,
    // 0) to (2, 0) with bulge 1, r is 1, h is 0 and the middle sample is (1, -1).
    const double h = r * std::cos(included / 2) * (bulge > 0 ? 1 : -1);
    const double cx = (a.x + b.x) / 2 - dy / chord * h, cy = (a.y + b.y) / 2 + dx / chord * h;
    const double a0 = std::atan2(a.y - cy, a.x - cx);
    for (int i = 0; i <= n; ++i)
        out.push_back({cx + r * std::cos(a0 + included * i / n), cy + r * std::sin(a0 + included * i / n)});
    return out;
}
