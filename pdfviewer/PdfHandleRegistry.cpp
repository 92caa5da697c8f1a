#include "PdfHandleRegistry.h"

namespace contrava::pdfengine {

HandleRegistry& HandleRegistry::instance()
{
    static HandleRegistry* registry = new HandleRegistry; // outlives every static that might still call in
    return *registry;
}

void* HandleRegistry::add(const std::shared_ptr<HandleRecord>& record)
{
    std::unique_lock lock(m_mutex);
    // Steps of 16 keep handles looking like aligned pointers; a counter never hands one out twice.
    m_next += 16;
    record->id = reinterpret_cast<void*>(m_next);
    m_records.emplace(m_next, record);
    return record->id;
}

std::shared_ptr<HandleRecord> HandleRegistry::find(const void* handle, HandleKind kind) const
{
    if (!handle)
        return nullptr;
    std::shared_lock lock(m_mutex);
    const auto it = m_records.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == m_records.end() || it->second->kind != kind)
        return nullptr;
    return it->second;
}

std::shared_ptr<HandleRecord> HandleRegistry::take(const void* handle, HandleKind kind)
{
    if (!handle)
        return nullptr;
    std::unique_lock lock(m_mutex);
    const auto it = m_records.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == m_records.end() || it->second->kind != kind)
        return nullptr;
    std::shared_ptr<HandleRecord> record = std::move(it->second);
    m_records.erase(it);
    return record;
}

} // namespace contrava::pdfengine
