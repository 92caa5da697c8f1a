#pragma once

#include "CadDbExport.h"

namespace caddb {

// Tolerances of the geometry's comparisons: points by distance, vectors by difference.
class OdGeTol
{
public:
    explicit OdGeTol(double t = 1e-10) : m_point(t), m_vector(t) {}
    OdGeTol(double point, double vector) : m_point(point), m_vector(vector) {}
    double equalPoint() const { return m_point; }
    double equalVector() const { return m_vector; }

private:
    double m_point;
    double m_vector;
};

// The geometry's global settings.
struct CADDB_EXPORT OdGeContext
{
    static const OdGeTol gTol; // 1e-10
};

} // namespace caddb
