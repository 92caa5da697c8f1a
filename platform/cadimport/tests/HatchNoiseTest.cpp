// Hatch patterns expand the same way for the same hatch saved by two programs: noise in the last digits of
// the boundary or the pattern values moves no piece by more than the noise, and adds, drops or splits none.

#include "HatchPatternFiller.h"
#include "TestSupport.h"

#include <algorithm>
#include <string>

namespace {

using wqcad::HatchPatternFiller;
using wqcad::HatchPatternLine;
using wqcad::Vec2;
using Loops = std::vector<std::vector<Vec2>>;

struct Pieces
{
    std::vector<Vec2> starts, ends;
};

Pieces expand(const Loops& loops, const std::vector<HatchPatternLine>& lines)
{
    Pieces p;
    EXPECT_TRUE(HatchPatternFiller::fill(loops, lines, p.starts, p.ends));
    return p;
}

// Relative noise of about 1e-9, different for every value it is given.
class Noise
{
public:
    explicit Noise(double relative) : relative_(relative) {}
    double operator()(double v)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(state_ >> 11) / 9007199254740992.0; // [0, 1)
        return v * (1.0 + relative_ * (2.0 * unit - 1.0));
    }

private:
    double relative_;
    uint64_t state_ = 12345;
};

// The same pieces in the same order, each end within tolerance of its twin.
void expectSamePieces(const Pieces& a, const Pieces& b, double tolerance)
{
    ASSERT_EQ(a.starts.size(), b.starts.size());
    double worst = 0.0;
    for (size_t i = 0; i < a.starts.size(); ++i) {
        worst = std::max({worst, std::hypot(a.starts[i].x - b.starts[i].x, a.starts[i].y - b.starts[i].y),
                          std::hypot(a.ends[i].x - b.ends[i].x, a.ends[i].y - b.ends[i].y)});
    }
    EXPECT_LE(worst, tolerance);
}

// A room whose walls lie on the lines and dash ends of the standard patterns at scale 2 (every spacing and
// period of the table divides 16.5), far from the origin, with an island on the lattice too.
Loops latticeRoom()
{
    return {{{990, 495}, {1023, 495}, {1023, 511.5}, {990, 511.5}},
            {{995.5, 500.5}, {1001, 500.5}, {995.5, 506}}};
}

TEST(HatchNoise, StandardPatternsExpandTheSameWithNoiseInEveryValue)
{
    const std::vector<std::string> names = HatchPatternFiller::standardPatternNames();
    ASSERT_GE(names.size(), 20u);
    struct Placement
    {
        double angle, scale;
        Loops loops;
    };
    const Placement placements[] = {
        {0.0, 2.0, latticeRoom()},
        {30.0, 1.3, {{{-20, -10}, {17, -10}, {17, 9}, {-20, 9}}}},
    };
    for (const std::string& name : names) {
        for (const Placement& at : placements) {
            SCOPED_TRACE(name + " at " + std::to_string(at.angle) + " degrees");
            const auto lines = HatchPatternFiller::standardPattern(name, at.angle, at.scale, false);
            ASSERT_FALSE(lines.empty());
            Noise noise(1e-9);
            Loops noisyLoops = at.loops;
            for (auto& loop : noisyLoops) {
                for (Vec2& p : loop)
                    p = {noise(p.x), noise(p.y)};
            }
            auto noisyLines = lines;
            for (HatchPatternLine& l : noisyLines) {
                l.angle = noise(l.angle);
                l.baseX = noise(l.baseX);
                l.baseY = noise(l.baseY);
                l.offsetX = noise(l.offsetX);
                l.offsetY = noise(l.offsetY);
                for (double& d : l.dashes)
                    d = noise(d);
            }
            const Pieces exact = expand(at.loops, lines), noisy = expand(noisyLoops, noisyLines);
            EXPECT_GT(exact.starts.size(), 50u);
            expectSamePieces(exact, noisy, 1e-9 * 1023 * 20);
        }
    }
}

// One family of horizontal lines 1 apart, dashes of 0.5 from x = 0 with gaps of 0.5.
std::vector<HatchPatternLine> halfDashes()
{
    HatchPatternLine l;
    l.offsetY = 1.0;
    l.dashes = {0.5, -0.5};
    return {l};
}

