/*
 * Writes one line of text as a PDF text object. The font follows from the characters, the size and
 * position from the page transform, and the matrix carries only rotation and position. The stored
 * width counts for the box alone and does not stretch the written text.
 */
#include "io/GPdfText.h"

#include "io/GPdfForgeLibrary.h"
#include "io/GPdfMatrix.h"
#include "io/GPdfTransform.h"

#include <algorithm>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GPdfText::GPdfText(const QString& name, int color, const QString& text, const Point2d& position,
                   double height, double width, double angle)
    : GPdfObject(name, color), m_text(text), m_position(position), m_height(height), m_width(width),
      m_angle(angle)
{
}

Box2d GPdfText::getBox() const
{
    return Box2d(m_position, m_position + Point2d(m_width, m_height));
}

QString GPdfText::fontFor(const QString& text)
{
    // A single character decides for the whole text: Ø (U+00D8) stays in Helvetica, while one ⌀
    // (U+2300) moves everything to the other font.
    const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    return wide ? QString::fromUtf8("宋体") : QStringLiteral("Helvetica");
}

int32_t GPdfText::write(const GPdfPageTarget& target, const GPdfTransform& transform)
{
    GPdfForgeLibrary* pdf = target.calls();
    const int32_t text = pdf->newText(target.page, wideName());
    const QString font = fontFor(m_text);
    pdf->setFont(target.document, text, reinterpret_cast<const char16_t*>(font.utf16()),
                 float(transform.length(m_height)), 0);
    pdf->setDrawingColor(text, color());
    GPdfMatrix m = GPdfMatrix::identity();
    // Converts radians to the degrees rotate takes: 1.5708 gives about 90.0002, near enough to
    // become an exact quarter turn.
    m.rotate(m_angle / 3.141592653589793 * 180);
    const Point2d p = transform.map(m_position);
    pdf->setMatrix(text, m.a, m.b, m.c, m.d, float(p.x), float(p.y));
    pdf->setText(target.document, text, reinterpret_cast<const char16_t*>(m_text.utf16()));
    pdf->insert2Page(target.page, text);
    return text;
}
