#include "compare/GDWGCompareOptions.h"

namespace {
// Registered at load time so string-based queued connections find the type by name.
[[maybe_unused]] const int s_metaTypeId = GDWGCompareOptions::registerMetaType();
} // namespace

GDWGCompareOptions::GDWGCompareOptions()
{
    m_selectRect.minx = 0.0;
    m_selectRect.miny = 0.0;
    m_selectRect.maxx = 0.0;
    m_selectRect.maxy = 0.0;
}

GDWGCompareOptions::GDWGCompareOptions(const GDWGCompareOptions& other) = default;

GDWGCompareOptions& GDWGCompareOptions::operator=(const GDWGCompareOptions& other) = default;

GDWGCompareOptions::~GDWGCompareOptions() = default;

int GDWGCompareOptions::registerMetaType()
{
    return qRegisterMetaType<GDWGCompareOptions>("GDWGCompareOptions");
}
