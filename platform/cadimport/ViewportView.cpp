/*
 * Turns the stored numbers of a VIEWPORT entity into a view and works out where the model appears
 * on the paper. read fills the fields from the document's arrays; modelToPaper and rectangle then
 * work from those fields alone, so they need no document.
 */
#include "ViewportView.h"

#include "CadMath.h"

#include <algorithm>
#include <cmath>

namespace wqcad {

namespace {

// The low word comes first. Casting through uint32_t keeps a low word with its top bit set from
// filling the high word with ones.
uint64_t handleAt(const int32_t* in)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(in[0])) |
           (static_cast<uint64_t>(static_cast<uint32_t>(in[1])) << 32);
}

} // namespace

bool ViewportView::read(const DxfDocument& doc, const Entity& e, ViewportView& out)
{
    // Layout of DxfReader::readViewport.
    constexpr uint32_t kReals = 14, kInts = 6;
    if (e.type != EntityType::Viewport || e.realCount < kReals || e.intCount < kInts)
        return false;
    const double* r = doc.reals.data() + e.real0;
    const int32_t* in = doc.ints.data() + e.int0;
    out.centre = {r[0], r[1]};
    out.width = r[2];
    out.height = r[3];
    out.viewCentre = {r[4], r[5]};
    for (int k = 0; k < 3; ++k) {
        out.target[k] = r[6 + k];
        out.direction[k] = r[9 + k];
    }
    out.viewHeight = r[12];
    out.twist = r[13];
    out.status = in[0];
    out.id = in[1];
    out.flags = in[2];
    out.clipBoundary = handleAt(in + 3);
    const size_t frozen = static_cast<size_t>(std::max(0, in[5]));
    out.frozenLayers.clear();
    // A handle is read only if both its words lie inside the entity's integers: a count of 3 with
    // intCount 9 yields one handle, since 6 + 2 + 1 is not below 9.
    for (size_t i = 0; i < frozen && kInts + 2 * i + 1 < e.intCount; ++i)
        out.frozenLayers.push_back(handleAt(in + kInts + 2 * i));
    return true;
}

bool ViewportView::modelToPaper(Affine2d& out) const
{
    const double scale = height / viewHeight;
    // The form !(x > 0.0) refuses NaN along with zero and negative values, whatever the division
    // above gave.
    if (!(width > 0.0) || !(height > 0.0) || !(viewHeight > 0.0) || !std::isfinite(scale) || !(scale > 0.0))
        return false;
    // The view direction; none given looks from the top.
    double n[3] = {direction[0], direction[1], direction[2]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0.0) || !std::isfinite(len)) {
        n[0] = n[1] = 0.0;
        n[2] = 1.0;
    } else {
        for (double& v : n)
            v /= len;
    }
    // The display's axes: the arbitrary axis algorithm on the view direction.
    double ax[3];
    // Near the Z axis Y x n is taken, elsewhere Z x n, so the length al cannot be zero. From the
    // top, n = (0, 0, 1) gives ax = (1, 0, 0) and ay = (0, 1, 0).
    if (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64) {
        ax[0] = n[2];
        ax[1] = 0.0;
        ax[2] = -n[0];
    } else {
        ax[0] = -n[1];
        ax[1] = n[0];
        ax[2] = 0.0;
    }
    const double al = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
    for (double& v : ax)
        v /= al;
    const double ay[3] = {n[1] * ax[2] - n[2] * ax[1], n[2] * ax[0] - n[0] * ax[2],
                          n[0] * ax[1] - n[1] * ax[0]};
    const double tx = target[0] * ax[0] + target[1] * ax[1] + target[2] * ax[2];
    const double ty = target[0] * ay[0] + target[1] * ay[1] + target[2] * ay[2];
    // Model points lie on the XY plane: their display coordinates are an affine map of x and y.
    const Affine2d project{ax[0], ay[0], ax[1], ay[1], -tx, -ty};
    const double tw = std::isfinite(twist) ? twist * kPi / 180.0 : 0.0;
    // Applied from right to left. With height 200 and viewHeight 1000 the scale is 0.2, so a
    // display point 500 above viewCentre lands 100 above centre, on the top edge.
    out = Affine2d::translation(centre.x, centre.y) * Affine2d::scaling(scale, scale) *
          Affine2d::translation(-viewCentre.x, -viewCentre.y) * Affine2d::rotation(tw) * project;
    return out.isFinite();
}

std::vector<Vec2> ViewportView::rectangle() const
{
    const double w = width / 2.0, h = height / 2.0;
    return {{centre.x - w, centre.y - h},
            {centre.x + w, centre.y - h},
            {centre.x + w, centre.y + h},
            {centre.x - w, centre.y + h}};
}

} // namespace wqcad
