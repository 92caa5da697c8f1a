/*
 * Places a JPEG on the page through a matrix built from three mapped corners; the fourth corner
 * counts only for the bounding box.
 */
#include "io/GPdfImage.h"

#include "io/GPdfForgeLibrary.h"
#include "io/GPdfTransform.h"

#include "geometry/Epsilon.h"

#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

// Turns the -pi that atan2 gives for a negative x with y = -0.0 into pi, so one direction has one
// angle.
double angleOf(const Point2d& v)
{
    const double a = std::atan2(v.y, v.x);
    return a == -HarlDiffer::kPi ? HarlDiffer::kPi : a;
}

} // namespace

GPdfImage::GPdfImage(const QString& name, int color, const QString& jpegPath, const Point2d& p0,
                     const Point2d& p1, const Point2d& p2, const Point2d& p3)
    : GPdfObject(name, color), m_path(jpegPath), m_p0(p0), m_p1(p1), m_p2(p2), m_p3(p3)
{
}

Box2d GPdfImage::getBox() const
{
    Box2d box(m_p0, m_p3);
    box.MergeBox(Box2d(m_p1, m_p2));
    return box;
}

int32_t GPdfImage::write(const GPdfPageTarget& target, const GPdfTransform& transform)
{
    GPdfForgeLibrary* pdf = target.calls();
    const int32_t image = pdf->newImage(target.document);
    pdf->loadJpegFile(target.page, image, reinterpret_cast<const char16_t*>(m_path.utf16()));
    // Corners are mapped first, so u and v are page vectors. With an unchanged mapping, p0 (1, 1),
    // p1 (5, 1) and p3 (1, 4) give the matrix 4, 0, 0, 3, 1, 1.
    const Point2d o = transform.map(m_p0);
    const Point2d u = transform.map(m_p1) - o, v = transform.map(m_p3) - o;
    const double au = angleOf(u), av = angleOf(v), lu = u.Length(), lv = v.Length();
    pdf->setMatrix(image, float(lu * std::cos(au)), float(lu * std::sin(au)), float(lv * std::cos(av)),
                   float(lv * std::sin(av)), float(o.x), float(o.y));
    pdf->insert2Page(target.page, image);
    return image;
}
