#include "TextPlacement.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

namespace caddb {

namespace {

bool fontsAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Font pixels per character where no font measures the text.
constexpr double kEstimatedAdvance = 0.8 * TextPlacement::kFontPixels;

} // namespace

QFont TextPlacement::font()
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(static_cast<int>(kFontPixels));
    return f;
}

TextPlacement::TextPlacement(const EntityPart& part, const QString& text)
    : m_text(text), m_angle(part.a[3]), m_unit(part.a[2] / kFontPixels), m_measured(fontsAvailable())
{
    m_advance = m_measured ? QFontMetricsF(font()).horizontalAdvance(text)
                           : kEstimatedAdvance * text.trimmed().size();
    // Alignment in font pixels, x along the baseline and y down as the text is drawn.
    double dx = 0.0;
    double dy = 0.0;
    if (part.hAlign == 1 || part.hAlign == 4)
        dx = -m_advance / 2;
    else if (part.hAlign == 2)
        dx = -m_advance;
    if (part.vAlign == 2 || part.hAlign == 4)
        dy = kFontPixels / 2;
    else if (part.vAlign == 3)
        dy = kFontPixels;
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);
    const double along = dx * m_unit;
    const double up = -dy * m_unit;
    m_origin = QPointF(part.a[0] + along * c - up * s, part.a[1] + along * s + up * c);
}

std::array<QPointF, 4> TextPlacement::inkCorners() const
{
    // In font pixels about the baseline start, y down.
    const QRectF ink = m_measured ? QFontMetricsF(font()).tightBoundingRect(m_text)
                                  : QRectF(0.0, -kFontPixels, m_advance, kFontPixels);
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);
    const auto world = [&](double x, double y) {
        const double along = x * m_unit;
        const double up = -y * m_unit;
        return QPointF(m_origin.x() + along * c - up * s, m_origin.y() + along * s + up * c);
    };
    return {world(ink.left(), ink.top()), world(ink.right(), ink.top()), world(ink.right(), ink.bottom()),
            world(ink.left(), ink.bottom())};
}

} // namespace caddb