// A boundary exactly on a pattern line or on a dash end, then nudged by a few units of the last digit: the
// old expansion dropped the line along the bottom edge, drew a dash along half of a tilted one, or added a
// sliver at the left edge.
TEST(HatchNoise, BoundaryOnAPatternLineOrADashEnd)
{
    // The room from x = 0.5 (a dash end) to 9.5, from y = 0 (a line) to 10 (a line).
    const Pieces exact = expand({{{0.5, 0}, {9.5, 0}, {9.5, 10}, {0.5, 10}}}, halfDashes());
    // Lines y = 0 to 9: the bottom edge's line draws once and the top edge's not at all (a boundary on a line
    // counts as below it); dashes [n, n + 0.5] for n = 1 to 9, the one ending at the left edge none.
    ASSERT_EQ(exact.starts.size(), 90u);
    EXPECT_PT(exact.starts.front(), 1, 0);
    EXPECT_PT(exact.ends.front(), 1.5, 0);
    EXPECT_PT(exact.ends.back(), 9.5, 9);
    const double e = 1e-12;
    const Loops nudged[] = {
        {{{0.5, e}, {9.5, e}, {9.5, 10}, {0.5, 10}}},                  // bottom edge just above its line
        {{{0.5, e}, {9.5, -e}, {9.5, 10 + e}, {0.5, 10 - e}}},         // bottom and top edges tilted across
        {{{0.5 - e, 0}, {9.5, 0}, {9.5, 10}, {0.5 - e, 10}}},          // left edge just before the dash end
        {{{0.5 + e, -e}, {9.5 + e, 0}, {9.5 - e, 10}, {0.5, 10 + e}}}, // all of it at once
    };
    for (const Loops& loops : nudged) {
        SCOPED_TRACE(loops[0][0].x);
        expectSamePieces(exact, expand(loops, halfDashes()), 1e-11);
    }
    // ANGLE at scale 2 (dashes 0.4 on, 0.15 off, lines 0.55 apart both ways) in the room on its lattice:
    // 30 lines each way of 60 and 30 dashes, less the island's 55 and 45 (worked out by hand).
    const Pieces angle = expand(latticeRoom(), HatchPatternFiller::standardPattern("ANGLE", 0, 2, false));
    double length = 0.0;
    for (size_t i = 0; i < angle.starts.size(); ++i)
        length += std::hypot(angle.ends[i].x - angle.starts[i].x, angle.ends[i].y - angle.starts[i].y);
    EXPECT_EQ(angle.starts.size(), 3500u);
    EXPECT_NEAR(length, 1400.0, 1e-6);

    // A corner touching a line draws nothing there, whichever side the noise puts it.
    HatchPatternLine diagonal; // the lines y - x = k
    diagonal.angle = 45;
    diagonal.offsetX = -0.5;
    diagonal.offsetY = 0.5;
    const Pieces touch = expand({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, {diagonal});
    const Pieces nudgedTouch = expand({{{e, -e}, {2, 0}, {2 + e, 2 - e}, {0, 2}}}, {diagonal});
    ASSERT_EQ(touch.starts.size(), 3u) << "y - x = -2 and 2 touch corners; -1, 0 (the diagonal) and 1 cross";
    expectSamePieces(touch, nudgedTouch, 1e-11);
}

// Dots (dashes of no length) lie where the pattern puts them inside the boundary, as pieces of no length;
// those on the boundary draw nothing, whichever side the noise puts them, and a dot's length in the last
// digits keeps it a dot.
TEST(HatchNoise, DotsInsideTheBoundaryOnly)
{
    HatchPatternLine dots; // dots at whole x on the lines y = k
    dots.offsetY = 1.0;
    dots.dashes = {0.0, -1.0};
    const Pieces exact = expand({{{0, 0}, {3, 0}, {3, 3}, {0, 3}}}, {dots});
    ASSERT_EQ(exact.starts.size(), 6u) << "x = 1 and 2 on y = 0, 1 and 2; the walls' dots draw nothing";
    for (size_t i = 0; i < exact.starts.size(); ++i) {
        EXPECT_PT(exact.starts[i], 1.0 + static_cast<double>(i % 2), static_cast<double>(i / 2));
        EXPECT_PT(exact.ends[i], exact.starts[i].x, exact.starts[i].y);
    }
    const double e = 1e-12;
    HatchPatternLine almostDots = dots;
    almostDots.dashes = {e, -1.0 - e};
    expectSamePieces(exact, expand({{{-e, e}, {3 + e, 0}, {3, 3 - e}, {e, 3}}}, {almostDots}), 1e-11);
}

} // namespace
