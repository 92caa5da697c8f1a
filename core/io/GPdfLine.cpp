/*
 * Writes a straight line as a path of its own: geometry first, then colour, dash and width, and
 * last the insertion into the page. finishPath holds the styling and insertion apart from the
 * geometry and takes all it needs as arguments.
 */
#include "io/GPdfLine.h"

#include "io/GPdfForgeLibrary.h"
#include "io/GPdfTransform.h"

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GPdfLine::GPdfLine(const QString& name, int color, const Point2d& start, const Point2d& end, int lineType,
                   double lineWidth)
    : GPdfObject(name, color), m_start(start), m_end(end), m_lineType(lineType), m_lineWidth(lineWidth)
{
}

Box2d GPdfLine::getBox() const
{
    // Starts as a box of no size at the start point, so the result is right whichever way the line
    // runs.
    Box2d box(m_start, m_start);
    box.MergePoint(m_end);
    return box;
}

int GPdfLine::dashPattern(int lineType, const float** values)
{
    static const float kType1[] = {3, 3};
    static const float kType2[] = {2, 4};
    static const float kType3[] = {5, 2, 2, 2};
    static const float kType4[] = {5, 2, 2, 2, 2, 2};
    struct Pattern
    {
        const float* values;
        int count;
    };
    static const Pattern kPatterns[] = {{kType1, 2}, {kType2, 2}, {kType3, 4}, {kType4, 6}};
    // Types 1 to 4 select a table row: type 3 gives 5, 2, 2, 2 with count 4. Any other type gives
    // null and 0, and finishPath then sets no dash.
    if (lineType < 1 || lineType > 4) {
        *values = nullptr;
        return 0;
    }
    *values = kPatterns[lineType - 1].values;
    return kPatterns[lineType - 1].count;
}

int32_t GPdfLine::finishPath(const GPdfPageTarget& target, const GPdfTransform& transform, int32_t path,
                             int color, int lineType, double lineWidth)
{
    GPdfForgeLibrary* pdf = target.calls();
    pdf->setDrawingColor(path, color);
    const float* dash = nullptr;
    if (const int count = dashPattern(lineType, &dash))
        pdf->setDashArray(path, count, dash);
    // The width goes through the transform; the dash lengths above are passed as they stand.
    pdf->setLineWidth(path, float(transform.lineWidth(lineWidth)));
    pdf->insert2Page(target.page, path);
    return path;
}

int32_t GPdfLine::write(const GPdfPageTarget& target, const GPdfTransform& transform)
{
    GPdfForgeLibrary* pdf = target.calls();
    const int32_t path = pdf->newPath(target.page, wideName());
    const Point2d a = transform.map(m_start), b = transform.map(m_end);
    pdf->moveTo(path, float(a.x), float(a.y));
    pdf->lineTo(path, float(b.x), float(b.y));
    return finishPath(target, transform, path, color(), m_lineType, m_lineWidth);
}
