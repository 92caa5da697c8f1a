#pragma once

#include "WQCADImporter.h"

#include <deque>
#include <string>
#include <vector>

class ICadEdo;
class ICadModel;

// Builds importer records in memory the way the CAD importer library fills them. Everything a record
// points to lives as long as the builder.
class RecordBuilder
{
public:
    struct Pt
    {
        double x;
        double y;
        double bulge = 0.0;
    };

    // A zeroed record of that kind on layer "0", colour 0x00FFFFFF.
    WQDXFRecord& add(uint16_t kind);

    WQDXFVertex* vertex(double x, double y, double bulge = 0.0);
    // Contiguous vertices; the first carries the count as its loopCount.
    WQDXFVertex* array(const std::vector<Pt>& pts);
    const WQChar* str(const std::u16string& s);

    WQDXFRecord& line(double x0, double y0, double x1, double y1, double bulge = 0.0);
    // Centre, radius, start and end angle in degrees, sweep in radians.
    WQDXFRecord& arc(double cx, double cy, double r, double a0, double a1, double sweep);
    WQDXFRecord& circle(double cx, double cy, double r);
    WQDXFRecord& polyline(uint16_t kind, const std::vector<Pt>& pts, bool closed);
    WQDXFRecord& text(const std::u16string& s, double x, double y, double height, int hAlign = 0,
                      int vAlign = 0);
    // Kind 21 or 31; pattern lines as start and end pairs.
    WQDXFRecord& hatch(uint16_t kind, const std::vector<std::vector<Pt>>& loops,
                       const std::vector<std::pair<Pt, Pt>>& pattern = {});

    // A clip boundary record, chained before next.
    WQDXFRecord* boundary(const std::vector<Pt>& pts, WQDXFRecord* next = nullptr);
    WQDXFRecord* square(double x0, double y0, double x1, double y1, WQDXFRecord* next = nullptr);

    std::deque<WQDXFRecord>& records() { return m_records; }

private:
    std::deque<WQDXFRecord> m_records;
    std::deque<WQDXFRecord> m_boundaries;
    std::deque<WQDXFVertex> m_vertices;
    std::deque<std::vector<WQDXFVertex>> m_arrays;
    std::deque<std::vector<WQDXFVertex*>> m_loopArrays;
    std::deque<std::vector<WQDXFPoint>> m_points;
    std::deque<std::u16string> m_strings;
};

// One line per entity, coordinates rounded to 4 decimals:
// "L (x,y)-(x,y)", "A (cx,cy) r=R a0..a1", "C (cx,cy) r=R", "T 'text' (x,y) h=H at (ax,ay)" (and
// " cut [n,n]", the points of each loop of its clip), "H [n,n] box(x0,y0,x1,y1) aux=k solid=1".
std::vector<std::string> describeModel(ICadModel& model);
std::string describe(ICadEdo* edo);
std::string fmt(double v);
