#pragma once

#include "WRVEngineExport.h"

#include <QtGlobal>

namespace contrava::expr {

// A value computed by the engine: empty, or a floating-point number (type code 11).
class WRVENGINE_EXPORT WRVData
{
public:
    // Type codes the engine reports.
    enum Type : quint8
    {
        Empty = 0,
        Float = 11
    };

    WRVData() = default;
    static WRVData fromFloat(double value) { return WRVData(Float, value); }

    quint8 dataType() const { return m_type; }
    bool isEmpty() const { return m_type == Empty; }
    // The number; 0 for an empty value.
    double asFloat() const { return m_value; }

private:
    WRVData(quint8 type, double value) : m_type(type), m_value(value) {}

    quint8 m_type = Empty;
    double m_value = 0.0;
};

} // namespace contrava::expr
