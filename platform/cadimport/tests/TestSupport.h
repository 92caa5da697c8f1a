#pragma once

#include "DxfFixture.h"
#include "RecordCollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Writes a fixture drawing to a file and opens it.
constexpr double kPi = 3.14159265358979323846;

inline std::unique_ptr<Drawing> openFixture(const QByteArray& content, const char* name = "fixture.dxf")
{
    static int serial = 0;
    const QString path =
        writeTempFile(QString::number(++serial) + QLatin1Char('_') + QLatin1String(name), content);
    return std::make_unique<Drawing>(path);
}

inline std::vector<Rec> modelRecords(const QByteArray& content)
{
    auto d = openFixture(content);
    EXPECT_TRUE(d->ok()) << d->error().toStdString();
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
