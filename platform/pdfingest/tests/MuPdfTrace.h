#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// What `mutool draw -D -F trace` reports of one page: every device call in order, with its path or glyphs,
// in the page's device space (y down), and the page transform that maps PDF user space to it.
namespace mupdftrace {

struct Affine
{
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    double x(double px, double py) const { return a * px + c * py + e; }
    double y(double px, double py) const { return b * px + d * py + f; }
    Affine then(const Affine& o) const; // o after this
    Affine inverted() const;
};

// One drawn piece of a path: a straight segment (two points) or a cubic curve (four), in device space.
struct Segment
{
    std::vector<double> points; // x, y pairs
};

struct Glyph
{
    QString unicode;
    QString font;
    bool positioned = false; // false: a further character of a ligature, without a glyph
    double x = 0, y = 0;     // origin, device space
    double advance = 0;      // in units of the font size
    Affine trm;              // the span's text matrix times the size, device space (no translation)
};

struct Element
{
    QString name; // stroke_path, fill_path, clip_path, fill_text, pop_clip, layer, ...
    std::vector<Segment> segments;
    int closed = 0; // subpaths closed after drawing something
    std::vector<Glyph> glyphs;
};

struct Page
{
    bool ok = false;
    std::vector<Element> elements;
    std::map<QString, int> counts;
    QStringList layers; // in first use
};

// Runs mutool on the page (1-based); ok is false when it cannot run.
Page trace(const QString& path, int pageNumber);

} // namespace mupdftrace
