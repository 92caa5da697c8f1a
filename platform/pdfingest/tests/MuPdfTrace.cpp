/*
 * Runs mutool on one page of a PDF and reads its trace line by line into a Page. A tag that opens
 * a drawing call appends an Element and sets the transform; the path command, span and glyph lines
 * that follow fill that last element, so the order of the lines carries the structure. Coordinates
 * are mapped through the element's transform as they are read and are stored in device space. The
 * Affine arithmetic here also serves callers that map those coordinates back.
 */
#include "MuPdfTrace.h"

#include <QProcess>
#include <QRegularExpression>

namespace mupdftrace {

Affine Affine::then(const Affine& o) const
{
    // A point goes through this matrix first, then through o. Scaling by 2 and then moving by (5,
    // 0) gives a = 2 and e = 5, so x = 1 lands on 7.
    return {a * o.a + b * o.c, a * o.b + b * o.d,       c * o.a + d * o.c,
            c * o.b + d * o.d, e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
}

Affine Affine::inverted() const
{
    // The matrix must be invertible, since a determinant of 0 would be divided by below.
    const double det = a * d - b * c;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone last, so it goes through the inverted linear part with its sign
    // turned.
    return {ia, ib, ic, id, -(e * ia + f * ic), -(e * ib + f * id)};
}

namespace {

QString attribute(const QString& line, const QString& name)
{
    // The leading space and the =" after the name make the match exact: "x" finds neither x1 nor
    // the tail of a longer name.
    const int at = line.indexOf(QLatin1Char(' ') + name + QLatin1String("=\""));
    if (at < 0)
        return QString();
    // Skips the space, the name, the equals sign and the quote; "adv" found at 10 has its value at
    // 16.
    const int begin = at + name.size() + 3;
    return line.mid(begin, line.indexOf(QLatin1Char('"'), begin) - begin);
}

double number(const QString& line, const char* name)
{
    // A missing attribute reads as 0, because an empty string converts to 0.
    return attribute(line, QLatin1String(name)).toDouble();
}

Affine matrix(const QString& text)
{
    // Four numbers give a matrix without translation, six a full one; with fewer than four the
    // result is the identity.
    const QStringList v = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (v.size() < 4)
        return {};
    Affine m{v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), 0, 0};
    if (v.size() >= 6) {
        m.e = v[4].toDouble();
        m.f = v[5].toDouble();
    }
    return m;
}

QString unescape(QString s)
{
    static const QRegularExpression hex(QStringLiteral("&#x([0-9a-fA-F]+);"));
    QRegularExpressionMatch m;
    // Numeric references are replaced one at a time, and the search starts again on the changed
    // string.
    while ((m = hex.match(s)).hasMatch()) {
        const char32_t c = char32_t(m.captured(1).toUInt(nullptr, 16));
        s.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(&c, 1));
    }
    // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and is not decoded
    // twice.
    return s.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// Builds the segments of the path element being read.
struct PathReader
{
    Affine m;
    // The current point and the start of the subpath, both already in device space.
    double cx = 0, cy = 0, sx = 0, sy = 0;
    // Whether the subpath has a segment since its moveto or the last closepath.
    bool drawn = false;

    void add(Element& el, std::initializer_list<double> local)
    {
        // A segment begins with the current point, so a lineto stores 4 numbers and a curveto 8.
        Segment s;
        s.points = {cx, cy};
        const std::vector<double> v(local);
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            s.points.push_back(m.x(v[i], v[i + 1]));
            s.points.push_back(m.y(v[i], v[i + 1]));
        }
        cx = s.points[s.points.size() - 2];
        cy = s.points.back();
        el.segments.push_back(s);
        drawn = true;
    }
    void command(Element& el, const QString& name, const QString& line)
    {
        if (name == QLatin1String("moveto")) {
            cx = sx = m.x(number(line, "x"), number(line, "y"));
            cy = sy = m.y(number(line, "x"), number(line, "y"));
            drawn = false;
        } else if (name == QLatin1String("lineto")) {
            add(el, {number(line, "x"), number(line, "y")});
        } else if (name == QLatin1String("curveto")) {
            add(el, {number(line, "x1"), number(line, "y1"), number(line, "x2"), number(line, "y2"),
                     number(line, "x3"), number(line, "y3")});
        } else if (name == QLatin1String("closepath")) {
            // A closepath right after a moveto or another closepath does not count. The closing
            // line itself is not added as a segment.
            el.closed += drawn ? 1 : 0;
            cx = sx;
            cy = sy;
            drawn = false;
        }
    }
};

bool isPath(const QString& name)
{
    return name.endsWith(QLatin1String("_path"));
}

bool isPathCommand(const QString& name)
{
    return name == QLatin1String("moveto") || name == QLatin1String("lineto") ||
           name == QLatin1String("curveto") || name == QLatin1String("closepath");
}

} // namespace

