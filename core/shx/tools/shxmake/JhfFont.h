#pragma once

#include <QPoint>
#include <QString>

#include <vector>

// One glyph of a Hershey font file (.jhf): its left and right bounds and its strokes, in the Hershey
// integer grid (y grows downwards, the baseline of the Roman sets at y = 9).
struct JhfGlyph
{
    int left = 0;
    int right = 0;
    std::vector<std::vector<QPoint>> strokes;
};

// A Hershey font file: one glyph a line, in ASCII order from the space.
class JhfFont
{
public:
    bool load(const QString& path, QString* error);
    int size() const { return int(m_glyphs.size()); }
    const JhfGlyph& glyph(int slot) const { return m_glyphs[size_t(slot)]; }

private:
    std::vector<JhfGlyph> m_glyphs;
};