Page trace(const QString& path, int pageNumber)
{
    Page page;
    QProcess mutool;
    // Without the display list (-D) MuPDF hands every element to the trace, also those outside the page.
    mutool.start(QStringLiteral("mutool"),
                 {"draw", "-D", "-F", "trace", "-o", "-", path, QString::number(pageNumber)});
    // Covers a mutool that fails to start, runs longer than a minute or reports an error; ok is
    // then still false.
    if (!mutool.waitForFinished(60000) || mutool.exitCode() != 0)
        return page;
    page.ok = true;
    static const QRegularExpression tag(QStringLiteral("^\\s*<([a-z_]+)"));
    PathReader reader;
    Affine textMatrix, spanMatrix;
    QString spanFont;
    bool inPath = false, inText = false;
    for (const QString& line : QString::fromUtf8(mutool.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = tag.match(line);
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(1);
        // Counts opening tags of any kind, including those skipped below. Closing tags do not
        // match the pattern, which wants a letter or underscore right after the bracket.
        ++page.counts[name];
        if (isPathCommand(name)) {
            if (inPath)
                reader.command(page.elements.back(), name, line);
            continue;
        }
        if (name == QLatin1String("span") || name == QLatin1String("g")) {
            if (!inText)
                continue; // the glyphs of a clip
            if (name == QLatin1String("span")) {
                // Font and matrix stay in force for the glyph lines up to the next span.
                spanMatrix = matrix(attribute(line, QStringLiteral("trm")));
                spanFont = attribute(line, QStringLiteral("font"));
                continue;
            }
            Glyph g;
            g.unicode = unescape(attribute(line, QStringLiteral("unicode")));
            if (g.unicode == QLatin1String("-1"))
                continue;
            g.positioned = attribute(line, QStringLiteral("glyph")) != QLatin1String("-1");
            g.x = textMatrix.x(number(line, "x"), number(line, "y"));
            g.y = textMatrix.y(number(line, "x"), number(line, "y"));
            g.advance = number(line, "adv");
            g.font = spanFont;
            Affine linear = textMatrix;
            // The origin is kept in x and y, so the glyph's matrix carries size and direction
            // alone.
            linear.e = linear.f = 0;
            g.trm = spanMatrix.then(linear);
            page.elements.back().glyphs.push_back(g);
            continue;
        }
        if (name == QLatin1String("page") || name == QLatin1String("document") ||
            name == QLatin1String("set_default_colorspaces"))
            continue;
        Element el;
        el.name = name;
        page.elements.push_back(el);
        // A path tag that closes itself has no command lines after it.
        inPath = isPath(name) && !line.trimmed().endsWith(QLatin1String("/>"));
        inText = name == QLatin1String("fill_text") || name == QLatin1String("stroke_text");
        const Affine t = matrix(attribute(line, QStringLiteral("transform")));
        // A fresh reader keeps the current point of the last path from leaking into this one.
        reader = PathReader();
        reader.m = t;
        textMatrix = t;
        if (name == QLatin1String("layer")) {
            const QString layer = unescape(attribute(line, QStringLiteral("name")));
            if (!page.layers.contains(layer))
                page.layers << layer;
        }
    }
    return page;
}

} // namespace mupdftrace
